#pragma once
// The world commands of the scenario scripts. Each takes the fields of its script
// line (field 0 the command name, field k the argument Ak), acts on the world at
// once and, when a name matches nothing or the request does not fit the world,
// writes an "Err:" line and changes nothing.
//
// The scene mode registers them on its interpreter: for every entry of
// WorldCommands(), a handler that calls Run with the strategy mode's context and
// finishes the operation.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "script/script_line.h"
#include "world/objects.h"

struct TWorldCommandContext {
    TWorld* World = nullptr;
    // Minimum Range of the arms CREATEBUTAICAT picks; -1 = no limit. Set by
    // CREATEBUTAIMAXRANGE, reset by the Info phase.
    int32_t CatRangeLimit = -1;
    // Movement orders and the theatre closure belong to the movement rules; the
    // strategy mode installs them. Without ReserveMove the ordering commands only log
    // an error; without IsClosedTo no area counts as closed.
    std::function<void(TButai& unit, int area, int slot, int kind)> ReserveMove;
    std::function<bool(const TArea& area, const TCamp& camp)> IsClosedTo;
    // The operands of the script language ("#n+3", "0-500", "@A012.Pwr"); the scene
    // installs its interpreter's. Unset: a plain integer or "#n".
    std::function<int32_t(std::string_view text)> Operand;
    // The attackers of the battle being set up, which BANNED calls off (unset or
    // empty outside a battle).
    TButaiList* BattleAttackers = nullptr;
    // Redraws the map's area colours (unset: nothing to redraw).
    std::function<void()> RedrawMap;
};

struct TWorldCommand {
    std::string_view Name;
    void (*Run)(TWorldCommandContext& context, const TScriptLine& line);
};

// Every world command, in the order the scene mode registers them.
const std::vector<TWorldCommand>& WorldCommands();
// The commands that read and set camp, area and arms parameters, count and move
// units, and query areas (part of WorldCommands()).
const std::vector<TWorldCommand>& WorldParameterCommands();

// Runs the command named by field 0 (any letter case); false when it is no world
// command.
bool RunWorldCommand(TWorldCommandContext& context, const TScriptLine& line);

// The alliance bloc of bit 1, 2 or 4: its leader's camp index and its name; -1 and
// an empty name for any other value.
int BlocLeaderIndex(int bit);
std::string_view BlocName(int bit);
