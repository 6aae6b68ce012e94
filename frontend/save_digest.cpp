#include "frontend/save_digest.h"

#include <cstdint>
#include <string>

#include "media/resource_error.h"
#include "media/sha256.h"
#include "script/script_file_name.h"
#include "world/data_files.h"
#include "world/world_loader.h"

namespace {

constexpr const char* kMainScript = "mainscr.txt";

// Each file enters as its name, its size and its bytes, so that a file moving its
// bytes into the next one still changes the digest; a missing file enters as such.
void AddFile(TSha256& hash, TWorldFileSource& source, std::string_view name) {
    hash.Update(name);
    std::optional<std::string> bytes;
    try {
        bytes = source.ReadBytes(name);
    } catch (const TResourceError&) {
        bytes.reset();
    }
    if (!bytes) {
        hash.Update(std::string_view("\0missing", 8));
        return;
    }
    const uint64_t size = bytes->size();
    hash.Update(std::string_view("\0", 1));
    hash.Update(std::string_view(reinterpret_cast<const char*>(&size), sizeof size));
    hash.Update(*bytes);
}

}  // namespace

TScenarioDigest ScenarioDigest(TWorldFileSource& source, const TGameStateRec& state) {
    TSha256 hash;
    for (const char* name : {kAreaInfoFile, kAreaDataFile, kCampDataFile, kInstDataFile,
                             kArmsDataFile, kButaiDataFile, kMainScript})
        AddFile(hash, source, name);
    for (int i = 0; i < kAddedScriptSlots; ++i) {
        const std::string_view name = state.AddedScripts[i].View();
        if (name.empty()) continue;
        // A name from the file is read only when it names a file of the text folder.
        if (IsAllowedScriptFileName(name))
            AddFile(hash, source, name);
        else
            hash.Update(std::string_view("\0refused", 8));
    }
    return hash.Finish();
}
