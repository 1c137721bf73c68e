#pragma once

#include <string>

#include "draw/drawing.h"

namespace sx {

// drawingApi — the drawing module (libsxdraw.so), loaded the first time something is
// drawn: beside the program, in the folder above it (a build tree's tests), or in the
// installed library folder (PROGRAM/../lib/starcodexarium). Null, with the reason in
// `error`, when it cannot be loaded.
const draw::Api* drawingApi(std::string& error);

}  // namespace sx
