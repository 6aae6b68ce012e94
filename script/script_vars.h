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

// The game state the strategy engine keeps in them.
constexpr int kVarAreaOwner = 0;           // + area: its owner's camp index
constexpr int kVarAllianceSnapshot = 400;  // + camp
constexpr int kVarSurrenderTurn = 450;     // + camp
constexpr int kVarSurrendered = 500;       // + camp
// The game-state integers the battles leave for the event scripts: entry c holds
// the attacked-by bits of camp c, entries 52 … 69 the battle's own values.
constexpr int kVarBattleState = 950;  // + entry
constexpr int kVarPlayerCampIndex = 1000;
constexpr int kVarTurn = 1001;
constexpr int kVarEventPoint = 1002;
constexpr int kVarGameOverCode = 1005;
constexpr int kVarStayInPhase = 1007;
constexpr int kVarCampsInPlay = 1008;
constexpr int kVarQueryResult = 1021;  // what the world's query commands answer
constexpr int kVarHardMode = 1029;
constexpr int kVarYear = 1030;
constexpr int kVarMonth = 1031;
constexpr int kVarDay = 1032;
constexpr int kVarCampAreaCount = 1050;  // + camp
constexpr int kVarOwnerAlliance = 1150;  // + area

// What #1005 (kVarGameOverCode) holds once the game is over.
constexpr int32_t kGameRegionConquered = 1;
constexpr int32_t kGameTurnOver = 2;
constexpr int32_t kGameAllAreasLost = 3;
constexpr int32_t kGameCleared = 4;
