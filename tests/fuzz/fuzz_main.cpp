// libFuzzer entry points: one binary per target, chosen by SX_FUZZ_TARGET at compile time.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sx::fuzz::enterScratchDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sx::fuzz::SX_FUZZ_TARGET(data, size);
    return 0;
}
