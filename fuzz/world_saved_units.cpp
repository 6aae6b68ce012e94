// Saved unit blocks (720 bytes each) restored onto the tiny world: blocks the
// world cannot hold are refused before anything changes; accepted ones leave a
// world that is safe to play on.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/world_fuzz_world.h"
#include "world/world_restore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        SetErrorLogFile("");
        SetErrorsToStandardError(false);
        return true;
    }();
    (void)ready;
    // The tiny world is read once; each run sets a fresh world up from it.
    TWorld world;
    CommitWorldTables(world_fuzz::TinyWorldData());
    SetUpNewWorld(world, world_fuzz::TinyWorldData());
    // The input is a list of patches to the blocks of the tiny world's own units,
    // so that most fields stay meaningful: block (a new copy of the first block
    // when it is one past the end), offset (two bytes), length, then the bytes.
    std::vector<TButaiRec> blocks;
    for (const TButai* unit : world.AllButai) blocks.push_back(unit->Saved());
    size_t at = 0;
    while (at + 4 <= size && blocks.size() < 64) {
        size_t index = data[at] % (blocks.size() + 1);
        if (index == blocks.size()) blocks.push_back(blocks.front());
        const size_t offset = (data[at + 1] | (data[at + 2] << 8)) % sizeof(TButaiRec);
        const size_t length =
            std::min<size_t>({data[at + 3], size - at - 4, sizeof(TButaiRec) - offset});
        std::memcpy(reinterpret_cast<uint8_t*>(&blocks[index]) + offset, data + at + 4, length);
        at += 4 + length;
    }
    if (CheckSavedUnits(blocks)) return 0;
    RemoveAllUnits(world);
    RelinkWorld(world);
    RestoreUnits(world, blocks);
    world_fuzz::Exercise(world, /*newWorld=*/false);
    return 0;
}
