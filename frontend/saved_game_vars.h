#pragma once
// The script variables the save code reads: the game state the strategy engine keeps
// at fixed indexes.

constexpr int kSavedVarAreaOwner = 0;  // + area
constexpr int kSavedVarPlayerCamp = 1000;
constexpr int kSavedVarTurn = 1001;
constexpr int kSavedVarEventPoint = 1002;
constexpr int kSavedVarHardMode = 1029;
constexpr int kSavedVarYear = 1030;
constexpr int kSavedVarMonth = 1031;
constexpr int kSavedVarDay = 1032;
