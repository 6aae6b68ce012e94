#pragma once
// A digest of what a game leaves behind: the world tables, the units' saved blocks and
// the script variables (but #1010, which changes every frame). Two games that played
// the same give the same digest.

#include <cstddef>
#include <cstdint>

#include "script/script_vars.h"
#include "world/objects.h"
#include "world/tables.h"

inline uint64_t WorldDigest(const TWorld& world) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto mix = [&h](const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    mix(AreaTable.data(), sizeof(TAreaRec) * AreaCount);
    mix(CampTable.data(), sizeof(TCampRec) * CampCount);
    mix(ArmsTable.data(), sizeof(TArmsRec) * ArmsCount);
    for (const TButai* unit : world.AllButai) mix(&unit->Saved(), sizeof(TButaiRec));
    for (int i = 0; i < kScriptVarCount; ++i) {
        if (i != 1010) mix(&ScriptVars[i], sizeof(int32_t));
    }
    return h;
}
