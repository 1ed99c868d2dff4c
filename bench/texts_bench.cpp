// The memory and the time that huge texts take: a record whose root holds a 50 MB
// comment, opened and shown, then opened in the comment editor (and left with ^X, and
// with ^D, which writes the text back into the tree); a record whose root names a
// player with 20 MB, shown with "a"; and a file of 1 GiB of NUL bytes, which holds no
// game. Each case runs the whole program on the in-memory console in a process of its
// own, so that its peak resident memory is its own; the peak is given beside the
// file's size.
//
// Usage: texts_bench [folder for the records, default /tmp] [words in the cases to run]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "../tests/support/program_run.h"
#include "control/session.h"
#include "random_points.h"

using namespace quib;
using Clock = std::chrono::steady_clock;

namespace {

// Words of a few letters, a line end now and then and a blank line between
// paragraphs, given in pieces so that the benchmark itself holds little.
void makeText(std::size_t bytes, const std::function<bool(const std::string&)>& take) {
    bench::Random random;
    auto below = [&random](int n) { return random.below(n); };
    std::string piece;
    std::size_t written = 0;
    while (written < bytes) {
        piece.clear();
        while (piece.size() < 65536) {
            const int letters = 1 + below(9);
            for (int i = 0; i < letters; ++i) piece += char('a' + below(26));
            const int r = below(100);
            piece += r < 2 ? "\n\n" : r < 10 ? "\n" : " ";
        }
        if (piece.size() > bytes - written) piece.resize(bytes - written);
        if (!take(piece)) return;
        written += piece.size();
    }
}

bool writeText(std::FILE* f, std::size_t bytes) {
    bool ok = true;
    makeText(bytes, [&](const std::string& piece) {
        ok = std::fwrite(piece.data(), 1, piece.size(), f) == piece.size();
        return ok;
    });
    return ok;
}

std::string textOf(std::size_t bytes) {
    std::string text;
    text.reserve(bytes + 16);  // room for a few bytes more
    makeText(bytes, [&](const std::string& piece) { return text.append(piece), true; });
    return text;
}

double fileSize(const std::string& file) {
    FILE* f = std::fopen(file.c_str(), "rb");
    if (f == nullptr) return 0;
    std::fseek(f, 0, SEEK_END);
    const double size = double(std::ftell(f));
    std::fclose(f);
    return size;
}

// A record whose root holds the property with a text of the size.
bool writeRecord(const std::string& path, const char* property, std::size_t bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fprintf(f, "(;GM[1]FF[3]SZ[19]%s[", property) > 0 && writeText(f, bytes);
    ok = std::fputs("]\n;B[pd];W[dp])\n", f) >= 0 && ok;
    return std::fclose(f) == 0 && ok;
}

// A file of NUL bytes, made sparse: it reads as NULs and takes no room on the disk.
bool writeNuls(const std::string& path, off_t bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = ftruncate(fileno(f), bytes) == 0;
    return std::fclose(f) == 0 && ok;
}

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

const char* only = nullptr;

// Runs the case in a child process and prints its seconds (as the child measured
// them) and its peak resident memory against the size of the file or the text.
void measure(const char* what, double size,
             const std::function<double(testing::ProgramRun&)>& body) {
    if (only != nullptr && std::strstr(what, only) == nullptr) return;
    std::fflush(stdout);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        double seconds;
        {
            testing::ProgramRun run;
            seconds = body(run);
        }
        if (write(pipeEnds[1], &seconds, sizeof seconds) != sizeof seconds) _exit(1);
        _exit(0);
    }
    close(pipeEnds[1]);
    double seconds = -1;
    if (read(pipeEnds[0], &seconds, sizeof seconds) != sizeof seconds) seconds = -1;
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double peak = double(usage.ru_maxrss) * 1024;
    std::printf("%-48s %6.3f s  peak %7.1f MB  %5.2fx the size (%.1f MB)%s\n", what, seconds,
                peak / 1e6, peak / size, size / 1e6,
                WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : "  (failed)");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "/tmp";
    if (argc > 2) only = argv[2];
    const std::string comment = dir + "/quib-texts-comment.sgf";
    const std::string name = dir + "/quib-texts-name.sgf";
    const std::string nuls = dir + "/quib-texts-nuls.sgf";
    if (!writeRecord(comment, "C", 50'000'000) || !writeRecord(name, "PB", 20'000'000) ||
        !writeNuls(nuls, off_t(1) << 30)) {
        std::fprintf(stderr, "texts_bench: cannot write the records in %s\n", dir.c_str());
        return 1;
    }
    // The editor asks before the first change to a record read from a file; the game
    // information stays until the next key, which does nothing else.
    const std::string edit = "cy\r";

    measure("50 MB comment: open and show", fileSize(comment), [&](testing::ProgramRun& run) {
        const auto begin = Clock::now();
        run.start({comment});
        return since(begin);
    });
    measure("50 MB comment: open, show and scroll 20 pages", fileSize(comment),
            [&](testing::ProgramRun& run) {
                const auto begin = Clock::now();
                run.start({comment});
                run.type(std::string(20, 'k'));
                return since(begin);
            });
    measure("50 MB comment: open in the editor, ^X", fileSize(comment),
            [&](testing::ProgramRun& run) {
                const auto begin = Clock::now();
                run.start({comment});
                run.type(edit + "\x18");
                return since(begin);
            });
    measure("50 MB comment: open in the editor, type, ^D", fileSize(comment),
            [&](testing::ProgramRun& run) {
                const auto begin = Clock::now();
                run.start({comment});
                run.type(edit + "Hello\x04");
                return since(begin);
            });
    measure("20 MB player name: open and \"a\"", fileSize(name), [&](testing::ProgramRun& run) {
        const auto begin = Clock::now();
        run.start({name});
        run.type("a>");
        return since(begin);
    });
    measure("1 GiB of NUL bytes: open", fileSize(nuls), [&](testing::ProgramRun& run) {
        const auto begin = Clock::now();
        run.start({nuls});
        return since(begin);
    });
    // The console alone, on a text in memory: what showing and editing add to it.
    const double textBytes = 50'000'000;
    measure("the console alone: a 50 MB text shown", textBytes, [&](testing::ProgramRun& run) {
        std::string text = textOf(std::size_t(textBytes));
        const auto begin = Clock::now();
        run.session.display.showText(text);
        return since(begin);
    });
    measure("the console alone: a 50 MB UTF-8 text shown", textBytes,
            [&](testing::ProgramRun& run) {
                std::string text = textOf(std::size_t(textBytes) - 2);
                text += "\xC3\xA4";
                run.session.program.charset = record::utf8Charset();
                const auto begin = Clock::now();
                run.session.display.showText(text);
                return since(begin);
            });
    measure("the console alone: a 50 MB GBK text shown", textBytes, [&](testing::ProgramRun& run) {
        std::string text = textOf(std::size_t(textBytes) - 2);
        text += "\xCE\xA7";
        run.session.program.charset = {record::Charset::Kind::Legacy, "GBK"};
        const auto begin = Clock::now();
        run.session.display.showText(text);
        return since(begin);
    });
    measure("the console alone: a 50 MB text edited, ^X", textBytes, [&](testing::ProgramRun& run) {
        std::optional<std::string> text = textOf(std::size_t(textBytes));
        run.keys.type("\x18");
        const auto begin = Clock::now();
        run.session.display.editComment(text);
        return since(begin);
    });
    measure("the console alone: a 50 MB text edited, ^D", textBytes, [&](testing::ProgramRun& run) {
        std::optional<std::string> text = textOf(std::size_t(textBytes));
        run.keys.type("Hello\x04");
        const auto begin = Clock::now();
        run.session.display.editComment(text);
        return since(begin);
    });
    std::remove(comment.c_str());
    std::remove(name.c_str());
    std::remove(nuls.c_str());
    return 0;
}
