// Start-up, the command line and shutdown.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "../console/terminal.h"
#include "../record/record_file.h"
#include "../ui/version.h"
#include "program.h"

namespace quib::control {

namespace {

struct OptionEntry {
    const char* text;
    bool Program::*flag;
    const char* Program::*value;  // null when the option takes no value
};

const OptionEntry optionTable[] = {
    {"-m", &Program::mailMode, &Program::mailFileName},
    {"-s", &Program::shortFormat, nullptr},
};

}  // namespace

extern "C" void onInterrupt(int signal) {
    std::signal(signal, SIG_DFL);
    console::interruptRequested = 1;
}

void initialize(Program& program, ui::Display& display) {
    display.open();
    readEnvironmentOptions(display);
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

void readEnvironmentOptions(ui::Display& display) {
    const char* p = std::getenv("QUIB");
    if (p == nullptr) return;
    while (*p != '\0') {
        while (*p != '\0' && *p != '_') ++p;
        if (*p == '_') ++p;
        if (*p != '\0') display.parseOption(p);
    }
}

void parseArguments(Program& program, ui::Display& display, int argc, char** argv) {
    if (std::optional<std::string> error = readArguments(program, argc, argv))
        usageError(display, error->c_str());
}

std::optional<std::string> readArguments(Program& program, int argc, char** argv) {
    program.fileCount = 0;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] != '-') {
            program.fileNames[program.fileCount++] = arg;
            if (program.fileCount == kMaxFiles + 1) return "Too many files specified";
            continue;
        }
        const OptionEntry* entry = nullptr;
        for (const OptionEntry& e : optionTable)
            if (std::strcmp(arg, e.text) == 0) entry = &e;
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
}

std::string openFailure(const char* name) {
    struct stat st;
    if (stat(name, &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return std::string("File not found: ") + name;
    return std::string("Cannot read ") + name;
}

void shutdown(Program& program, ui::Display& display) {
    display.clearScreen();
    display.refresh();
    display.close();
    display.clearScreen();
    program.diagnostics.writeTo(stderr);
    std::fputs("Thank you for using quib\n", stdout);
    std::fflush(stdout);
    std::exit(program.exitStatus);
}

void usageError(ui::Display& display, const char* message) {
    display.close();
    std::fprintf(stderr, "\nERROR: %s\n\n", message);
    std::fprintf(stderr, "                   QUIB %s\n", ui::kVersion);
    std::fputs("\nUsage: quib [opts] [files]\n", stderr);
    std::fputs("[opts] is any of:\n", stderr);
    std::fputs("-m filename        mail mode.  Autosave on quit.\n", stderr);
    std::fputs("-s                 use short format when saving.\n\n", stderr);
    std::fflush(stderr);
    std::exit(2);
}

}  // namespace quib::control
