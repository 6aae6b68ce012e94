// AreaInfo.dat, the binary area image. The input is laid over the tiny world's
// image from the record its first byte picks (so that the neighbour fields are
// reached), and is also tried whole, which tests the size check.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/world_fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    world_fuzz::Run(kAreaInfoFile, data, size);
    if (size == 0) return 0;
    std::string image = world_fuzz::AreaInfo();
    // Bit 2 of the first byte starts the overlay at the neighbour fields.
    const size_t start = (data[0] % 4) * sizeof(TAreaRec) +
                         ((data[0] & 4) != 0 ? offsetof(TAreaRec, NeighbourCount) : 0);
    const size_t n = std::min(size - 1, image.size() - start);
    std::memcpy(image.data() + start, data + 1, n);
    return world_fuzz::Run(kAreaInfoFile, reinterpret_cast<const uint8_t*>(image.data()),
                           image.size());
}
