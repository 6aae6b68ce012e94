#pragma once
// Finding the game's sound files by name: a loose file in the sound folder
// first, then the sound archive.

#include <string>

#include "media/ov_player.h"

class TStorage;

// A reader over `storage` and the loose folder `folder` (such as "sound\"). A
// file that exists but cannot be read (a damaged archive, an unreadable loose
// file) logs "Err:" and counts as missing, so that the game plays on silently.
TSoundFileReader SoundFileReader(TStorage* storage, std::string folder);
