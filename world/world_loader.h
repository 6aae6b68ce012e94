#pragma once
// Building the world of a new game: the six data files are read, in order, into a
// staging copy; only when all of them are sound are the program-wide tables
// replaced and the world objects created. A failed load changes nothing and hands
// back the first problem ("file, line, column: what is wrong") for the caller to
// show to the player.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/data_files.h"
#include "world/objects.h"

// Fetches the data files by name.
class TWorldFileSource {
  public:
    virtual ~TWorldFileSource() = default;
    // A text file as lines; nullopt when it does not exist.
    virtual std::optional<std::vector<std::string>> ReadTextLines(std::string_view name) = 0;
    // A binary file whole; nullopt when it does not exist.
    virtual std::optional<std::string> ReadBytes(std::string_view name) = 0;
};

// The game's own files: the loose file in "text\" when there is one, else the
// member of the text archive (TextStorage). A file that exists but cannot be read
// is reported by LoadWorldData as a load error.
class TGameWorldSource : public TWorldFileSource {
  public:
    std::optional<std::vector<std::string>> ReadTextLines(std::string_view name) override;
    std::optional<std::string> ReadBytes(std::string_view name) override;
};

// Reads the six files into `data`.
std::optional<TWorldLoadError> LoadWorldData(TWorldFileSource& source, TWorldData& data);

// Replaces the program-wide tables with the staged ones (NextButaiId continues
// after the starting units).
void CommitWorldTables(const TWorldData& data);

// Creates the camps, areas, installations and starting units of a new game from
// the committed tables (any previous objects of `world` are freed first). The
// objects get world.Mode as their mode: set it before.
void SetUpNewWorld(TWorld& world, const TWorldData& data);

// Shares each coastal port (flags exactly 3) with the sea area its last neighbour
// names, in that area's first free slot 1..4 (skipped when there is none).
void ShareCoastalPorts(TWorld& world);

// LoadWorldData, then on success CommitWorldTables and SetUpNewWorld.
std::optional<TWorldLoadError> StartNewWorld(TWorld& world, TWorldFileSource& source);
