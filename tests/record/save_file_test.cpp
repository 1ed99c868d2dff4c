// Saving a file: links followed only where the kernel follows them, the left-overs of
// killed saves removed and nothing else, extended attributes kept, the visible whole
// copy of a save in place, and a file in a folder that may not be written.
#include "record/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../support/other_user.h"
#include "record_testing.h"

namespace quib::record {
namespace {

using testing::fileBytes;
using testing::folderEntries;
using testing::TempFolder;
using testing::writeFile;

using quib::testing::asOtherUser;
using quib::testing::kOtherUser;

// A writer of the given text.
ContentWriter text(const std::string& bytes) {
    return [bytes](std::FILE* stream) {
        return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    };
}

// The id of a process that has ended.
pid_t endedProcess() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

ino_t inodeOf(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Another user plants a link to root's file in a sticky folder that anyone may write:
// the kernel does not follow it for root, and neither does the save, which leaves the
// file and the link as they were. A link that root planted there is followed as
// before: the file it leads to is replaced and the link stays.
TEST(SaveFile, APlantedLinkInAStickyFolderIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to plant a link as another user";
    quib::testing::ProtectedSymlinks rule;
    if (!rule.on()) GTEST_SKIP() << "fs.protected_symlinks cannot be set here";
    TempFolder folder;
    ASSERT_EQ(chmod(folder.path.c_str(), 0755), 0);
    const std::string sticky = folder.file("shared");
    ASSERT_EQ(mkdir(sticky.c_str(), 0777), 0);
    ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
    const std::string precious = folder.file("precious.sgf");
    writeFile(precious, "(;C[root's own game])");
    const std::string planted = sticky + "/game.sgf";
    ASSERT_EQ(asOtherUser([&] { return symlink(precious.c_str(), planted.c_str()) == 0 ? 0 : 1; }),
              0);

    SaveReport refused;
    EXPECT_EQ(saveFile(planted, text("(;C[new])"), {}, &refused), SaveResult::Failed);
    EXPECT_EQ(refused.cause, "Permission denied");
    EXPECT_EQ(fileBytes(precious), "(;C[root's own game])");
    EXPECT_TRUE(std::filesystem::is_symlink(planted));
    EXPECT_EQ(folderEntries(sticky), std::vector<std::string>{"game.sgf"});

    const std::string own = sticky + "/own.sgf";
    ASSERT_EQ(symlink(precious.c_str(), own.c_str()), 0);
    EXPECT_EQ(saveFile(own, text("(;C[new])")), SaveResult::Saved);
    EXPECT_EQ(fileBytes(precious), "(;C[new])");
    EXPECT_TRUE(std::filesystem::is_symlink(own));
}

// A save removes the temporary files of killed saves onto the same target that are
// the user's own, made on this host by a process that no longer runs; every other
// file stays.
TEST(SaveFile, RemovesOnlyTheLeftOversOfEndedSaves) {
    TempFolder folder;
    const std::string target = folder.file("game.sgf");
    writeFile(target, "(;C[old])");
    const std::string host = hostMark();
    const pid_t ended = endedProcess();
    const std::string leftOver = temporaryPrefix("game.sgf", host, ended) + "aB3dE9";
    struct Case {
        const char* what;
        std::string name;
        bool otherOwner = false;
    };
    std::vector<Case> kept = {
        {"of a running process", temporaryPrefix("game.sgf", host, getppid()) + "aB3dE9"},
        {"of another host", temporaryPrefix("game.sgf", host + "x", ended) + "aB3dE9"},
        {"of another target", temporaryPrefix("game.sg", host, ended) + "aB3dE9"},
        {"of another form", temporaryPrefix("game.sgf", host, ended) + "aB3dE"},
        {"the user's own file", "game.sgf.bak"},
    };
    if (geteuid() == 0)
        kept.push_back(
            {"of another user", temporaryPrefix("game.sgf", host, ended) + "Zz0000", true});
    writeFile(folder.file(leftOver), "(;C[half a save])");
    for (const Case& c : kept) {
        writeFile(folder.file(c.name), "kept");
        if (c.otherOwner) {
            ASSERT_EQ(chown(folder.file(c.name).c_str(), kOtherUser, kOtherUser), 0);
        }
    }
    // Neither a link nor a folder of a left-over's name is removed.
    const std::string link = temporaryPrefix("game.sgf", host, ended) + "link00";
    const std::string dir = temporaryPrefix("game.sgf", host, ended) + "fold00";
    ASSERT_EQ(symlink("game.sgf", folder.file(link).c_str()), 0);
    ASSERT_EQ(mkdir(folder.file(dir).c_str(), 0700), 0);

    ASSERT_EQ(saveFile(target, text("(;C[new])")), SaveResult::Saved);
    EXPECT_EQ(fileBytes(target), "(;C[new])");
    std::vector<std::string> expected = {"game.sgf", link, dir};
    for (const Case& c : kept) expected.push_back(c.name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderEntries(folder.path), expected);
}

// While the text is written, it goes to a temporary file of quib's mark, this host
// and this process; a target with another hard link is written in place, and then its
// whole copy lies under the visible name beside it, and nothing else.
TEST(SaveFile, WritesThroughATemporaryFileOrBesideAVisibleCopy) {
    TempFolder folder;
    const std::string target = folder.file("game.sgf");
    writeFile(target, "(;C[old])");
    const std::string prefix = temporaryPrefix("game.sgf", hostMark(), getpid());
    std::vector<std::string> seen;
    auto look = [&](std::FILE* stream) {
        seen = folderEntries(folder.path);
        return std::fputs("(;C[new])", stream) >= 0;
    };
    ASSERT_EQ(saveFile(target, look), SaveResult::Saved);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].substr(0, prefix.size()), prefix);
    EXPECT_EQ(seen[0].size(), prefix.size() + 6);
    EXPECT_EQ(seen[1], "game.sgf");
    EXPECT_EQ(folderEntries(folder.path), std::vector<std::string>{"game.sgf"});

    ASSERT_EQ(link(target.c_str(), folder.file("other.sgf").c_str()), 0);
    std::string copyWhileWriting;
    auto lookInPlace = [&](std::FILE* stream) {
        seen = folderEntries(folder.path);
        copyWhileWriting = fileBytes(folder.file("game.sgf.quib-save"));
        return std::fputs("(;C[newer])", stream) >= 0;
    };
    ASSERT_EQ(saveFile(target, lookInPlace), SaveResult::Saved);
    EXPECT_EQ(seen, (std::vector<std::string>{"game.sgf", "game.sgf.quib-save", "other.sgf"}));
    EXPECT_EQ(copyWhileWriting, "(;C[new])");
    EXPECT_EQ(fileBytes(folder.file("other.sgf")), "(;C[newer])");
    EXPECT_EQ(folderEntries(folder.path), (std::vector<std::string>{"game.sgf", "other.sgf"}));
}

// Another file put in the target's place while the text is written, or a link put
// there, is not replaced: the save stops with nothing of it left beside the file.
TEST(SaveFile, AFilePutInTheTargetsPlaceDuringTheSaveIsNotReplaced) {
    for (bool asLink : {false, true}) {
        SCOPED_TRACE(asLink ? "a link" : "a file");
        TempFolder folder;
        const std::string target = folder.file("game.sgf");
        const std::string other = folder.file("other.sgf");
        writeFile(target, "(;C[old])");
        writeFile(other, "(;C[another program's])");
        auto swap = [&](std::FILE* stream) {
            if (asLink) {
                std::filesystem::remove(target);
                std::filesystem::create_symlink(other, target);
            } else {
                std::filesystem::copy_file(other, folder.file("swap"));
                std::filesystem::rename(folder.file("swap"), target);
            }
            return std::fputs("(;C[new])", stream) >= 0;
        };
        EXPECT_EQ(saveFile(target, swap), SaveResult::ChangedOnDisk);
        EXPECT_EQ(fileBytes(target), "(;C[another program's])");
        EXPECT_EQ(fileBytes(other), "(;C[another program's])");
        EXPECT_EQ(std::filesystem::is_symlink(target), asLink);
        EXPECT_EQ(folderEntries(folder.path), (std::vector<std::string>{"game.sgf", "other.sgf"}));
    }
}

// A copy already there may be the one whole text that a crash left: a save in place
// does not write over it, and says so.
TEST(SaveFile, ASaveInPlaceLeavesACopyThatIsThere) {
    TempFolder folder;
    const std::string target = folder.file("game.sgf");
    writeFile(target, "(;C[torn");
    ASSERT_EQ(link(target.c_str(), folder.file("other.sgf").c_str()), 0);
    writeFile(target + ".quib-save", "(;C[the whole game])");
    SaveReport report;
    EXPECT_EQ(saveFile(target, text("(;C[new])"), {}, &report), SaveResult::Failed);
    EXPECT_EQ(report.cause, target + ".quib-save already exists");
    EXPECT_EQ(fileBytes(target), "(;C[torn");
    EXPECT_EQ(fileBytes(target + ".quib-save"), "(;C[the whole game])");
}

// An access control list that lets the other user read the file, in the form the
// kernel keeps it as an extended attribute.
std::string readableByOtherUser() {
    struct Entry {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    constexpr std::uint32_t kVersion = 2, kNone = 0xffffffff;
    const Entry entries[] = {{0x01, 6, kNone},
                             {0x02, 4, kOtherUser},
                             {0x04, 4, kNone},
                             {0x10, 4, kNone},
                             {0x20, 0, kNone}};
    std::string value(reinterpret_cast<const char*>(&kVersion), sizeof kVersion);
    for (const Entry& e : entries) value.append(reinterpret_cast<const char*>(&e), sizeof e);
    return value;
}

// The extended attributes of the file replaced, its access control list among them,
// are given to the new one.
TEST(SaveFile, KeepsExtendedAttributes) {
    TempFolder folder;
    const std::string target = folder.file("game.sgf");
    writeFile(target, "(;C[old])");
    if (setxattr(target.c_str(), "user.x", "tagged", 6, 0) != 0)
        GTEST_SKIP() << "no user attributes on " << folder.path << ": " << std::strerror(errno);
    ASSERT_EQ(setxattr(target.c_str(), "user.empty", "", 0, 0), 0);
    const std::string acl = readableByOtherUser();
    const bool withAcl =
        setxattr(target.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
    const ino_t before = inodeOf(target);
    ASSERT_EQ(saveFile(target, text("(;C[new])")), SaveResult::Saved);
    EXPECT_NE(inodeOf(target), before);  // a new file, renamed over the old one
    char value[16] = {};
    EXPECT_EQ(getxattr(target.c_str(), "user.x", value, sizeof value), 6);
    EXPECT_STREQ(value, "tagged");
    EXPECT_EQ(getxattr(target.c_str(), "user.empty", value, sizeof value), 0);
    EXPECT_EQ(fileBytes(target), "(;C[new])");
    if (!withAcl) GTEST_SKIP() << "no access control lists on " << folder.path;
    std::string kept(acl.size() + 16, '\0');
    kept.resize(std::size_t(std::max<ssize_t>(
        0, getxattr(target.c_str(), "system.posix_acl_access", kept.data(), kept.size()))));
    EXPECT_EQ(kept, acl);
}

// A file that the user may write in a folder that they may not: the save asks first
// (nothing written), and with the user's word writes it in place, keeping the file;
// a write that fails there puts the old text back.
TEST(SaveFile, AWritableFileInAFolderThatIsNotIsWrittenInPlaceOnlyWhenAllowed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to save as another user";
    TempFolder folder;
    ASSERT_EQ(chmod(folder.path.c_str(), 0755), 0);  // the other user may not write here
    const std::string target = folder.file("game.sgf");
    writeFile(target, "(;C[old])");
    ASSERT_EQ(chmod(target.c_str(), 0666), 0);
    const ino_t inode = inodeOf(target);
    const std::string large(100000, 'x');
    const int status = asOtherUser([&] {
        if (saveFile(target, text("(;C[new])")) != SaveResult::FolderNotWritable) return 1;
        if (fileBytes(target) != "(;C[old])") return 2;
        SaveOptions allowed;
        allowed.inPlaceWithoutCopy = true;
        testing::FileSizeLimit limit(4096);
        SaveReport failed;
        if (saveFile(target, text(large), allowed, &failed) != SaveResult::Failed ||
            failed.cause != "File too large")
            return 3;
        if (fileBytes(target) != "(;C[old])") return 4;
        return saveFile(target, text("(;C[new])"), allowed) == SaveResult::Saved ? 0 : 5;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fileBytes(target), "(;C[new])");
    EXPECT_EQ(inodeOf(target), inode);
    EXPECT_EQ(folderEntries(folder.path), std::vector<std::string>{"game.sgf"});
}

// A file changed since quib knew it, or a name that leads elsewhere now, stops the
// save until it is allowed; what quib itself wrote is known as written.
TEST(SaveFile, AChangedFileStopsTheSaveUntilAllowed) {
    TempFolder folder;
    const std::string target = folder.file("game.sgf");
    writeFile(target, "(;C[read])");
    KnownFiles known;
    {
        int fd = open(target.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        known.note(identityOf(fd, target));
        close(fd);
    }
    SaveOptions options;
    options.known = &known;
    SaveReport saved;
    ASSERT_EQ(saveFile(target, text("(;C[mine])"), options, &saved), SaveResult::Saved);
    known.note(saved.written);
    EXPECT_EQ(saveFile(target, text("(;C[mine again])"), options), SaveResult::Saved);
    // That save was not noted: the file is no longer as quib knows it.
    EXPECT_EQ(saveFile(target, text("(;C[mine])"), options), SaveResult::ChangedOnDisk);
    EXPECT_EQ(fileBytes(target), "(;C[mine again])");
    options.overwriteChanged = true;
    EXPECT_EQ(saveFile(target, text("(;C[mine])"), options), SaveResult::Saved);
    EXPECT_EQ(fileBytes(target), "(;C[mine])");
}

}  // namespace
}  // namespace quib::record
