#pragma once

#include <string>

namespace sx {

// The outcome of an operation on a file: success, or the reason of its failure in the
// operating system's words. File operations report so; the astrometry reports by status
// numbers with a message line, and the computations by the rows they return.
struct FileResult {
    bool ok = true;
    std::string reason;
};

}  // namespace sx
