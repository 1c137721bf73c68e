#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/file_result.h"

namespace sx {

// A file written whole or not at all. A path that does not exist yet, or a regular file
// the user may write, gets its content in a new file beside it (created exclusively,
// never through a link), which replaces the path in one step when the content is
// complete, with the old file's permissions: a failure (a full disk, a folder that cannot
// be written) never leaves half a file, nor touches a file that was there before. What
// is not a regular file is never replaced: a device, a FIFO (which must have a reader)
// or a socket is written through; a symbolic link to a regular file has its target
// replaced as above and stays a link; a regular file with other names (hard links) is
// written in place, so that every name sees the new content, and so is another user's
// file, which keeps its owner as under the shell's >. A name of an open descriptor of the
// program (/dev/stdout, /dev/fd/N) is written through that descriptor. A folder, a link
// to nothing, and a file the user could not write are refused. The new file beside the
// path is removed when SIGINT, SIGTERM or SIGHUP ends the program.
class WholeFile {
public:
    WholeFile() = default;
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;
    ~WholeFile();

    // open — prepares the writing of `path`; its failure names the reason.
    FileResult open(const std::string& path);
    // write — appends; the first failure is kept and returned by every later call.
    FileResult write(std::string_view content);
    // commit — the content complete: the new file takes the path's place (finish, then
    // publish).
    FileResult commit();
    // finish — the content on disk and the file closed; publish — then in its place.
    FileResult finish();
    FileResult publish();
    // abandon — the new file removed, the path as it was.
    void abandon();
    const std::string& path() const { return path_; }
    // Where the content goes, and whether it gets there by a rename of a new file.
    const std::string& target() const { return target_; }
    bool replacesByRename() const { return !temporary_.empty(); }

private:
    // The folder entry's 255 bytes, less the new file's dot, suffix, process and attempt.
    static constexpr std::size_t kMostTemporaryBaseBytes = 200;
    FileResult openInPlace();

    std::string path_;       // as given
    std::string target_;     // where the content goes in the end
    std::string temporary_;  // the new file beside it, when there is one
    int fd_ = -1;
    int partialSlot_ = -1;  // where a signal handler finds the new file's name
    FileResult failed_;
};

// writeWholeFile — `content` as the file `path`, whole or not at all (WholeFile).
FileResult writeWholeFile(const std::string& path, std::string_view content);

// commitTogether — files that belong together (a table and its companions) committed
// only when every one of them is complete: on any failure none replaces its path. The
// failure names the file.
FileResult commitTogether(std::vector<WholeFile*> files);

}  // namespace sx
