#pragma once

#include <string>

namespace sx {

// The version shown in the title box and by --version of both programs.
std::string programVersion();

}  // namespace sx
