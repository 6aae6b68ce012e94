#pragma once
// Saving the running game: its image is taken from the live records and objects,
// then written to its slot file through a temporary file in the same folder that is
// synced and renamed over the old one, so a failed or interrupted save keeps the
// save that was there. The map picture goes beside it as ".jpg".

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/save_format.h"

class TWorld;
class TXcript;
class TWorldFileSource;
class TABitmap;
class TMemoryStream;

// What of the running game the save needs besides the program-wide records.
struct TSavedGameParts {
    TWorld* World = nullptr;
    // The interpreter of the main script, whose line records hold the IF results; none:
    // the line state the last restore left (SavedLineState).
    const TXcript* Script = nullptr;
    // Where the data and script files come from, for the scenario digest.
    TWorldFileSource* Files = nullptr;
    // The turn history (none: the save holds no history).
    const TMemoryStream* History = nullptr;
};

// A time as the save screens write it, local: "yyyy/mm/dd hh:mm:ss".
std::string SaveTimeText(int64_t seconds_since_epoch);
// The local time of saving; tests and tools set a fixed one.
using TSaveClock = std::function<std::string()>;
std::string LocalSaveTime();

// "camp,易|難, yy年 m月 d日,phase word": the player camp's name cut to 8 bytes (at a
// character boundary), the difficulty, the game's date and the phase.
std::string SaveDescription();

// The whole image of the running game. The reason when it cannot be saved.
std::optional<std::string> CaptureSaveImage(const TSavedGameParts& parts, TSaveImage& image,
                                            const TSaveClock& clock = LocalSaveTime);

// Captures the game and writes it to `path` (its folder is created when missing), then
// the thumbnail beside it when one is given. The reason when it failed; the old save
// at `path` is then untouched.
std::optional<std::string> SaveGame(const TSavedGameParts& parts, const std::string& path,
                                    const TABitmap* thumbnail,
                                    const TSaveClock& clock = LocalSaveTime);
