// Start-up, the command line and shutdown.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "../console/terminal.h"
#include "../engine/process.h"
#include "../record/record_file.h"
#include "../record/save_file.h"
#include "../ui/version.h"
#include "fatal.h"
#include "program.h"

namespace quib::control {

namespace {

// One row per option. The fields are pointers to members of Program, so readArguments stores
// through the matching row and a new option needs no branch there.
struct OptionEntry {
    const char* text;
    bool Program::*flag;
    const char* Program::*value;  // null when the option takes no value
};

const OptionEntry optionTable[] = {
    {"-m", &Program::mailMode, &Program::mailFileName},
    {"-s", &Program::shortFormat, nullptr},
};

const OptionEntry* findOption(const char* arg) {
    for (const OptionEntry& e : optionTable)
        if (std::strcmp(arg, e.text) == 0) return &e;
    return nullptr;
}

Information informationOption(const char* arg) {
    if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) return Information::Help;
    if (std::strcmp(arg, "-V") == 0 || std::strcmp(arg, "--version") == 0)
        return Information::Version;
    return Information::None;
}

bool endsOptions(const char* arg) { return std::strcmp(arg, "--") == 0; }

const char helpText[] =
    "                   QUIB %s\n"
    "\n"
    "Usage: quib [opts] [files]\n"
    "[opts] is any of:\n"
    "-m filename        mail mode.  Autosave on quit.\n"
    "-s                 use short format when saving.\n"
    "-h, --help         show this text.\n"
    "-V, --version      show the version.\n"
    "--                 end of the options: every later word is a file name.\n"
    "\n"
    "The options of the QUIB variable may also stand in the file\n"
    "$XDG_CONFIG_HOME/quib/config (~/.config/quib/config), one a line without\n"
    "the leading \"_\"; QUIB wins option by option.  See man quib.\n";

}  // namespace

// The default action is put back first, so a second signal of the same kind ends the process at
// once even when nothing gets to look at the flag.
extern "C" void onInterrupt(int signal) {
    std::signal(signal, SIG_DFL);
    console::interruptRequested = 1;
}

void initialize(Program& program, ui::Display& display) {
    display.open();
    readOptions(program, display);
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
    // A write beyond the file size limit then fails with EFBIG, and the save with it.
    std::signal(SIGXFSZ, SIG_IGN);
    program.reader.setStopRequest(&console::interruptRequested);
    program.reader.resetReader();
    program.game.boardSize = 19;
}

void readOptions(Program& program, ui::Display& display) {
    program.config = readConfig(configPath());
    for (const std::string& message : program.config.messages) program.diagnostics.keep(message);
    applyConfigOptions(program.config, std::getenv("QUIB"), display);
    readEnvironmentOptions(display);
}

void readEnvironmentOptions(ui::Display& display) {
    const char* p = std::getenv("QUIB");
    if (p == nullptr) return;
    // An option begins after an underscore; text before the first one is skipped. The pointer
    // passed on runs to the end of the string, not to the next underscore: for _a_b the calls get
    // a_b and then b.
    while (*p != '\0') {
        while (*p != '\0' && *p != '_') ++p;
        if (*p == '_') ++p;
        if (*p != '\0') display.parseOption(p);
    }
}

Information informationAsked(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] != '-') continue;
        if (endsOptions(arg)) break;
        if (Information asked = informationOption(arg); asked != Information::None) return asked;
        const OptionEntry* entry = findOption(arg);
        if (entry == nullptr) break;
        if (entry->value != nullptr) ++i;
    }
    return Information::None;
}

bool writeInformation(Information asked, std::FILE* out) {
    if (asked == Information::Help) std::fprintf(out, helpText, ui::kVersion);
    if (asked == Information::Version) std::fprintf(out, "quib %s\n", ui::kVersion);
    return std::fflush(out) == 0 && !std::ferror(out);
}

std::optional<int> answerInformation(int argc, char** argv) {
    const Information asked = informationAsked(argc, argv);
    if (asked == Information::None) return std::nullopt;
    if (writeInformation(asked, stdout)) return 0;
    // A full disk or a closed pipe is no success.
    std::fprintf(stderr, "quib: cannot write to standard output: %s\n", std::strerror(errno));
    return 1;
}

void parseArguments(Program& program, ui::Display& display, int argc, char** argv) {
    if (informationAsked(argc, argv) != Information::None) {
        display.close();
        program.diagnostics.writeTo(stderr);
        std::exit(answerInformation(argc, argv).value_or(0));
    }
    if (std::optional<std::string> error = readArguments(program, argc, argv))
        usageError(program, display, error->c_str());
}

std::optional<std::string> readArguments(Program& program, int argc, char** argv) {
    program.fileCount = 0;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (optionsEnded || arg[0] != '-') {
            program.fileNames[program.fileCount++] = arg;
            if (program.fileCount == kMaxFiles + 1) return "Too many files specified";
            continue;
        }
        if (endsOptions(arg)) {
            optionsEnded = true;
            continue;
        }
        // parseArguments has answered these before.
        if (informationOption(arg) != Information::None) continue;
        const OptionEntry* entry = findOption(arg);
        if (entry == nullptr) return "Bad option";
        if (entry->value != nullptr) {
            if (i + 1 >= argc) return "String expected on option";
            program.*(entry->value) = argv[++i];
        }
        program.*(entry->flag) = true;
    }
    if (program.fileCount == 0) {
        program.inputFile = stdin;
        return std::nullopt;
    }
    program.fileIndex = 0;
    openFile(program, program.fileNames[0]);
    if (!program.openRefusal.empty()) return program.openRefusal;
    if (program.inputFile == nullptr) return "File not found";
    return std::nullopt;
}

void openFile(Program& program, const char* name) {
    program.currentFileName = name;
    const record::OpenResult result = record::openRecord(name, program.inputFile);
    program.openRefusal = record::refusalMessage(result, name);
    if (program.inputFile == nullptr) program.currentFileName.clear();
    program.inputIdentity = program.inputFile != nullptr
                                ? record::identityOf(fileno(program.inputFile), name)
                                : record::FileIdentity{};
}

std::string openFailure(const char* name) {
    struct stat st;
    // errno is read only after stat has failed. ENOTDIR means that the path goes through something
    // that is no folder, so it counts as missing too.
    if (stat(name, &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return std::string("File not found: ") + name;
    return std::string("Cannot read ") + name;
}

void shutdown(Program& program, ui::Display& display) {
    display.clearScreen();
    display.refresh();
    display.close();
    display.clearScreen();
    // The engine's last words join the diagnostics.
    engine::endAllChildren();
    program.diagnostics.writeTo(stderr);
    std::fputs("Thank you for using quib\n", stdout);
    std::fflush(stdout);
    leaveTerminalSession();
    std::exit(program.exitStatus);
}

void usageError(Program& program, ui::Display& display, const char* message) {
    display.close();
    // What was kept so far can only be the configuration file's messages: no record
    // has been read yet.
    program.diagnostics.writeTo(stderr);
    std::fprintf(stderr, "\nERROR: %s\n\n", message);
    std::fprintf(stderr, "                   QUIB %s\n", ui::kVersion);
    std::fputs("\nUsage: quib [opts] [files]\n", stderr);
    std::fputs("[opts] is any of:\n", stderr);
    std::fputs("-m filename        mail mode.  Autosave on quit.\n", stderr);
    std::fputs("-s                 use short format when saving.\n\n", stderr);
    std::fflush(stderr);
    leaveTerminalSession();
    std::exit(2);
}

}  // namespace quib::control
