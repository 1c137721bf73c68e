#include "shell/whole_file.h"

#include "terminal/write_all.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sx {

namespace {

FileResult failure(int error) { return FileResult{false, std::strerror(error)}; }
FileResult failure(const char* reason) { return FileResult{false, reason}; }

// ---- The new files not yet in place, removed when a signal ends the program ----
// A signal handler can reach nothing but process-wide state, so the names of the new
// files being written are kept here, in fixed storage that the handler reads without
// allocating; this is the program's one table of that kind.
constexpr int kMostPartialFiles = 16;
struct PartialSlot {
    std::atomic<bool> used{false};
    char path[PATH_MAX] = {};
};
PartialSlot partialFiles[kMostPartialFiles];
constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previousActions[3];
std::atomic<bool> handlersInstalled{false};

extern "C" void onSignalRemovePartialFiles(int signalNumber) {
    const int savedErrno = errno;
    for (PartialSlot& slot : partialFiles)
        if (slot.used.load()) ::unlink(slot.path);
    // Then whatever the signal did before (the terminal given back, the default end),
    // once this handler returns.
    for (int k = 0; k < 3; ++k)
        if (kCleanedSignals[k] == signalNumber) ::sigaction(signalNumber, &previousActions[k], nullptr);
    ::raise(signalNumber);
    errno = savedErrno;
}

void installCleanupHandlers() {
    if (handlersInstalled.exchange(true)) return;
    struct sigaction action{};
    sigemptyset(&action.sa_mask);
    action.sa_handler = onSignalRemovePartialFiles;
    for (int k = 0; k < 3; ++k) {
        // A signal the program was started with ignored (a background job) stays ignored.
        if (::sigaction(kCleanedSignals[k], nullptr, &previousActions[k]) != 0) continue;
        if (previousActions[k].sa_handler == SIG_IGN) continue;
        ::sigaction(kCleanedSignals[k], &action, nullptr);
    }
}

// The slot that holds `path`, or -1 when every slot is taken (the file is then only
// removed by the normal paths).
int rememberPartialFile(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    installCleanupHandlers();
    for (int k = 0; k < kMostPartialFiles; ++k) {
        PartialSlot& slot = partialFiles[k];
        if (slot.used.load()) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.used.store(true);
        return k;
    }
    return -1;
}

void forgetPartialFile(int slot) {
    if (slot >= 0 && slot < kMostPartialFiles) partialFiles[slot].used.store(false);
}

// The descriptor a name of the process's own open files stands for (/dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N), or -1. Such a name is written through the
// descriptor already open: opening it anew would replace, or write over from its start,
// the file that standard output appends to.
int descriptorNamed(const std::string& path) {
    if (path == "/dev/stdout") return STDOUT_FILENO;
    if (path == "/dev/stderr") return STDERR_FILENO;
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        const std::size_t n = std::strlen(prefix);
        if (path.compare(0, n, prefix) != 0 || path.size() == n || path.size() > n + 6) continue;
        int fd = 0;
        for (std::size_t k = n; k < path.size(); ++k) {
            if (path[k] < '0' || path[k] > '9') return -1;
            fd = fd * 10 + (path[k] - '0');
        }
        return fd;
    }
    return -1;
}

// The folder of a path, for the new file beside it.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

WholeFile::~WholeFile() { abandon(); }

FileResult WholeFile::open(const std::string& path) {
    abandon();
    path_ = target_ = path;
    failed_ = {};
    if (path.empty() || path.find('\0') != std::string::npos) return failed_ = failure("not a file name");
    if (const int named = descriptorNamed(path); named >= 0) {
        fd_ = ::fcntl(named, F_DUPFD_CLOEXEC, 0);
        if (fd_ < 0) return failed_ = failure(errno == EBADF ? "no such open file" : std::strerror(errno));
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags >= 0 && (flags & O_ACCMODE) == O_RDONLY) {
            ::close(fd_);
            fd_ = -1;
            return failed_ = failure("open for reading only");
        }
        return {};
    }
    struct stat link{};
    bool exists = ::lstat(path.c_str(), &link) == 0;
    if (!exists && errno != ENOENT) return failed_ = failure(errno);
    struct stat info = link;
    if (exists && S_ISLNK(link.st_mode)) {
        if (::stat(path.c_str(), &info) != 0) {
            if (errno == ENOENT) return failed_ = failure("a symbolic link to nothing: not followed");
            return failed_ = failure(errno);
        }
        if (S_ISREG(info.st_mode)) {
            // The link stays; its target is the file replaced.
            char resolved[PATH_MAX];
            if (::realpath(path.c_str(), resolved) == nullptr) return failed_ = failure(errno);
            target_ = resolved;
        }
    }
    if (exists && S_ISDIR(info.st_mode)) return failed_ = failure("a folder: not replaced");
    if (exists && !S_ISREG(info.st_mode)) {
        // A device, a FIFO or a socket: written through, never replaced. A FIFO without a
        // reader would hold the program for ever: it is refused at once instead.
        fd_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (fd_ < 0) {
            if (errno == ENXIO) return failed_ = failure(S_ISFIFO(info.st_mode) ? "a FIFO with no reader" : "no such device");
            return failed_ = failure(errno);
        }
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
        return {};
    }
    if (exists) {
        // A file the user could not write is not the user's to replace, though its folder
        // would let it be.
        if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) return failed_ = failure(errno);
        // Other names share the file: written in place, so that they see the new content
        // (a rename would leave them the old one). Another user's file is written in place
        // too, as the shell's > writes it: a new file put in its place would be the
        // writer's, its owner lost.
        if (info.st_nlink > 1 || info.st_uid != ::geteuid()) return openInPlace();
    }
    // A new file beside the target, created exclusively and never through a link. A long
    // name is shortened in the new file's name, which must stay within the 255 bytes a
    // folder entry may have.
    std::string base = target_.substr(target_.rfind('/') == std::string::npos ? 0 : target_.rfind('/') + 1);
    if (base.size() > kMostTemporaryBaseBytes) base.resize(kMostTemporaryBaseBytes);
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = folderOf(target_) + "/." + base + ".partial-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        const int error = errno;
        temporary_.clear();
        // One's own file in a folder one may not write: the shell would write it in place.
        if (exists && (error == EACCES || error == EPERM)) return openInPlace();
        return failed_ = failure(error);
    }
    partialSlot_ = rememberPartialFile(temporary_);
    // The replaced file keeps its permissions, and its group where the writer may give it.
    if (exists) {
        ::fchmod(fd_, info.st_mode & 07777);
        if (info.st_gid != ::getegid() && ::fchown(fd_, static_cast<uid_t>(-1), info.st_gid) == 0)
            ::fchmod(fd_, info.st_mode & 07777);
    }
    return {};
}

FileResult WholeFile::openInPlace() {
    fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) return failed_ = failure(errno);
    return {};
}

FileResult WholeFile::write(std::string_view content) {
    if (!failed_.ok) return failed_;
    if (fd_ < 0) return failed_ = failure("not open");
    const int error = writeAll(fd_, content).error;
    if (error != 0) failed_ = failure(error);
    return failed_;
}

FileResult WholeFile::commit() {
    const FileResult finished = finish();
    return finished.ok ? publish() : finished;
}

FileResult WholeFile::finish() {
    if (!failed_.ok) {
        abandon();
        return failed_;
    }
    if (fd_ < 0) return failed_ = failure("not open");
    int error = 0;
    if (!temporary_.empty() && ::fsync(fd_) != 0 && errno != EINVAL) error = errno;
    if (::close(fd_) != 0 && error == 0 && errno != EINTR) error = errno;
    fd_ = -1;
    if (error != 0) {
        abandon();
        return failed_ = failure(error);
    }
    return {};
}

FileResult WholeFile::publish() {
    if (!failed_.ok) return failed_;
    if (!temporary_.empty() && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        abandon();
        return failed_ = failure(error);
    }
    forgetPartialFile(partialSlot_);
    partialSlot_ = -1;
    temporary_.clear();
    return {};
}

void WholeFile::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    forgetPartialFile(partialSlot_);
    partialSlot_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

FileResult writeWholeFile(const std::string& path, std::string_view content) {
    WholeFile file;
    FileResult result = file.open(path);
    if (result.ok) result = file.write(content);
    if (result.ok) result = file.commit();
    return result;
}

FileResult commitTogether(std::vector<WholeFile*> files) {
    // Every file complete and on disk before any takes its path's place.
    for (WholeFile* f : files) {
        const FileResult r = f->finish();
        if (!r.ok) {
            for (WholeFile* g : files) g->abandon();
            return FileResult{false, f->path() + ": " + r.reason};
        }
    }
    // Then each in its place, the file it replaces kept under a second name until all are,
    // so that a failure half way (the path taken by a folder meanwhile) puts the earlier
    // ones back.
    std::vector<std::string> kept(files.size());
    std::vector<bool> isNew(files.size(), false);
    auto forgetKept = [&] {
        for (const std::string& k : kept)
            if (!k.empty()) ::unlink(k.c_str());
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& target = files[i]->target();
        if (!files[i]->replacesByRename()) continue;
        const std::string keep = folderOf(target) + "/.sx-kept-" + std::to_string(::getpid()) + "-" + std::to_string(i);
        ::unlink(keep.c_str());
        if (::link(target.c_str(), keep.c_str()) == 0) kept[i] = keep;
        else isNew[i] = errno == ENOENT;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        const FileResult r = files[i]->publish();
        if (!r.ok) {
            for (WholeFile* g : files) g->abandon();
            for (std::size_t j = 0; j < i; ++j) {
                if (!kept[j].empty() && std::rename(kept[j].c_str(), files[j]->target().c_str()) == 0) kept[j].clear();
                if (isNew[j]) ::unlink(files[j]->target().c_str());
            }
            forgetKept();
            return FileResult{false, files[i]->path() + ": " + r.reason};
        }
    }
    forgetKept();
    return {};
}

}  // namespace sx
