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
#include <string_view>
#include <utility>
#include <vector>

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
    // The save is over a megabyte: one copy with room for the longest length change
    // is kept, and a run puts back only the bytes it patched.
    const std::string& good = GoodSave();
    constexpr size_t kMaxGrowth = 511;
    static std::string buffer = good + std::string(kMaxGrowth, '\0');
    size_t length = good.size();
    if (size >= 2) {
        const int16_t change = static_cast<int16_t>(data[0] | (data[1] << 8));
        if (change < 0)
            length -= std::min<size_t>(length, size_t(-change) * 16);
        else
            length += size_t(change % 512);
        data += 2;
        size -= 2;
    }
    std::vector<std::pair<size_t, size_t>> patched;
    size_t at = 0;
    while (at + 4 <= size && length > 0) {
        const size_t offset = (data[at] | (data[at + 1] << 8) | (data[at + 2] << 16)) % length;
        const size_t n = std::min<size_t>({data[at + 3], size - at - 4, length - offset});
        std::memcpy(buffer.data() + offset, data + at + 4, n);
        patched.emplace_back(offset, n);
        at += 4 + n;
    }
    const std::string_view bytes(buffer.data(), length);
    world_fuzz::TSource source("", "");
    // Staged into again each run, as a load screen may: emptying it is part of the test.
    static TStagedSave staged;
    const TLoadResult result = StageSave(bytes, source, true, staged);
    for (const auto& [offset, n] : patched) {
        const size_t kept = offset < good.size() ? std::min(n, good.size() - offset) : 0;
        std::memcpy(buffer.data() + offset, good.data() + offset, kept);
        std::memset(buffer.data() + offset + kept, 0, n - kept);
    }
    if (result.Status != TLoadStatus::Loaded) {
        if (result.Message.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    TWorld world;
    TMemoryStream history;
    CommitStagedSave(staged, world, &history);
    world_fuzz::Exercise(world, /*newWorld=*/false);
    return 0;
}
