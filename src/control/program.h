// The program-wide state of start-up: the command-line flags and file list, the input
// stream and the file name shown, the exit status, and the game state that the other
// subsystems are handed. The display is handed to whoever needs it, never kept here.
#pragma once

#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "../board/board.h"
#include "../record/charset.h"
#include "../record/reader.h"
#include "../record/save_file.h"
#include "../tree/node.h"
#include "../ui/display.h"
#include "config.h"
#include "kept_messages.h"

namespace quib::control {

constexpr int kMaxFiles = 199;

struct Program {
    // The stream the reader reads: standard input when no file was named (nothing
    // is read then), none when the last file named did not open.
    std::FILE* inputFile = stdin;
    int16_t exitStatus = 0;
    bool mailMode = false;
    const char* mailFileName = nullptr;
    bool shortFormat = false;
    std::array<const char*, kMaxFiles + 1> fileNames{};
    int16_t fileCount = 0;
    int16_t fileIndex = 0;
    std::string currentFileName;
    // The file name row as it is shown: the name by its end, with the places of the
    // file and of the game.
    std::string fileTitle;
    // The charset of the texts of the tree shown, found when it is read.
    record::Charset charset;
    // Why the last file opened was refused ("Not a regular file: NAME"); empty when
    // it opened or was not found.
    std::string openRefusal;
    // What the file opened as inputFile is, as it was opened.
    record::FileIdentity inputIdentity;

    board::GameState game;
    board::PlayState play;
    tree::NodeCounter counter;
    record::Reader reader{counter};
    // The reader's warnings while the display is up; shutdown writes them out.
    KeptMessages diagnostics;
    // What the configuration file held; its messages are kept with the diagnostics.
    Config config;
};

// What -h (--help) and -V (--version) ask for: a text on standard output instead of
// a run.
enum class Information { None, Help, Version };

// Opens the display, reads the QUIB options, installs the interrupt handlers (and
// ignores SIGXFSZ, so that a save beyond the file size limit fails as a save), makes
// the reader stop on an interrupt, resets the reader and sets the board size to 19.
void initialize(Program& program, ui::Display& display);
// Reads the configuration file, keeps its messages with the diagnostics, and hands the
// display its options and then those of QUIB, which win key by key.
void readOptions(Program& program, ui::Display& display);
void readEnvironmentOptions(ui::Display& display);
// The first of -h, --help, -V and --version on the command line, read as
// parseArguments reads it (the word after -m is its value, "--" ends the options),
// or None; a bad option before it leaves it unread, so that the usage error stands.
Information informationAsked(int argc, char** argv);
// Writes the help text or the version line to out; false when the write failed.
bool writeInformation(Information asked, std::FILE* out);
// The program's answer to -h and -V before anything else, terminal or not: the text
// on standard output and the exit status (0, or 1 when it could not be written);
// none when neither was asked.
std::optional<int> answerInformation(int argc, char** argv);
// Reads flags and file names and opens the first file; a bad command line ends the
// program through usageError, and -h or -V with its text and status 0.
void parseArguments(Program& program, ui::Display& display, int argc, char** argv);
// The same, without the way out: the message of the usage error, or none when the
// command line was good and the first file (if any) is open.
std::optional<std::string> readArguments(Program& program, int argc, char** argv);
// Opens the file as inputFile and remembers its name; inputFile is none when it did
// not open, and openRefusal then says why when the file is there but is no record
// (a FIFO, a device, a file too large).
void openFile(Program& program, const char* name);
// Why the file of that name did not open when it was not refused, for the message
// line: "File not found: NAME" when there is no such file, "Cannot read NAME" when
// there is one that quib cannot read (no permission, a folder).
std::string openFailure(const char* name);
// Clears and closes the display, writes the kept warnings to the error stream and
// the farewell line, exits with exitStatus.
[[noreturn]] void shutdown(Program& program, ui::Display& display);
// Closes the display, writes the kept diagnostics (a configuration file's messages),
// the message and the usage text, exits with status 2.
[[noreturn]] void usageError(Program& program, ui::Display& display, const char* message);
// Signal handler of SIGINT, SIGTERM and SIGHUP: only notes the request; the key read
// and the command loop after a read that it stopped act on it through shutdown.
extern "C" void onInterrupt(int signal);

}  // namespace quib::control
