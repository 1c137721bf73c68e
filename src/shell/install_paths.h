#pragma once

#include <string>

namespace sx {

// isRegularFile — whether `path` names an existing regular file.
bool isRegularFile(const std::string& path);

// findShippedFile — a data file that comes with the program: `folder/name` beside the
// program (a build tree), then in the installed data folder
// (PROGRAM/../share/starcodexarium/folder/name). Empty when neither exists.
std::string findShippedFile(const std::string& folder, const std::string& name);

}  // namespace sx
