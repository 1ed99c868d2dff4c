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
#include "../tree/node.h"
#include "../ui/display.h"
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
    // The charset of the texts of the tree shown, found when it is read.
    record::Charset charset;
    // Why the last file opened was refused ("Not a regular file: NAME"); empty when
    // it opened or was not found.
    std::string openRefusal;

    board::GameState game;
    board::PlayState play;
    tree::NodeCounter counter;
    record::Reader reader{counter};
    // The reader's warnings while the display is up; shutdown writes them out.
    KeptMessages diagnostics;
};

// Opens the display, reads the QUIB options, installs the interrupt handlers (and
// ignores SIGXFSZ, so that a save beyond the file size limit fails as a save), makes
// the reader stop on an interrupt, resets the reader and sets the board size to 19.
void initialize(Program& program, ui::Display& display);
void readEnvironmentOptions(ui::Display& display);
// Reads flags and file names and opens the first file; a bad command line ends the
// program through usageError.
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
// Closes the display, writes the message and the usage text, exits with status 2.
[[noreturn]] void usageError(ui::Display& display, const char* message);
// Signal handler of SIGINT, SIGTERM and SIGHUP: only notes the request; the key read
// and the command loop after a read that it stopped act on it through shutdown.
extern "C" void onInterrupt(int signal);

}  // namespace quib::control
