// Records and saves against what comes from outside the program: files that are no
// regular file or too large, input without end, a stop request while reading, and
// saving a file that has other hard links or another owner.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "record/reader.h"
#include "record/record_file.h"
#include "record/writer.h"
#include "record_testing.h"

namespace quib::record {
namespace {

using testing::fileBytes;
using testing::FileSizeLimit;
using testing::folderEntries;
using testing::permissions;
using testing::readText;
using testing::writeText;
using tree::Node;

// --- opening records

TEST(OpenRecord, OnlyRegularFilesUpToTheLimitAreOpened) {
    testing::TempFolder folder;
    testing::writeFile(folder.file("game.sgf"), "(;C[x])");
    ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.file("folder"));
    // Sparse files: they take no room on the disk.
    for (auto [name, size] :
         {std::pair{"at-limit.sgf", kMaxRecordBytes}, {"over-limit.sgf", kMaxRecordBytes + 1}}) {
        testing::writeFile(folder.file(name), "");
        ASSERT_EQ(truncate(folder.file(name).c_str(), off_t(size)), 0);
    }

    struct Case {
        std::string name;
        OpenResult result;
        std::string message;
    };
    const std::vector<Case> cases = {
        {folder.file("game.sgf"), OpenResult::Opened, ""},
        {folder.file("at-limit.sgf"), OpenResult::Opened, ""},
        {folder.file("missing.sgf"), OpenResult::NotFound, ""},
        {folder.file("folder"), OpenResult::NotFound, ""},
        // A FIFO without a writer would block a plain open for good.
        {folder.file("fifo"), OpenResult::NotRegular, "Not a regular file: " + folder.file("fifo")},
        {"/dev/zero", OpenResult::NotRegular, "Not a regular file: /dev/zero"},
        {"/dev/null", OpenResult::NotRegular, "Not a regular file: /dev/null"},
        {folder.file("over-limit.sgf"), OpenResult::TooLarge,
         "File too large: " + folder.file("over-limit.sgf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* stream = reinterpret_cast<std::FILE*>(1);
        EXPECT_EQ(openRecord(c.name.c_str(), stream), c.result);
        EXPECT_EQ(refusalMessage(c.result, c.name), c.message);
        EXPECT_EQ(stream != nullptr, c.result == OpenResult::Opened);
        if (stream != nullptr) {
            // Opened for ordinary blocking reads.
            EXPECT_EQ(fcntl(fileno(stream), F_GETFL) & O_NONBLOCK, 0);
            std::fclose(stream);
        }
    }
    // What a regular file opened gives is read as ever.
    std::FILE* stream = nullptr;
    ASSERT_EQ(openRecord(folder.file("game.sgf").c_str(), stream), OpenResult::Opened);
    tree::NodeCounter counter;
    Reader reader(counter);
    reader.resetReader();
    Node* root = reader.readGame(stream).root;
    std::fclose(stream);
    EXPECT_EQ(testing::describe(root), "C[x]");
    tree::freeTree(root);
}

// --- input without end

// A stream that never ends: the text given, then its filler again and again. The
// stop request is set by the first read after stopAt bytes, when stopAt is set.
struct EndlessStream {
    std::string start;
    char filler;
    bool lines;  // the filler comes in lines of 4 KiB, not as one line without end
    std::uint64_t stopAt = 0;
    volatile std::sig_atomic_t stop = 0;
    std::uint64_t bytes = 0;
    std::uint64_t bytesAtStop = 0;

    std::FILE* open() {
        cookie_io_functions_t functions{};
        functions.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
            auto* self = static_cast<EndlessStream*>(cookie);
            if (self->stopAt > 0 && self->bytes >= self->stopAt && self->stop == 0) {
                self->stop = 1;
                self->bytesAtStop = self->bytes;
            }
            std::size_t n = 0;
            while (n < size && self->bytes < self->start.size())
                buffer[n++] = self->start[self->bytes++];
            std::memset(buffer + n, self->filler, size - n);
            if (self->lines) {
                for (std::uint64_t at = (self->bytes + 4095) / 4096 * 4096;
                     at < self->bytes + (size - n); at += 4096)
                    buffer[n + (at - self->bytes)] = '\n';
            }
            self->bytes += size - n;
            return ssize_t(size);
        };
        return fopencookie(this, "r", functions);
    }
};

// A stop request is seen as the input is read, inside a text or a line that never
// ends as much as between nodes: the reader gives what it read and says it stopped.
TEST(ReaderStop, ARequestEndsTheReadOfInputWithoutEnd) {
    struct Case {
        const char* what;
        std::string start;
        char filler;
        bool lines;
    };
    const std::vector<Case> cases = {
        {"zero bytes in one line", "", '\0', false},
        {"a comment that never closes", "(;B[aa];C[", 'x', true},
        {"nodes without end", "(", ';', true},
        {"blank lines before any game", "", ' ', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EndlessStream endless{c.start, c.filler, c.lines};
        endless.stopAt = 1 << 20;
        std::FILE* input = endless.open();
        ASSERT_NE(input, nullptr);
        tree::NodeCounter counter;
        Reader reader(counter);
        reader.setStopRequest(&endless.stop);
        reader.resetReader();
        Node* root = reader.readGame(input).root;
        std::fclose(input);
        EXPECT_TRUE(reader.stopped());
        // What the reader asked for when the request came is the last it reads.
        EXPECT_GT(endless.bytesAtStop, 0u);
        EXPECT_LE(endless.bytes, endless.bytesAtStop + (1 << 16));
        if (c.start == "(;B[aa];C[") {
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(testing::describe(root).substr(0, 17), "B[aa] | -C[xxxxxx");
        }
        tree::freeTree(root);
    }
}

TEST(ReaderStop, ARequestMadeBeforeTheReadReadsNothing) {
    EndlessStream endless{"(;B[aa])", ' ', true};
    endless.stop = 1;
    std::FILE* input = endless.open();
    tree::NodeCounter counter;
    Reader reader(counter);
    reader.setStopRequest(&endless.stop);
    reader.resetReader();
    EXPECT_EQ(reader.readGame(input).root, nullptr);
    std::fclose(input);
    EXPECT_TRUE(reader.stopped());
    EXPECT_EQ(endless.bytes, 0u);

    // Once the request is withdrawn, the next file is read as usual.
    endless.stop = 0;
    reader.resetReader();
    EXPECT_FALSE(reader.stopped());
    std::FILE* again = fmemopen(const_cast<char*>("(;B[aa])"), 8, "r");
    Node* root = reader.readGame(again).root;
    std::fclose(again);
    EXPECT_FALSE(reader.stopped());
    EXPECT_EQ(testing::describe(root), "B[aa]");
    tree::freeTree(root);
}

// Without a stop request, input that never ends (a file that grows as it is read) is
// read up to the largest size of a record and no further.
TEST(ReaderStop, InputWithoutEndEndsAtTheLargestRecord) {
    EndlessStream endless{"", ' ', true};
    std::FILE* input = endless.open();
    tree::NodeCounter counter;
    Reader reader(counter);
    reader.resetReader();
    Node* root = reader.readGame(input).root;
    std::fclose(input);
    EXPECT_FALSE(reader.stopped());
    EXPECT_GE(endless.bytes, kMaxRecordBytes);
    EXPECT_LT(endless.bytes, kMaxRecordBytes + (1 << 20));
    EXPECT_EQ(root, nullptr);  // blank lines only: no game
}

// --- saving a file that a new file would not replace whole

ino_t inodeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A tree whose record is about the given size in the short form.
Node* treeOfSize(std::size_t bytes, board::GameState& game, tree::NodeCounter& counter) {
    std::string record = "(;C[new game]";
    while (record.size() < bytes) record += ";C[another comment in the new game]";
    record += ")";
    return readText(record, game, counter);
}

// A file with a second name is written in place, shorter or longer than before:
// both names show the new text, it stays one file with its permission bits, and
// nothing is left beside it.
TEST(SaveInPlace, AFileWithAnotherHardLinkKeepsItAndItsMode) {
    testing::TempFolder folder;
    const std::string path = folder.file("game.sgf"), other = folder.file("other-name.sgf");
    for (std::size_t size : {20, 300000}) {
        SCOPED_TRACE(size);
        testing::writeFile(path, std::string(5000, 'o'));
        ASSERT_EQ(chmod(path.c_str(), 0640), 0);
        std::filesystem::remove(other);
        ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
        const ino_t inode = inodeOf(path);
        board::GameState game;
        tree::NodeCounter counter;
        Node* root = treeOfSize(size, game, counter);
        ASSERT_EQ(saveGame(path, root, game, true), SaveResult::Saved);
        const std::string expected = writeText(root, game, true);
        EXPECT_EQ(fileBytes(path), expected);
        EXPECT_EQ(fileBytes(other), expected);
        EXPECT_EQ(inodeOf(path), inode);
        EXPECT_EQ(inodeOf(other), inode);
        EXPECT_EQ(permissions(path), mode_t(0640));
        EXPECT_EQ(folderEntries(folder.path),
                  (std::vector<std::string>{"game.sgf", "other-name.sgf"}));
        tree::freeTree(root);
    }
}

// A write in place that fails half-way is undone from the copy: the file and its
// other name hold the old text, and the copy is gone.
TEST(SaveInPlace, AFailedWriteIsUndoneFromTheCopy) {
    testing::TempFolder folder;
    const std::string path = folder.file("game.sgf"), other = folder.file("other-name.sgf");
    const std::string old = "(;C[the old game, which must survive])\n" + std::string(3000, ' ');
    testing::writeFile(path, old);
    ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
    board::GameState game;
    tree::NodeCounter counter;
    Node* root = treeOfSize(100000, game, counter);
    {
        FileSizeLimit limit(16384);
        EXPECT_EQ(saveGame(path, root, game, true), SaveResult::Failed);
    }
    EXPECT_EQ(fileBytes(path), old);
    EXPECT_EQ(fileBytes(other), old);
    EXPECT_EQ(inodeOf(path), inodeOf(other));
    EXPECT_EQ(folderEntries(folder.path), (std::vector<std::string>{"game.sgf", "other-name.sgf"}));
    tree::freeTree(root);
}

uid_t ownerOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_uid : uid_t(-1);
}

// Saved as root, a file of another user stays theirs: the new file is given its
// owner and group. Saved by a user who may write the file but cannot give a new one
// its owner, the file is written in place and keeps owner, mode and inode.
TEST(SaveInPlace, AFileOfAnotherOwnerKeepsItsOwner) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to own files as other users";
    testing::TempFolder folder;
    ASSERT_EQ(chmod(folder.path.c_str(), 0777), 0);
    board::GameState game;
    tree::NodeCounter counter;
    Node* root = treeOfSize(200, game, counter);
    const std::string expected = writeText(root, game, true);

    const std::string theirs = folder.file("theirs.sgf");
    testing::writeFile(theirs, "(;C[old])");
    ASSERT_EQ(chown(theirs.c_str(), 4242, 4343), 0);
    ASSERT_EQ(chmod(theirs.c_str(), 0604), 0);
    ASSERT_EQ(saveGame(theirs, root, game, true), SaveResult::Saved);
    struct stat st;
    ASSERT_EQ(stat(theirs.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, uid_t(4242));
    EXPECT_EQ(st.st_gid, gid_t(4343));
    EXPECT_EQ(st.st_mode & 07777, mode_t(0604));
    EXPECT_EQ(fileBytes(theirs), expected);

    const std::string roots = folder.file("roots.sgf");
    testing::writeFile(roots, "(;C[old])");
    ASSERT_EQ(chmod(roots.c_str(), 0666), 0);
    const ino_t inode = inodeOf(roots);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child saves as nobody; only its exit status speaks.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        _exit(saveGame(roots, root, game, true) == SaveResult::Saved ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ownerOf(roots), uid_t(0));
    EXPECT_EQ(inodeOf(roots), inode);
    EXPECT_EQ(permissions(roots), mode_t(0666));
    EXPECT_EQ(fileBytes(roots), expected);
    EXPECT_EQ(folderEntries(folder.path), (std::vector<std::string>{"roots.sgf", "theirs.sgf"}));
    tree::freeTree(root);
}

}  // namespace
}  // namespace quib::record
