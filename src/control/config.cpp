#include "config.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quib::control {

namespace {

// The display options that the file may hold, by key, with the number of bytes of
// their value; a flag has none and no ":". An option that the display learns to read
// from QUIB joins this table to be read from the file too.
struct KnownOption {
    const char* key;
    int length;  // -1 for a flag
};
const KnownOption knownOptions[] = {
    {"ASCII", ui::kCommandCount + ui::kGlyphCount},
    {"ASCCOM", ui::kCommandCount},
    {"ASCCHAR", ui::kGlyphCount},
    {"ASCINV", -1},
    {"HINTS", 1},
    {"NOMOUSE", -1},
};

// The variables that may live in the file, written NAME=value.
const char* const knownVariables[] = {"QUIB_ENGINE"};

const KnownOption* findOption(std::string_view key) {
    for (const KnownOption& option : knownOptions)
        if (key == option.key) return &option;
    return nullptr;
}

bool isVariable(std::string_view name) {
    for (const char* variable : knownVariables)
        if (name == variable) return true;
    return false;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Text of the file as a message may show it: printable ASCII as it is, any other byte
// as \xNN, and no more than 40 bytes of it.
std::string shown(std::string_view text) {
    constexpr std::size_t kMost = 40;
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < kMost; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            static const char digits[] = "0123456789abcdef";
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    if (text.size() > kMost) out += "...";
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes of a value: as written, but \xNN is the byte of those two hex digits. No
// byte may be 0, which would end the value for the display.
std::optional<std::string> decodeValue(std::string_view value, std::string& out) {
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\0') return "A NUL byte in the value";
        if (value[i] != '\\' || i + 1 >= value.size() || value[i + 1] != 'x') {
            out += value[i];
            continue;
        }
        const int high = i + 2 < value.size() ? hexDigit(value[i + 2]) : -1;
        const int low = i + 3 < value.size() ? hexDigit(value[i + 3]) : -1;
        if (high < 0 || low < 0) return "\"\\x\" needs two hex digits";
        if (high == 0 && low == 0) return "\"\\x00\" is no key and no character";
        out += char(high * 16 + low);
        i += 3;
    }
    return std::nullopt;
}

// Reads one line into config; the message when it does not read.
std::optional<std::string> readLine(std::string_view line, int number, Config& config) {
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    if (line.empty() || line.front() == '#') return std::nullopt;
    const std::string_view key = line.substr(0, line.find_first_of(":= \t"));
    const std::string_view rest = line.substr(key.size());
    if (isVariable(key)) {
        if (rest.empty() || rest.front() != '=')
            return "\"" + std::string(key) + "\" needs \"=\" and its value";
        const std::string_view value = rest.substr(1);
        if (value.find('\0') != std::string_view::npos) return "A NUL byte in the value";
        config.variables.emplace_back(key, value);
        return std::nullopt;
    }
    const KnownOption* option = findOption(key);
    if (option == nullptr) return "Unknown option \"" + shown(key.empty() ? line : key) + "\"";
    const std::string name(key);
    if (option->length < 0) {
        for (char c : rest)
            if (!isBlank(c)) return "\"" + name + "\" takes no value";
        config.options.push_back({name, name, number});
        return std::nullopt;
    }
    if (rest.empty() || rest.front() != ':')
        return "\"" + name + "\" needs \":\" and " + std::to_string(option->length) + " characters";
    std::string text = name + ":";
    if (auto error = decodeValue(rest.substr(1), text)) return error;
    const std::size_t count = text.size() - name.size() - 1;
    if (count != std::size_t(option->length))
        return "\"" + name + ":\" needs " + std::to_string(option->length) + " characters, not " +
               std::to_string(count);
    config.options.push_back({name, std::move(text), number});
    return std::nullopt;
}

// The whole file, or the message that says why it could not be read.
std::optional<std::string> readWhole(const std::string& path, std::string& text, bool& absent) {
    // Without O_NONBLOCK a FIFO put there would hold the start until someone wrote to it.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        absent = errno == ENOENT || errno == ENOTDIR;
        return "Cannot read " + path;
    }
    struct stat st;
    std::optional<std::string> refusal;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        refusal = "Cannot read " + path;
    } else if (!S_ISREG(st.st_mode)) {
        refusal = "Not a regular file: " + path;
    } else if (st.st_size > kMaxConfigBytes) {
        refusal = "File too large: " + path;
    } else {
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) refusal = "Cannot read " + path;
            if (n <= 0) break;
            text.append(buffer, std::size_t(n));
            // A file that grows while it is read is cut where the limit is.
            if (text.size() > std::size_t(kMaxConfigBytes)) {
                refusal = "File too large: " + path;
                break;
            }
        }
    }
    close(fd);
    return refusal;
}

}  // namespace

std::optional<std::string> Config::setting(std::string_view name) const {
    const std::string variable(name);
    if (const char* value = std::getenv(variable.c_str())) return std::string(value);
    for (auto it = variables.rbegin(); it != variables.rend(); ++it)
        if (it->first == name) return it->second;
    return std::nullopt;
}

std::string configPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute path counts; a relative one would depend on the folder quib
    // was started in.
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/quib/config";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') return "";
    return std::string(home) + "/.config/quib/config";
}

Config readConfig(const std::string& path) {
    if (path.empty()) return {};
    std::string text;
    bool absent = false;
    if (std::optional<std::string> refusal = readWhole(path, text, absent)) {
        Config config;
        if (!absent) config.messages.push_back(std::move(*refusal));
        return config;
    }
    return readConfigText(text, path);
}

Config readConfigText(std::string_view text, const std::string& path) {
    Config config;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        // A file written on another system ends its lines with CR LF; a CR that is meant
        // as a key is written \x0d.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (std::optional<std::string> error = readLine(line, number, config))
            config.messages.push_back(path + ":" + std::to_string(number) + ": " + *error);
    }
    return config;
}

std::set<std::string> environmentKeys(const char* quib) {
    std::set<std::string> keys;
    if (quib == nullptr) return keys;
    for (const char* p = std::strchr(quib, '_'); p != nullptr; p = std::strchr(p + 1, '_')) {
        for (const KnownOption& option : knownOptions) {
            const std::string keyword = std::string(option.key) + (option.length < 0 ? "" : ":");
            if (std::strncmp(p + 1, keyword.c_str(), keyword.size()) == 0) keys.insert(option.key);
        }
    }
    return keys;
}

void applyConfigOptions(const Config& config, const char* quib, ui::Display& display) {
    const std::set<std::string> named = environmentKeys(quib);
    for (const ConfigOption& option : config.options) {
        if (named.count(option.key)) continue;
        const char* p = option.text.c_str();
        display.parseOption(p);
    }
}

}  // namespace quib::control
