// Loading a save file. The input is a list of patches to a sound save of the tiny
// world, so that most of the file stays valid and the checks deep inside are
// reached: a length change (two bytes, signed, applied at the end), then patches of
// offset (three bytes), length and bytes. A file the loader accepts is loaded and
// the world played with; one it refuses must leave the world as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/load_game.h"
#include "frontend/save_game.h"
#include "fuzz/world_fuzz_world.h"
#include "media/memory_stream.h"
#include "script/script_vars.h"
#include "world/tables.h"

namespace {

// The save of the tiny world in its Prepare phase.
const std::string& GoodSave() {
    static const std::string bytes = [] {
        SetErrorLogFile("");
        world_fuzz::TSource source("", "");
        static TWorld world;
        if (StartNewWorld(world, source)) std::abort();
        ScriptVars[1000] = 3;
        ScriptVars[1002] = 1;
        ScriptVars[1001] = 2;
        TSavedGameParts parts;
        parts.World = &world;
        parts.Files = &source;
        auto image = NewSaveImage();
        if (CaptureSaveImage(parts, *image, [] { return std::string("2026/01/01 00:00:00"); }))
            std::abort();
        image->History.assign(2 * kSaveHistoryRecordSize, 0);
        return SerializeSaveImage(*image);
    }();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes = GoodSave();
    if (size >= 2) {
        const int16_t change = static_cast<int16_t>(data[0] | (data[1] << 8));
        if (change < 0)
            bytes.resize(bytes.size() - std::min<size_t>(bytes.size(), size_t(-change) * 16));
        else
            bytes.append(size_t(change % 512), '\0');
        data += 2;
        size -= 2;
    }
    size_t at = 0;
    while (at + 4 <= size && !bytes.empty()) {
        const size_t offset =
            (data[at] | (data[at + 1] << 8) | (data[at + 2] << 16)) % bytes.size();
        const size_t length =
            std::min<size_t>({data[at + 3], size - at - 4, bytes.size() - offset});
        std::memcpy(bytes.data() + offset, data + at + 4, length);
        at += 4 + length;
    }
    world_fuzz::TSource source("", "");
    TStagedSave staged;
    const TLoadResult result = StageSave(bytes, source, true, staged);
    if (result.Status != TLoadStatus::Loaded) {
        if (result.Message.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    TWorld world;
    TMemoryStream history;
    CommitStagedSave(staged, world, &history);
    world_fuzz::Exercise(world, /*everyUnitPlaced=*/false);
    return 0;
}
