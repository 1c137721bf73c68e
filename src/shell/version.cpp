#include "shell/version.h"

namespace sx {

std::string programVersion() { return STARCODEXARIUM_VERSION; }

}  // namespace sx
