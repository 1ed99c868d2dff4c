// Saving a file so that the save cannot be turned against the user. The name is
// opened through the kernel, so that its rules for following links hold (a link that
// it refuses to follow is refused here too), and the file it leads to is replaced
// through its folder, found without following any link again. The new text goes to a
// temporary file beside the target, flushed to disk and renamed over it once the
// target is checked to be still the file opened. A target that a new file would not
// replace whole (other hard links, an owner or extended attributes that the new file
// cannot be given) is written in place, after a whole copy under the visible name
// NAME.quib-save that is removed once the target is whole again. Nothing here talks to
// the user: a save that needs the user's word says so in its result, and nothing is
// written then.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quib::record {

// What a name led to when quib read or wrote it.
struct FileIdentity {
    std::string name;    // as it was given
    std::string place;   // where the name lies: its folder's full path and its last part
    std::string target;  // the full path of the file it led to, through any links
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::timespec modified{};

    bool sameFile(const FileIdentity& other) const {
        return exists && other.exists && device == other.device && inode == other.inode;
    }
    // The same file, of the same size and modification time.
    bool unchangedFrom(const FileIdentity& other) const {
        return sameFile(other) && size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

// The identity of the file open as fd, which was opened under the name given.
FileIdentity identityOf(int fd, const std::string& name);

// The files that quib read or wrote in this session, as it left them.
class KnownFiles {
public:
    // Takes the file as quib left it, in the place of what was known of its name or
    // of the file itself.
    void note(const FileIdentity& file);
    // True when the name's place, or the file that it leads to now, is one that quib
    // read or wrote, and what the name leads to is not that file as quib left it.
    bool changed(const FileIdentity& now) const;

private:
    std::vector<FileIdentity> files_;
};

// The end of the visible name of the whole copy that a save in place makes first.
inline constexpr std::string_view kSaveCopySuffix = ".quib-save";
// The whole copy that an interrupted save in place left beside the file read, as the
// message line names it: the name as given with the suffix, or the full path beside
// the file that a link led to. None when there is no such copy.
std::optional<std::string> interruptedSaveCopy(const FileIdentity& file);

// The start of the name of the temporary files that a process of this id on this host
// makes beside the target of the given last part of a name: the mark of quib, the
// host and the process id; six random letters and digits follow it.
std::string temporaryPrefix(const std::string& targetBase, const std::string& host, pid_t pid);
// This host's name as temporary files carry it.
std::string hostMark();

enum class SaveResult {
    Saved,
    Failed,             // the target is as it was; the report's cause says why
    ChangedOnDisk,      // the name leads to something other than what quib knows of it
    FolderNotWritable,  // the target may be written only in place, without a copy
    Exists,             // the name leads to a file other than the one shown
};

// What a save found beyond its result.
struct SaveReport {
    int error = 0;         // the system's error of a failure, 0 for one of quib's own
    std::string cause;     // the text of a failure: the system's text of the error, or quib's
    FileIdentity written;  // the file as saved
};

// What the user has allowed the save.
struct SaveOptions {
    // The files whose change since quib read or wrote them stops the save; none: no
    // such check.
    const KnownFiles* known = nullptr;
    bool overwriteChanged = false;
    bool inPlaceWithoutCopy = false;
    // The files that the save may replace without a word (the one the record shown was
    // read from, those saved before): a save onto any other file that is there stops
    // with Exists, once no other question stops it, unless overwriteExisting; none: no
    // such check.
    const std::vector<FileIdentity>* ownFiles = nullptr;
    bool overwriteExisting = false;
};

// Puts the whole text on the stream; false when writing failed.
using ContentWriter = std::function<bool(std::FILE*)>;

// Saves the text that write gives under the name; the report, when there is one,
// gets the cause of a failure or the file as saved. On any failure the target is left
// as it was and no temporary file stays beside it; a file that the name does not
// lead to is never touched. Writes beyond a file size limit fail only when the caller
// has SIGXFSZ ignored.
SaveResult saveFile(const std::string& name, const ContentWriter& write,
                    const SaveOptions& options = {}, SaveReport* report = nullptr);

}  // namespace quib::record
