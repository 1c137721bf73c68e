/*
 * Finds data files that ship with the program by building candidate paths from the folder of the
 * running executable, as read from /proc/self/exe, and testing them in order. findShippedFile
 * returns the first candidate that is a regular file, and shippedFileProblem walks the same
 * candidates to explain a miss. Both rely on programDirectory, so when the program's folder is
 * unknown there are no candidates and nothing is found.
 */
#include "shell/install_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace sx {

std::string programDirectory() {
    char buffer[4096];
    // readlink adds no terminating NUL, so the string is built from the returned length; a failure
    // or an empty result gives an empty folder.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    std::string path(buffer, static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    // Everything before the last slash: "/opt/sx/bin/sx" gives "/opt/sx/bin".
    return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

namespace {

// The places a shipped file is looked for, in order.
std::vector<std::string> shippedPlaces(const std::string& folder, const std::string& name) {
    const std::string home = programDirectory();
    if (home.empty()) return {};
    return {home + "/" + folder + "/" + name, home + "/../share/starcodexarium/" + folder + "/" + name};
}

}  // namespace

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string findShippedFile(const std::string& folder, const std::string& name) {
    for (const std::string& candidate : shippedPlaces(folder, name))
        if (isRegularFile(candidate)) return candidate;
    return {};
}

std::string shippedFileProblem(const std::string& folder, const std::string& name) {
    for (const std::string& candidate : shippedPlaces(folder, name)) {
        struct stat link {};
        // Places where nothing stands are skipped; lstat looks at a link itself, so a dangling
        // link still gets past here.
        if (::lstat(candidate.c_str(), &link) != 0) continue;
        struct stat info {};
        // lstat succeeded but stat, which follows links, failed: the path is a link whose target
        // is missing.
        if (::stat(candidate.c_str(), &info) != 0) return candidate + " is a symbolic link to nothing";
        const char* what = S_ISDIR(info.st_mode)    ? "a folder"
                           : S_ISFIFO(info.st_mode) ? "a FIFO"
                           : S_ISCHR(info.st_mode)  ? "a character device"
                           : S_ISBLK(info.st_mode)  ? "a block device"
                           : S_ISSOCK(info.st_mode) ? "a socket"
                                                    : nullptr;
        // A regular file, or any type not listed, leaves `what` null and the loop goes on to the
        // next place.
        if (what != nullptr)
            return candidate + (S_ISLNK(link.st_mode) ? " is a symbolic link to " : " is ") + what + ", not an editions file";
    }
    return folder + "/" + name + " not found beside the program or in its data folder";
}

}  // namespace sx
