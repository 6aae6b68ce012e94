#pragma once
// The small hand-written world of tests/data/world: its tables are kept in UTF-8
// and its area image as neighbour lists; these helpers turn them into the six
// game data files, optionally changed by a test.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "world/world_loader.h"

// File name -> bytes (Shift-JIS tables and the binary AreaInfo.dat).
using TDataFiles = std::map<std::string, std::string>;

// The fixture's six files. `edit` may change the UTF-8 text of a table first
// (called with the file name and its text).
TDataFiles FixtureFiles(const std::function<void(const std::string&, std::string&)>& edit = {});

// Builds an AreaInfo.dat image for the areas of `areaDataSjis` from neighbour
// lines "Area: N1 N2 ..." (UTF-8).
std::string BuildAreaInfo(const std::string& areaDataSjis, const std::string& neighboursUtf8);

// Serves files from memory; a file absent from the map is missing.
class TMemoryWorldSource : public TWorldFileSource {
  public:
    explicit TMemoryWorldSource(TDataFiles files) : files_(std::move(files)) {}
    std::optional<std::vector<std::string>> ReadTextLines(std::string_view name) override;
    std::optional<std::string> ReadBytes(std::string_view name) override;
    TDataFiles& Files() { return files_; }

  private:
    TDataFiles files_;
};

// Writes the files into GameDir/text/.
void WriteGameDir(const std::string& gameDir, const TDataFiles& files);

// Replaces the first occurrence of `from` by `to` (the test fails when absent).
void ReplaceOnce(std::string& text, const std::string& from, const std::string& to);

#include <gtest/gtest.h>

// The fixture world, loaded and set up for a new game.
class TLoadedWorldTest : public ::testing::Test {
  public:
    void SetUp() override;
    TArea& Area(const char* name);
    TButai& Unit(const char* name);
    TCamp& Camp(const char* name);
    TWorld world;
};
