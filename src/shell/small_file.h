#pragma once

#include <cstddef>
#include <string>

namespace sx {

// A small file of the user's (settings, kept sights) read whole at start-up.
struct SmallFile {
    enum class Outcome { Missing, Failed, Read };
    Outcome outcome = Outcome::Missing;
    std::string text;     // at most the bytes asked for
    bool longer = false;  // the file holds more than that
    std::string problem;  // why it could not be read: "<path> is not a regular file"
};

// readSmallFile — the first `mostBytes` of the file `path`. The open does not block, so a
// name that is a pipe cannot hang the program; what is not a regular file is not read.
SmallFile readSmallFile(const std::string& path, std::size_t mostBytes);

}  // namespace sx
