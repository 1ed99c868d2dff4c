#include "save_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace quib::record {

namespace {

// An open file descriptor, closed by its owner.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        reset(std::exchange(other.fd_, -1));
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    void reset(int fd = -1) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string lastPart(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The full path without links, or the path as it is when it cannot be found.
std::string fullPath(const std::string& path) {
    char* full = realpath(path.c_str(), nullptr);
    if (full == nullptr) return path;
    std::string result(full);
    std::free(full);
    return result;
}

std::string placeOf(const std::string& name) {
    std::string folder = fullPath(folderOf(name));
    return (folder == "/" ? "" : folder) + "/" + lastPart(name);
}

// The full path by which the kernel reached the open file; none where /proc is not
// mounted.
std::optional<std::string> pathOfOpen(int fd) {
    char path[PATH_MAX + 1];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    ssize_t n = readlink(link.c_str(), path, PATH_MAX);
    if (n <= 0 || path[0] != '/') return std::nullopt;
    return std::string(path, std::size_t(n));
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Where a link leads the name of the copy beside the file: the name as given, or the
// full path of the file that the link led to.
std::string shownCopyName(const std::string& name, const std::string& place,
                          const std::string& target) {
    return (place == target ? name : target) + std::string(kSaveCopySuffix);
}

// The last part of the target as temporary names carry it: a long one is cut and
// keeps a hash of the whole, so that the names stay within the system's limit and
// still tell targets apart.
std::string shortBase(const std::string& base) {
    if (base.size() <= 120) return base;
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : base) hash = (hash ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return base.substr(0, 100) + "~" + hex;
}

// The part of the temporary names of a target that comes before the process id.
std::string temporaryMark(const std::string& base, const std::string& host) {
    return "." + shortBase(base) + ".quib-" + host + "-";
}

constexpr int kRandomLetters = 6;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool isLetterOrDigit(char c) { return std::strchr(kLetters, c) != nullptr && c != '\0'; }

// The process id of a temporary name of this mark, or 0 for a name of another form.
pid_t processOf(const std::string& entry, const std::string& mark) {
    if (entry.compare(0, mark.size(), mark) != 0) return 0;
    std::size_t i = mark.size(), digits = i;
    long long pid = 0;
    while (digits < entry.size() && entry[digits] >= '0' && entry[digits] <= '9' && digits - i < 10)
        pid = pid * 10 + (entry[digits++] - '0');
    if (digits == i || pid <= 0 || pid > INT_MAX) return 0;
    if (entry.size() != digits + 1 + kRandomLetters || entry[digits] != '.') return 0;
    if (!std::all_of(entry.begin() + std::ptrdiff_t(digits) + 1, entry.end(), isLetterOrDigit))
        return 0;
    return pid_t(pid);
}

std::string randomLetters() {
    unsigned char bytes[kRandomLetters];
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != ssize_t(sizeof bytes)) {
        // Without the system's randomness the clock will do: the file is made only when
        // no file of that name is there.
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::uint64_t mix = std::uint64_t(now.tv_nsec) * 2654435761u ^ std::uint64_t(now.tv_sec);
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(mix >>= 5);
    }
    std::string letters;
    for (unsigned char b : bytes) letters += kLetters[b % (sizeof kLetters - 1)];
    return letters;
}

// Copies every byte of the file open as from onto the file open as to, from the start
// of each, cuts to where the copy ends and flushes it to disk. False when any step
// fails, with errno telling why.
bool copyWhole(int from, int to) {
    if (lseek(from, 0, SEEK_SET) != 0 || lseek(to, 0, SEEK_SET) != 0) return false;
    char block[1 << 16];  // no allocation: the copy is also written back after a failure
    off_t copied = 0;
    for (;;) {
        ssize_t n = read(from, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(to, block + done, std::size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) return false;
            if (w == 0) {
                errno = EIO;
                return false;
            }
            done += w;
        }
        copied += n;
    }
    return ftruncate(to, copied) == 0 && fsync(to) == 0;
}

// The names of the extended attributes of the open file; none when they cannot be read.
std::optional<std::vector<std::string>> attributeNames(int fd) {
    std::vector<char> list;
    for (;;) {
        ssize_t size = flistxattr(fd, nullptr, 0);
        if (size < 0) {
            if (errno == ENOTSUP) return std::vector<std::string>{};
            return std::nullopt;
        }
        list.resize(std::size_t(size));
        ssize_t got = size == 0 ? 0 : flistxattr(fd, list.data(), list.size());
        if (got < 0 && errno == ERANGE) continue;  // it grew meanwhile
        if (got < 0) return std::nullopt;
        std::vector<std::string> names;
        for (std::size_t at = 0; at < std::size_t(got);) {
            names.emplace_back(list.data() + at);
            at += names.back().size() + 1;
        }
        return names;
    }
}

std::optional<std::string> attribute(int fd, const std::string& name) {
    for (;;) {
        ssize_t size = fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0) return std::nullopt;
        std::string value(std::size_t(size), '\0');
        ssize_t got = size == 0 ? 0 : fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got < 0 && errno == ERANGE) continue;
        if (got < 0) return std::nullopt;
        value.resize(std::size_t(got));
        return value;
    }
}

// Gives the new file the extended attributes (the access control list among them) of
// the file it replaces, and takes from it those that the folder gave it and the old
// file lacks. False when that is not possible.
bool copyAttributes(int from, int to) {
    std::optional<std::vector<std::string>> names = attributeNames(from);
    std::optional<std::vector<std::string>> present = attributeNames(to);
    if (!names || !present) return false;
    for (const std::string& name : *names) {
        std::optional<std::string> value = attribute(from, name);
        if (!value) return false;
        if (attribute(to, name) == value) continue;
        if (fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0) return false;
    }
    for (const std::string& name : *present)
        if (std::find(names->begin(), names->end(), name) == names->end() &&
            fremovexattr(to, name.c_str()) != 0)
            return false;
    return true;
}

mode_t newFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// One save from start to end: the target found, the old files of earlier saves taken
// away, and the text written by rename or in place.
class Saver {
public:
    Saver(const std::string& name, const ContentWriter& write, const SaveOptions& options,
          SaveReport* report)
        : name_(name), write_(write), options_(options), report_(report) {}

    SaveResult run() {
        if (findTarget()) {
            removeLeftOvers();
            if (!exists_ || openForWriting()) {
                if (exists_ && !created_ && target_.st_nlink > 1) {
                    saveInPlace();
                } else {
                    saveByRename();
                }
            }
        }
        if (created_ && status_ != SaveResult::Saved) removeCreated();
        if (report_ != nullptr) *report_ = std::move(details_);
        return status_;
    }

private:
    // A temporary file in the folder, removed with its owner unless it was kept.
    struct Temporary {
        int folder = -1;
        std::string name;
        Fd fd;
        bool kept = false;
        ~Temporary() {
            if (fd.isOpen() && !kept) unlinkat(folder, name.c_str(), 0);
        }
    };

    bool fail(int error) {
        status_ = SaveResult::Failed;
        details_.error = error != 0 ? error : EIO;
        details_.cause = std::strerror(details_.error);
        return false;
    }
    bool failBecause(std::string cause) {
        status_ = SaveResult::Failed;
        details_.error = 0;
        details_.cause = std::move(cause);
        return false;
    }
    bool changedOnDisk() {
        status_ = SaveResult::ChangedOnDisk;
        return false;
    }
    // False, with Exists, when the target is a file that was there, none of the user's
    // own files, and the user has not allowed it to be replaced. Asked once the temporary
    // file is made, so that an unwritable folder is asked about in its place.
    bool mayReplaceExisting() {
        if (options_.ownFiles == nullptr || options_.overwriteExisting || !exists_ || created_ ||
            existingAllowed_)
            return true;
        // One of them, or what its name leads to now (which a changed file was asked
        // about already).
        for (const FileIdentity& own : *options_.ownFiles)
            if (own.exists && ((own.device == target_.st_dev && own.inode == target_.st_ino) ||
                               own.target == path_))
                return true;
        status_ = SaveResult::Exists;
        return false;
    }

    // What the name leads to now, as the known files are compared with.
    FileIdentity now(bool exists) const {
        FileIdentity id;
        id.name = name_;
        id.place = placeOf(name_);
        id.target = path_;
        id.exists = exists;
        if (exists) {
            id.device = target_.st_dev;
            id.inode = target_.st_ino;
            id.size = target_.st_size;
            id.modified = target_.st_mtim;
        }
        return id;
    }
    bool knownAndChanged(bool exists) const {
        return options_.known != nullptr && !options_.overwriteChanged &&
               options_.known->changed(now(exists));
    }

    // The file the name leads to, opened through the kernel, and the folder that holds
    // it; or, where nothing is there, the folder the name lies in.
    bool findTarget() {
        int fd = open(name_.c_str(), O_PATH | O_CLOEXEC);
        if (fd >= 0) {
            opened_.reset(fd);
            if (fstat(fd, &target_) != 0) return fail(errno);
            if (S_ISDIR(target_.st_mode)) return fail(EISDIR);
            if (!S_ISREG(target_.st_mode)) return failBecause("Not a regular file");
            exists_ = true;
            if (!findFolderOfOpen()) return false;
            return !knownAndChanged(true) || changedOnDisk();
        }
        if (errno != ENOENT) return fail(errno);
        struct stat link;
        const bool dangling = lstat(name_.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
        if (dangling) return makeLinkTarget();
        base_ = lastPart(name_);
        if (base_.empty() || base_ == "." || base_ == "..") return fail(EISDIR);
        fd = open(folderOf(name_).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return fail(errno);
        folder_.reset(fd);
        std::string folder = pathOfOpen(fd).value_or(fullPath(folderOf(name_)));
        path_ = (folder == "/" ? "" : folder) + "/" + base_;
        openListing();
        return !knownAndChanged(false) || changedOnDisk();
    }

    // A link to nothing: the kernel makes the file it names, where its rules let it
    // follow the link, and the save then replaces that file.
    bool makeLinkTarget() {
        path_ = fullPath(name_);
        if (knownAndChanged(false)) return changedOnDisk();
        int fd = open(name_.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) return fail(errno);
        opened_.reset(fd);
        if (fstat(fd, &target_) != 0) return fail(errno);
        exists_ = true;
        created_ = true;
        return findFolderOfOpen();
    }

    // The folder of the file opened, reached from the root one part at a time without
    // following any link, which must hold that very file under its last part.
    bool findFolderOfOpen() {
        path_ = pathOfOpen(opened_.get()).value_or(fullPath(name_));
        base_ = lastPart(path_);
        const std::string folder = folderOf(path_);
        Fd dir(open(folder[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!dir.isOpen()) return fail(errno);
        for (std::size_t at = 0; at < folder.size();) {
            std::size_t end = folder.find('/', at);
            if (end == std::string::npos) end = folder.size();
            const std::string part = folder.substr(at, end - at);
            at = end + 1;
            if (part.empty()) continue;
            int next =
                openat(dir.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (next < 0) return fail(errno);
            dir.reset(next);
        }
        folder_ = std::move(dir);
        openListing();
        struct stat here;
        if (fstatat(folder_.get(), base_.c_str(), &here, AT_SYMLINK_NOFOLLOW) != 0 ||
            !sameFile(here, target_))
            return changedOnDisk();
        return true;
    }

    // The folder opened for reading, to list it and flush it; not when it may not be read.
    void openListing() {
        listing_.reset(openat(folder_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }

    void syncFolder() {
        if (listing_.isOpen()) fsync(listing_.get());
    }

    // The temporary files of earlier saves onto the same target, made on this host by
    // processes that no longer run, that are the user's own: a save that was killed
    // left them. Nothing else is touched.
    void removeLeftOvers() {
        if (!listing_.isOpen()) return;
        int fd = dup(listing_.get());
        if (fd < 0) return;
        DIR* dir = fdopendir(fd);
        if (dir == nullptr) {
            close(fd);
            return;
        }
        const std::string mark = temporaryMark(base_, hostMark());
        while (const dirent* entry = readdir(dir)) {
            const pid_t pid = processOf(entry->d_name, mark);
            if (pid == 0 || pid == getpid()) continue;
            if (kill(pid, 0) == 0 || errno != ESRCH) continue;
            struct stat st;
            if (fstatat(folder_.get(), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(st.st_mode) && st.st_uid == geteuid())
                unlinkat(folder_.get(), entry->d_name, 0);
        }
        closedir(dir);
    }

    // The target opened for writing (and reading, where allowed) by its place in the
    // folder; it must be the file found.
    bool openForWriting() {
        const int flags = O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
        int fd = openat(folder_.get(), base_.c_str(), O_RDWR | flags);
        readable_ = fd >= 0;
        if (fd < 0 && errno == EACCES) fd = openat(folder_.get(), base_.c_str(), O_WRONLY | flags);
        if (fd < 0) return fail(errno);
        writable_.reset(fd);
        struct stat st;
        if (fstat(fd, &st) != 0) return fail(errno);
        return sameFile(st, target_) || changedOnDisk();
    }

    bool makeTemporary(Temporary& temp) {
        const std::string prefix = temporaryPrefix(base_, hostMark(), getpid());
        temp.folder = folder_.get();
        for (int tries = 0; tries < 100; ++tries) {
            temp.name = prefix + randomLetters();
            int fd = openat(folder_.get(), temp.name.c_str(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd >= 0) {
                temp.fd.reset(fd);
                return true;
            }
            if (errno != EEXIST) return false;
        }
        errno = EEXIST;
        return false;
    }

    // A file that may be written but whose folder may not: in place without a copy,
    // when the user allowed it.
    bool folderNotWritable() {
        if (options_.inPlaceWithoutCopy) return saveInPlaceWithoutCopy();
        status_ = SaveResult::FolderNotWritable;
        return false;
    }
    bool cannotMakeTemporary() {
        const int error = errno;
        if ((error == EACCES || error == EPERM) && exists_ && !created_) return folderNotWritable();
        return fail(error);
    }

    // Writes the whole text through a stream of its own on the open file, from where
    // its offset stands. False when any step fails.
    bool writeText(int fd) {
        int own = dup(fd);
        if (own < 0) return fail(errno);
        std::FILE* stream = fdopen(own, "w");
        if (stream == nullptr) {
            const int error = errno;
            close(own);
            return fail(error);
        }
        errno = 0;
        bool ok;
        try {
            ok = write_(stream);
        } catch (...) {
            std::fclose(stream);
            throw;
        }
        int error = errno;
        if (ok && std::fflush(stream) != 0) {
            ok = false;
            error = errno;
        }
        if (std::fclose(stream) != 0 && ok) {
            ok = false;
            error = errno;
        }
        return ok || fail(error);
    }

    // The text written over the open file from its start, cut where it ends and on
    // the disk.
    bool writeOver(int fd) {
        if (lseek(fd, 0, SEEK_SET) != 0) return fail(errno);
        if (!writeText(fd)) return false;
        off_t end = lseek(fd, 0, SEEK_CUR);  // the stream's writes moved the shared offset
        if (end < 0 || ftruncate(fd, end) != 0 || fsync(fd) != 0) return fail(errno);
        return true;
    }

    bool saved(int fd) {
        struct stat st;
        if (fstat(fd, &st) != 0) return fail(errno);
        status_ = SaveResult::Saved;
        details_.error = 0;
        details_.cause.clear();
        details_.written = now(true);
        details_.written.device = st.st_dev;
        details_.written.inode = st.st_ino;
        details_.written.size = st.st_size;
        details_.written.modified = st.st_mtim;
        return true;
    }

    // Renames within the folder; without replace, never over a file that is there.
    bool renameWithin(const std::string& from, const std::string& to, bool replace) {
        const int dir = folder_.get();
        if (replace) return renameat(dir, from.c_str(), dir, to.c_str()) == 0;
        if (renameat2(dir, from.c_str(), dir, to.c_str(), RENAME_NOREPLACE) == 0) return true;
        if (errno != EINVAL && errno != ENOSYS) return false;
        struct stat st;
        if (fstatat(dir, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            errno = EEXIST;
            return false;
        }
        return renameat(dir, from.c_str(), dir, to.c_str()) == 0;
    }

    // The name in the folder still stands for the file opened, or still for nothing.
    bool targetUnchanged() const {
        struct stat st;
        if (fstatat(folder_.get(), base_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return !exists_ && errno == ENOENT;
        return exists_ && sameFile(st, target_);
    }

    // The new text in a temporary file that takes the target's owner, attributes and
    // permission bits and is then renamed over it.
    bool saveByRename() {
        Temporary temp;
        if (!makeTemporary(temp)) return cannotMakeTemporary();
        if (!mayReplaceExisting()) return false;
        existingAllowed_ = true;
        const bool replacing = exists_ && !created_;
        if (replacing &&
            !(giveOwner(temp.fd.get()) && copyAttributes(writable_.get(), temp.fd.get()))) {
            // A new file would lose them: the target is written in place instead.
            unlinkat(temp.folder, temp.name.c_str(), 0);
            temp.kept = true;
            return saveInPlace();
        }
        const mode_t mode = replacing ? target_.st_mode & 07777 : newFileMode();
        if (fchmod(temp.fd.get(), mode) != 0) return fail(errno);
        if (!writeText(temp.fd.get())) return false;
        if (fsync(temp.fd.get()) != 0) return fail(errno);
        if (!targetUnchanged()) return changedOnDisk();
        if (!renameWithin(temp.name, base_, exists_))
            return errno == EEXIST ? changedOnDisk() : fail(errno);
        temp.kept = true;
        syncFolder();
        return saved(temp.fd.get());
    }

    bool giveOwner(int fd) const {
        struct stat st;
        if (fstat(fd, &st) != 0) return false;
        if (st.st_uid == target_.st_uid && st.st_gid == target_.st_gid) return true;
        return fchown(fd, target_.st_uid, target_.st_gid) == 0;
    }

    std::string copyName() const { return base_ + std::string(kSaveCopySuffix); }

    // Into the target itself, after a whole copy of it under the visible name beside
    // it, made under a temporary name first so that the visible one is always whole.
    // A failed write is undone from the copy, which is then removed; a crash leaves
    // it, and the next open of the file names it.
    bool saveInPlace() {
        if (!readable_) return fail(EACCES);
        struct stat st;
        if (fstatat(folder_.get(), copyName().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            return failBecause(shownCopyName(name_, placeOf(name_), path_) + " already exists");
        if (errno != ENOENT) return fail(errno);
        Temporary temp;
        if (!makeTemporary(temp)) return cannotMakeTemporary();
        if (!mayReplaceExisting()) return false;
        if (!copyWhole(writable_.get(), temp.fd.get())) return fail(errno);
        if (!renameWithin(temp.name, copyName(), false)) return fail(errno);
        temp.name = copyName();
        syncFolder();
        // From here the copy is removed only once the target is whole again.
        bool ok;
        try {
            ok = writeOver(writable_.get());
        } catch (...) {
            temp.kept = !restoreFrom(temp.fd.get());
            throw;
        }
        if (ok) ok = saved(writable_.get());
        temp.kept = !ok && !restoreFrom(temp.fd.get());
        if (!temp.kept) {
            unlinkat(temp.folder, temp.name.c_str(), 0);
            temp.kept = true;
            syncFolder();
        }
        return ok;
    }

    bool restoreFrom(int copy) {
        const int error = errno;
        const bool restored = copyWhole(copy, writable_.get());
        errno = error;
        return restored;
    }

    // Into the target itself where no copy can lie beside it: the old text is held in
    // memory and written back when the write fails.
    bool saveInPlaceWithoutCopy() {
        std::string old;
        if (readable_ && !readWhole(old)) return fail(errno);
        if (writeOver(writable_.get())) return saved(writable_.get());
        if (readable_) {
            const SaveReport failure = details_;
            if (pwriteAll(old) && ftruncate(writable_.get(), off_t(old.size())) == 0)
                fsync(writable_.get());
            details_ = failure;
        }
        return false;
    }

    bool readWhole(std::string& bytes) {
        bytes.assign(std::size_t(target_.st_size), '\0');
        std::size_t have = 0;
        for (;;) {
            if (have == bytes.size()) bytes.resize(bytes.size() + (1 << 16));
            ssize_t n =
                pread(writable_.get(), bytes.data() + have, bytes.size() - have, off_t(have));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) break;
            have += std::size_t(n);
        }
        bytes.resize(have);
        return true;
    }

    bool pwriteAll(const std::string& bytes) {
        for (std::size_t done = 0; done < bytes.size();) {
            ssize_t n =
                pwrite(writable_.get(), bytes.data() + done, bytes.size() - done, off_t(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += std::size_t(n);
        }
        return true;
    }

    // The empty file that the save made at the end of a link to nothing, when the save
    // did not put the text there.
    void removeCreated() {
        struct stat st;
        if (folder_.isOpen() &&
            fstatat(folder_.get(), base_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFile(st, target_) && st.st_size == 0)
            unlinkat(folder_.get(), base_.c_str(), 0);
    }

    const std::string& name_;
    const ContentWriter& write_;
    const SaveOptions& options_;
    SaveReport* report_;
    SaveResult status_ = SaveResult::Failed;
    SaveReport details_;
    Fd opened_;         // the target as the kernel opened it under the name
    Fd writable_;       // the target opened for writing
    Fd folder_;         // the folder that holds the target
    Fd listing_;        // the same folder open for reading, where that is allowed
    std::string path_;  // the target's full path
    std::string base_;  // its last part
    struct stat target_ {};
    bool exists_ = false;
    bool created_ = false;
    bool readable_ = false;
    bool existingAllowed_ = false;  // the target was found to be one that may be replaced
};

}  // namespace

FileIdentity identityOf(int fd, const std::string& name) {
    FileIdentity id;
    id.name = name;
    id.place = placeOf(name);
    id.target = pathOfOpen(fd).value_or(fullPath(name));
    struct stat st;
    if (fstat(fd, &st) == 0) {
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
        id.size = st.st_size;
        id.modified = st.st_mtim;
    }
    return id;
}

void KnownFiles::note(const FileIdentity& file) {
    std::erase_if(files_,
                  [&](const FileIdentity& f) { return f.place == file.place || f.sameFile(file); });
    files_.push_back(file);
}

bool KnownFiles::changed(const FileIdentity& now) const {
    return std::any_of(files_.begin(), files_.end(), [&](const FileIdentity& f) {
        return (f.place == now.place || f.sameFile(now)) && !f.unchangedFrom(now);
    });
}

std::optional<std::string> interruptedSaveCopy(const FileIdentity& file) {
    if (!file.exists) return std::nullopt;
    const std::string copy = file.target + std::string(kSaveCopySuffix);
    struct stat st;
    if (lstat(copy.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return shownCopyName(file.name, file.place, file.target);
}

std::string temporaryPrefix(const std::string& targetBase, const std::string& host, pid_t pid) {
    return temporaryMark(targetBase, host) + std::to_string(pid) + ".";
}

std::string hostMark() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
    std::string host(name);
    if (host.size() > 64) host.resize(64);
    for (char& c : host)
        if (!isLetterOrDigit(c) && c != '.' && c != '-' && c != '_') c = '_';
    return host;
}

SaveResult saveFile(const std::string& name, const ContentWriter& write, const SaveOptions& options,
                    SaveReport* report) {
    return Saver(name, write, options, report).run();
}

}  // namespace quib::record
