#include "shell/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sx {

SmallFile readSmallFile(const std::string& path, std::size_t mostBytes) {
    SmallFile file;
    const auto failed = [&](const std::string& why) {
        file.outcome = SmallFile::Outcome::Failed;
        file.problem = path + why;
        file.text.clear();
        return file;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return file;
        return failed(std::string(" cannot be read: ") + std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return failed(" is not a regular file");
    }
    char buffer[4096];
    while (file.text.size() <= mostBytes) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return failed(std::string(" cannot be read: ") + std::strerror(error));
        }
        file.text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    file.longer = file.text.size() > mostBytes;
    if (file.longer) file.text.resize(mostBytes);
    file.outcome = SmallFile::Outcome::Read;
    return file;
}

}  // namespace sx
