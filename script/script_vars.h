#pragma once
// The 4097 script variables (#0 … #4096): shared by the scripts, the scene mode and
// the strategy engine, which keeps its game state at fixed indexes. Saved whole
// with the game.

#include <array>
#include <cstdint>

constexpr int kScriptVarCount = 4097;
using TScriptVars = std::array<int32_t, kScriptVarCount>;
static_assert(sizeof(TScriptVars) == kScriptVarCount * 4, "saved as a plain block");

extern TScriptVars ScriptVars;
