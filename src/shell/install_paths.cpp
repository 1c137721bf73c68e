#include "shell/install_paths.h"

#include <sys/stat.h>
#include <unistd.h>

namespace sx {

namespace {

// The folder of the running program's file.
std::string programDirectory() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    std::string path(buffer, static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

}  // namespace

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string findShippedFile(const std::string& folder, const std::string& name) {
    const std::string home = programDirectory();
    if (home.empty()) return {};
    for (const std::string& candidate :
         {home + "/" + folder + "/" + name, home + "/../share/starcodexarium/" + folder + "/" + name}) {
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

}  // namespace sx
