#pragma once
// The strategy mode's side of saving and loading: what of the running game a save
// takes, when a save may be made, and the restore of a chosen save at start-up.

#include <optional>
#include <string>

#include "frontend/save_game.h"

class TSLGMode;

// The world, the main script's interpreter and the data files of the running game.
TSavedGameParts SavedGameParts(TSLGMode& slg);

// A game is saved only while the player may act in the Prepare or Command phase and
// nothing else runs: a save at any other point could not be resumed.
bool SavingAllowed(const TSLGMode& slg);

// Restores the save LoadFileName names into the mode's world (the data files are read
// first; the world is replaced only when the whole save is sound). The reason when
// it cannot, with the world left as it was.
std::optional<std::string> RestoreSavedGame(TSLGMode& slg);

class TMode;
// The save screen over the strategy mode (a message instead while saving is not
// allowed), with the screen shrunk into the map picture; the load screen over any
// opener.
TMode* OpenSaveScreen(TMode* owner);
TMode* OpenLoadScreen(TMode* owner);
