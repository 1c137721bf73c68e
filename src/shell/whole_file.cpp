#include "shell/whole_file.h"

#include "terminal/write_all.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sx {

namespace {

FileResult failure(int error) { return FileResult{false, std::strerror(error)}; }
FileResult failure(const char* reason) { return FileResult{false, reason}; }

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
        if (info.st_nlink > 1) {
            // Other names share the file: written in place, so that they see the new
            // content (a rename would leave them the old one).
            fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
            if (fd_ < 0) return failed_ = failure(errno);
            return {};
        }
    }
    // A new file beside the target, created exclusively and never through a link.
    const std::string base = target_.substr(target_.rfind('/') == std::string::npos ? 0 : target_.rfind('/') + 1);
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = folderOf(target_) + "/." + base + ".partial-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        const int error = errno;
        temporary_.clear();
        return failed_ = failure(error);
    }
    // The replaced file keeps its permissions.
    if (exists) ::fchmod(fd_, info.st_mode & 07777);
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
    temporary_.clear();
    return {};
}

void WholeFile::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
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
    for (WholeFile* f : files) {
        const FileResult r = f->publish();
        if (!r.ok) {
            for (WholeFile* g : files) g->abandon();
            return FileResult{false, f->path() + ": " + r.reason};
        }
    }
    return {};
}

}  // namespace sx
