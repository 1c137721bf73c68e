#include "shell/drawing_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include "shell/install_paths.h"

namespace sx {

namespace {


struct Loaded {
    const draw::Api* api = nullptr;
    std::string error;
};

Loaded load() {
    Loaded loaded;
    const std::string home = programDirectory();
    if (home.empty()) {
        loaded.error = "the program's folder is unknown";
        return loaded;
    }
    const char* const kName = "libsxdraw.so";
    for (const std::string& path : {home + "/" + kName, home + "/../" + kName, home + "/../lib/starcodexarium/" + kName}) {
        if (::access(path.c_str(), R_OK) != 0) continue;
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            const char* why = ::dlerror();
            loaded.error = why != nullptr ? why : "the drawing module cannot be loaded";
            return loaded;
        }
        using Entry = const draw::Api* (*)();
        const auto entry = reinterpret_cast<Entry>(::dlsym(module, "sxDrawingApi"));
        if (entry == nullptr) {
            loaded.error = path + " is not the drawing module";
            return loaded;
        }
        loaded.api = entry();
        return loaded;
    }
    loaded.error = std::string("the drawing module ") + kName + " is not beside the program nor in its library folder";
    return loaded;
}

}  // namespace

const draw::Api* drawingApi(std::string& error) {
    // The module is loaded once for the run, as the dynamic loader keeps it: the one piece
    // of process state that is not in the almanac's own objects.
    static const Loaded loaded = load();
    error = loaded.error;
    return loaded.api;
}

}  // namespace sx
