// The world loader with its AreaData.csv replaced by any bytes: it refuses what it cannot
// use, and a world it accepts is safe to play on.
#include <cstddef>
#include <cstdint>

#include "fuzz/world_fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return world_fuzz::Run(kAreaDataFile, data, size);
}
