// The configuration file, $XDG_CONFIG_HOME/quib/config (~/.config/quib/config when
// the variable is not set): the display options of the QUIB variable, one a line and
// written without the leading "_", and the variables that may live there too
// (QUIB_ENGINE=command). quib only reads it.
//
// Every option has a key, its name without the ":" ("ASCCOM", "ASCINV"), and every
// variable its own name; the environment wins key by key: a line whose key the QUIB
// variable names (or a variable that the environment sets) is passed over.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "../ui/display.h"

namespace quib::control {

// A file larger than this is refused whole: a list of options takes a few hundred bytes.
constexpr long kMaxConfigBytes = 64 * 1024;

// An option of the file that read, as the display's parseOption reads it ("ASCCOM:"
// and its 43 bytes, "ASCINV"), with its key and the number of its line.
struct ConfigOption {
    std::string key;
    std::string text;
    int line = 0;
};

struct Config {
    std::vector<ConfigOption> options;  // in the order of the file
    std::vector<std::pair<std::string, std::string>> variables;
    // One message for every line that did not read ("PATH:3: Unknown option
    // \"ASCNIV\""), or for the file that could not be read.
    std::vector<std::string> messages;

    // The value of a variable that may live in the file: the environment's when it is
    // set there, else that of the file's last line for it, else none.
    std::optional<std::string> setting(std::string_view name) const;
};

// Where the file is: $XDG_CONFIG_HOME/quib/config when the variable holds an absolute
// path, else $HOME/.config/quib/config; empty when HOME is not set either.
std::string configPath();
// Reads the file at path. No file there (or an empty path) is no error and gives an
// empty Config; a file that is no regular file, too large or unreadable gives one
// message and no options.
Config readConfig(const std::string& path);
// Reads the text of a file of that name, line by line.
Config readConfigText(std::string_view text, const std::string& path);
// The keys of the options that a value of the QUIB variable names, found as the
// display finds them: a known option's keyword just after any "_".
std::set<std::string> environmentKeys(const char* quib);
// Hands the display the file's options whose key the QUIB value does not name, in
// the order of the file; QUIB itself is read after them.
void applyConfigOptions(const Config& config, const char* quib, ui::Display& display);

}  // namespace quib::control
