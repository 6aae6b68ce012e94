#include "frontend/save_digest.h"

#include <cstdint>
#include <string>

#include "media/resource_error.h"
#include "script/script_file_name.h"
#include "world/data_files.h"

namespace {

constexpr const char* kMainScript = "mainscr.txt";

// Each file enters as its name, its size and its contents, so that bytes moving
// from one file into the next still change the digest.
void AddHeading(TContentHash& hash, std::string_view name, uint64_t size) {
    hash.Update(name);
    hash.Update(std::string_view("\0", 1));
    hash.Update(std::string_view(reinterpret_cast<const char*>(&size), sizeof size));
}

}  // namespace

std::optional<std::vector<std::string>> TDigestingSource::ReadTextLines(std::string_view name) {
    std::optional<std::vector<std::string>> lines = inner_.ReadTextLines(name);
    if (!lines) {
        hash_.Update(name);
        hash_.Update(std::string_view("\0missing", 8));
        return lines;
    }
    AddHeading(hash_, name, lines->size());
    for (const std::string& line : *lines) {
        hash_.Update(line);
        hash_.Update("\n");
    }
    return lines;
}

std::optional<std::string> TDigestingSource::ReadBytes(std::string_view name) {
    std::optional<std::string> bytes = inner_.ReadBytes(name);
    if (!bytes) {
        hash_.Update(name);
        hash_.Update(std::string_view("\0missing", 8));
        return bytes;
    }
    AddHeading(hash_, name, bytes->size());
    hash_.Update(*bytes);
    return bytes;
}

TScenarioDigest TDigestingSource::Finish(const TGameStateRec& state) {
    auto add = [this](std::string_view name) {
        try {
            (void)ReadTextLines(name);
        } catch (const TResourceError&) {
            hash_.Update(name);
            hash_.Update(std::string_view("\0unreadable", 11));
        }
    };
    add(kMainScript);
    for (int i = 0; i < kAddedScriptSlots; ++i) {
        const std::string_view name = state.AddedScripts[i].View();
        if (name.empty()) continue;
        // A name from the file is read only when it names a file of the text folder.
        if (IsAllowedScriptFileName(name))
            add(name);
        else
            hash_.Update(std::string_view("\0refused", 8));
    }
    const std::array<uint8_t, 16> hash = hash_.Finish();
    TScenarioDigest digest{};
    std::copy(hash.begin(), hash.end(), digest.begin());
    return digest;
}

TScenarioDigest ScenarioDigest(TWorldFileSource& source, const TGameStateRec& state) {
    TDigestingSource digesting(source);
    // The order and the kind of every read are the world loader's.
    try {
        (void)digesting.ReadBytes(kAreaInfoFile);
        for (const char* name :
             {kAreaDataFile, kCampDataFile, kInstDataFile, kArmsDataFile, kButaiDataFile})
            (void)digesting.ReadTextLines(name);
    } catch (const TResourceError&) {
        // An unreadable data file: no world loads from it, whatever the digest.
    }
    return digesting.Finish(state);
}
