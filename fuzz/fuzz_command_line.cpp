// libFuzzer target: the command line and the QUIB variable. The input, cut at its
// zero bytes, is the value of QUIB and then the arguments. The arguments go through
// readArguments, which parseArguments runs before it turns an error into the usage
// text and exit status 2: so every input is tried in this process, none exits. File
// names are kept inside a folder of this target's own (a "/" becomes "_"), which holds
// a record "g", a file "b" too large to be one, a FIFO "p" and a folder "d": one
// letter each, so that the fuzzer soon names them. Whatever the input:
// an error is one of the usage errors; otherwise the flags, the file list and the
// open file agree, and the first record is read and drawn with the key and glyph
// tables that QUIB gave.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../tests/support/scripted_keys.h"
#include "console/screen.h"
#include "control/session.h"
#include "fuzz_checks.h"
#include "record/record_file.h"

namespace {

void fail() { __builtin_trap(); }

// Lays the files of the folder, once.
void layFolder() {
    static bool laid = false;
    if (laid) return;
    laid = true;
    std::FILE* f = std::fopen("g", "w");
    std::fputs("(;SZ[9]C[a game]AB[aa][bb];W[cc]L[dd]M[ee];B[ff])\n", f);
    std::fclose(f);
    f = std::fopen("b", "w");
    std::fclose(f);
    if (truncate("b", off_t(quib::record::kMaxRecordBytes + 1)) != 0) std::abort();
    mkfifo("p", 0600);
    mkdir("d", 0700);
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool isUsageError(const std::string& message) {
    return message == "Too many files specified" || message == "Bad option" ||
           message == "String expected on option" || message == "File not found" ||
           startsWith(message, "Not a regular file: ") || startsWith(message, "File too large: ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::InOwnFolder folder("quib-fuzz-arguments");
    layFolder();
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < size && pieces.size() < 260; ++i) {
        if (data[i] == 0) {
            pieces.emplace_back();
        } else {
            pieces.back() += data[i] == '/' ? '_' : char(data[i]);
        }
    }
    // setenv keeps every value it ever had; the one buffer given to putenv is
    // large enough for any input, so it never moves.
    static std::string quib = [] {
        std::string s;
        s.reserve(1 << 17);
        return s;
    }();
    quib.assign("QUIB=").append(pieces[0].substr(0, (1 << 17) - 8));
    putenv(quib.data());
    std::vector<std::string> args(pieces.begin() + 1, pieces.end());
    args.insert(args.begin(), "quib");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    quib::console::Screen screen;
    quib::console::ScriptedKeys keys;
    quib::control::Session session(screen, keys);
    quib::control::Program& program = session.program;
    session.display.open();
    quib::control::readEnvironmentOptions(session.display);
    const std::optional<std::string> error =
        quib::control::readArguments(program, int(args.size()), argv.data());
    if (error) {
        if (!isUsageError(*error)) fail();
        if (program.inputFile != nullptr && program.inputFile != stdin) fail();
        return 0;
    }
    if (program.fileCount < 0 || program.fileCount > quib::control::kMaxFiles) fail();
    if (program.mailMode && program.mailFileName == nullptr) fail();
    if (program.fileCount == 0) {
        if (program.inputFile != stdin || !program.currentFileName.empty()) fail();
        return 0;
    }
    if (program.inputFile == nullptr || program.inputFile == stdin) fail();
    if (program.currentFileName != program.fileNames[0]) fail();
    // The record is read and drawn with the tables that QUIB set.
    session.loop.start();
    fuzzing::checkLinks(session.loop.rootNode);
    return 0;
}
