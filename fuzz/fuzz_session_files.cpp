// libFuzzer target: a whole session on the in-memory console that also writes,
// loads, reloads and moves between files. The input is a record, then (after a 0xFF
// byte) a byte of flags (mail mode, the short form) and the keys typed. The session
// runs in a folder of this target's own, laid anew for each input: the record as
// "g" and the command line's further files "s" (a record), "l" (another name of it),
// "m" (missing), "p" (a FIFO) and "d" (a folder). A "/" is never typed, so every name
// that the keys give (Write, Load, the capture, the mail file "r") stays inside it,
// and a name to save to never begins with ".". Whatever the record and the keys, no
// command may crash, leak or leave the tree badly linked, and no save may leave a
// temporary file behind.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../tests/support/scripted_keys.h"
#include "console/screen.h"
#include "control/session.h"
#include "fuzz_checks.h"
#include "session_run.h"
#include "tree/node.h"

namespace {

using fuzzing::runLoopAndCheck;

const char* const kSecond = "(;SZ[9]C[second]AB[aa];W[bb](;B[cc]N[one])(;B[dd]C[two]))\n";

void writeFile(const char* name, const void* bytes, size_t size) {
    std::FILE* f = std::fopen(name, "wb");
    if (f == nullptr) std::abort();
    if (size > 0) std::fwrite(bytes, 1, size, f);
    std::fclose(f);
}

// Empties the folder (it holds no sub-folder but "d", which stays empty: nothing
// can name a file inside it) and lays the files anew.
void layFolder(const uint8_t* record, size_t size) {
    DIR* dir = opendir(".");
    if (dir == nullptr) std::abort();
    while (dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        if (std::strcmp(e->d_name, "d") == 0) continue;
        unlink(e->d_name);
    }
    closedir(dir);
    writeFile("g", record, size);
    writeFile("s", kSecond, std::strlen(kSecond));
    link("s", "l");
    mkfifo("p", 0600);
    mkdir("d", 0700);
}

// The keys, with one change: a name typed at "Save name? " or "Save screen as? "
// never begins with ".", so that any file of the folder whose name does is one that a
// save left behind (its temporary file or its copy).
class FolderKeys : public quib::console::ScriptedKeys {
public:
    explicit FolderKeys(const quib::console::Screen& screen) : screen_(screen) {}
    int readKey() override {
        int key = ScriptedKeys::readKey();
        if (key == '.' && screen_.screenRow() == 24) {
            for (const char* question : {" Save name? ", " Save screen as? "}) {
                const int length = int(std::strlen(question));
                if (screen_.screenColumn() == 1 + length &&
                    screen_.rowText(24, 1, length) == question)
                    return '_';
            }
        }
        return key;
    }

private:
    const quib::console::Screen& screen_;
};

// True when the folder holds a file whose name begins with ".": a temporary file or
// a copy that a save left behind.
bool leftovers() {
    DIR* dir = opendir(".");
    if (dir == nullptr) return false;
    bool found = false;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.' && std::strcmp(e->d_name, ".") != 0 &&
            std::strcmp(e->d_name, "..") != 0)
            found = true;
    }
    closedir(dir);
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* separator = static_cast<const uint8_t*>(std::memchr(data, 0xFF, size));
    size_t recordSize = separator != nullptr ? size_t(separator - data) : size;
    size_t at = recordSize + 1;
    const uint8_t flags = at < size ? data[at++] : 0;
    fuzzing::InOwnFolder folder("quib-fuzz-files");
    layFolder(data, recordSize);

    quib::console::Screen screen;
    FolderKeys keys(screen);
    int typed = 0;
    for (size_t i = at; i < size && typed < 4000; ++i) {
        if (data[i] == '/') continue;
        keys.key(data[i]);
        ++typed;
    }
    quib::control::Session session(screen, keys);
    quib::control::Program& program = session.program;
    session.display.open();
    static const char* const names[] = {"g", "s", "l", "m", "p", "d"};
    for (const char* n : names) program.fileNames[program.fileCount++] = n;
    program.mailMode = (flags & 1) != 0;
    program.mailFileName = "r";
    program.shortFormat = (flags & 2) != 0;
    quib::control::openFile(program, names[0]);
    if (program.inputFile == nullptr) __builtin_trap();
    runLoopAndCheck(session.loop);
    if (leftovers()) __builtin_trap();
    if (program.inputFile != nullptr) std::fclose(program.inputFile);
    return 0;
}
