/*
 * Holds the program-wide game record and the operations that claim, clear and reset parts of it.
 */
#include "script/game_state.h"

#include <algorithm>

#include "script/script_vars.h"

TGameStateRec GameStateRec{};

void TShortString16::Assign(std::string_view name) {
    const size_t n = std::min(name.size(), sizeof(Text));
    // Clears the whole field first, so no tail of a longer earlier name reaches the save file.
    std::fill(std::begin(Text), std::end(Text), '\0');
    name.copy(Text, n);
    Length = static_cast<uint8_t>(n);
}

namespace {

bool SameFileName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z; other bytes must match exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

bool ClaimAddedScriptSlot(TGameStateRec& state, std::string_view name) {
    if (name.empty() || name.size() > kAddedScriptNameBytes) return false;
    // All eight slots are searched before one is filled, since a free slot may precede a match.
    for (int i = 0; i < kAddedScriptSlots; ++i)
        if (SameFileName(state.AddedScripts[i].View(), name)) return false;
    for (int i = 0; i < kAddedScriptSlots; ++i) {
        if (state.AddedScripts[i].Empty()) {
            state.AddedScripts[i].Assign(name);
            return true;
        }
    }
    return false;
}

void ClearAddedScripts(TGameStateRec& state) {
    for (int i = 0; i < kAddedScriptSlots; ++i) state.AddedScripts[i] = TShortString16{};
}

void ResetScriptStateForNewGame(int32_t hard_mode) {
    // The fill must come first: the variables set below lie within its range. AddedScripts is left
    // alone here.
    std::fill(ScriptVars.begin(), ScriptVars.begin() + 1280, 0);
    ScriptVars[1004] = 194201;
    ScriptVars[1009] = 0;
    ScriptVars[1029] = hard_mode;
    GameStateRec.ProgramCounter = 0;
    GameStateRec.ListCursor = 0;
    GameStateRec.NextButaiId = 0;
    GameStateRec.GosubReturn = 0;
}
