#pragma once
// The program-wide archives, owned for the whole run. They are empty until
// OpenGameArchives opens the ones that exist in the game folder.

#include <string>
#include <vector>

#include "media/storage.h"

extern TStorage GraphStorage;   // "Graph.nsr": pictures
extern TStorage Graph2Storage;  // "Graph2.nsr": pictures, searched first
extern TStorage SoundStorage;   // "Sound.nsr": music, voices, effects
extern TStorage TextStorage;    // "Text.nsr": scripts and data tables

// Makes `game_dir` the folder of the loose resource folders and opens each of the
// four archives that exists there (names matched without regard to Latin letter
// case). An archive that exists but cannot be read stays empty; its error is
// logged as "Err:" and returned (Shift-JIS), so the caller can tell the player.
std::vector<std::string> OpenGameArchives(const std::string& game_dir);

// Empties the four archives again (for tests and shutdown).
void CloseGameArchives();
