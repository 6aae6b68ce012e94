// AreaInfo.dat, the binary area image. The input is laid over the tiny world's
// image from the record its first byte picks (so that the neighbour fields are
// reached), or, when bit 3 of that byte is set, tried whole, which tests the size
// check. One load a run: each costs a world's tables.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/world_fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || (data[0] & 8) != 0) return world_fuzz::Run(kAreaInfoFile, data, size);
    // The image is over 300 kB: one copy is kept, and only the bytes a run laid
    // over it are put back afterwards.
    const std::string& plain = world_fuzz::AreaInfo();
    static std::string image = plain;
    // Bit 2 of the first byte starts the overlay at the neighbour fields.
    const size_t start = (data[0] % 4) * sizeof(TAreaRec) +
                         ((data[0] & 4) != 0 ? offsetof(TAreaRec, NeighbourCount) : 0);
    const size_t n = std::min(size - 1, image.size() - start);
    std::memcpy(image.data() + start, data + 1, n);
    world_fuzz::Run(kAreaInfoFile, reinterpret_cast<const uint8_t*>(image.data()), image.size());
    std::memcpy(image.data() + start, plain.data() + start, n);
    return 0;
}
