#pragma once
// Loading a saved game. The file is parsed into a staging image and the data files
// into a staging world, and every part of the save is checked against them; only when
// all of it is sound are the program-wide records and the world replaced. A refused
// file changes nothing: the running game goes on, or the title stays.
//
// A save whose scenario digest differs from the game folder's files (a changed
// scenario) is reported as such and loads only when the caller accepts it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/save_format.h"
#include "world/data_files.h"

class TWorld;
class TMemoryStream;
class TWorldFileSource;

enum class TLoadStatus {
    Loaded,           // (or, for a check, would load)
    Refused,          // damaged, truncated, foreign or unfit for this game folder
    ScenarioChanged,  // sound, but written for other data or scripts: ask first
};

struct TLoadResult {
    TLoadStatus Status = TLoadStatus::Refused;
    std::string Message;  // what is wrong (English); empty when loaded
};

// A save read and checked, ready to replace the running game. One may be staged into
// again; what it held is emptied first.
struct TStagedSave {
    std::unique_ptr<TSaveImage> Image;
    std::unique_ptr<TWorldData> Data;
    bool DigestMatches = true;
};

// Reads, parses and checks the bytes of a save against the data files of `source`.
// With `accept_changed_scenario` a digest mismatch is no reason to stop.
TLoadResult StageSave(std::string_view bytes, TWorldFileSource& source,
                      bool accept_changed_scenario, TStagedSave& staged);

// The checks alone, on an image parsed from a file, against staged data files.
std::optional<std::string> CheckSaveImage(const TSaveImage& image, const TWorldData& data,
                                          TWorldFileSource& source);

// Replaces the records, the script state, the world and the turn history (when one is
// given) with a staged save. The program counter comes back lowered by one (never
// below 0).
void CommitStagedSave(TStagedSave& staged, TWorld& world, TMemoryStream* history);

// The whole load of the file at `path` into `world` and `history`.
TLoadResult LoadGame(const std::string& path, TWorld& world, TMemoryStream* history,
                     TWorldFileSource& source, bool accept_changed_scenario);
// The same without changing anything: whether the save would load.
TLoadResult CheckSaveFile(const std::string& path, TWorldFileSource& source,
                          bool accept_changed_scenario);

// The whole file, or the reason it cannot be read (it must be a regular file).
std::optional<std::string> ReadSaveFile(const std::string& path, std::string& bytes);
