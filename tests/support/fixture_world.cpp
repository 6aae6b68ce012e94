/*
 * Turns the UTF-8 fixture tables and neighbour lines into game data files held in memory, and
 * loads a world from them. FixtureFiles converts the five tables to Shift-JIS and then has
 * BuildAreaInfo derive the area image from the converted area table. The resulting map can be
 * served to the loader by TMemoryWorldSource or written to disk by WriteGameDir. TLoadedWorldTest
 * uses the first way, with unedited files, before each test.
 */
#include "tests/support/fixture_world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "media/log.h"
#include "media/sjis.h"
#include "media/string_list.h"
#include "world/csv_text.h"
#include "world/data_files.h"

namespace {

// A file that cannot be opened gives an empty string, with no error raised here.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

const std::string kFixtureDir = std::string(TARVEX_TEST_DATA) + "/world/utf8/";

}  // namespace

void ReplaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // A failed assertion returns from this function only: the text stays unchanged and the caller
    // runs on.
    ASSERT_NE(at, std::string::npos) << "fixture text not found: " << from;
    text.replace(at, from.size(), to);
}

std::string BuildAreaInfo(const std::string& areaDataSjis, const std::string& neighboursUtf8) {
    std::vector<std::string> names;
    TStringList list;
    list.SetText(areaDataSjis);
    const std::vector<std::string>& lines = list.Lines();
    TCsvSection section;
    if (FindCsvSection(lines, "#AREAINFO", section) == TSectionResult::Found) {
        for (int i = section.FirstRow; i < section.EndLine; ++i) {
            const std::vector<std::string> fields = SplitCsvFields(lines[i]);
            // A row without a second field still adds an empty name, so that a position in names
            // stays equal to the area's row index.
            names.push_back(fields.size() > 1 ? fields[1] : "");
        }
    }
    // The first of two equal names wins, and an unknown one gives -1.
    auto index_of = [&](const std::string& name) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) return static_cast<int>(i);
        }
        return -1;
    };
    std::array<TAreaRec, kMaxAreas> areas{};
    for (TAreaRec& a : areas) {
        for (int k = 0; k < kNeighbourCount; ++k) {
            a.NeighbourNames[k].Set("-1");
            a.NeighbourIndex[k] = -1;
        }
        // Matches an empty list, where the count less one is also -1.
        a.SeaNeighbourLast = -1;
    }
    // Converted as a whole so that names compare byte for byte with the Shift-JIS table. Splitting
    // afterwards works because '#', ':' and the space never occur as second bytes in Shift-JIS.
    std::istringstream in(Utf8ToSjis(neighboursUtf8));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t colon = line.find(':');
        const int area = index_of(line.substr(0, colon));
        if (area < 0) continue;
        std::istringstream list(line.substr(colon + 1));
        std::string neighbour;
        TAreaRec& a = areas[area];
        // Names beyond kNeighbourCount are dropped, and an unknown neighbour keeps its name with
        // index -1. With B in row 1 and C in row 2, "A: B C" gives A the indexes 1 and 2, a count
        // of 2 and a SeaNeighbourLast of 1.
        while (list >> neighbour && a.NeighbourCount < kNeighbourCount) {
            const int k = a.NeighbourCount++;
            a.NeighbourNames[k].Set(neighbour);
            a.NeighbourIndex[k] = index_of(neighbour);
            a.NeighbourValue[k] = 1;
        }
        a.SeaNeighbourLast = a.NeighbourCount - 1;
    }
    return WriteAreaInfoDat(areas);
}

TDataFiles FixtureFiles(const std::function<void(const std::string&, std::string&)>& edit) {
    TDataFiles files;
    for (const char* name :
         {kAreaDataFile, kCampDataFile, kInstDataFile, kArmsDataFile, kButaiDataFile}) {
        std::string text = ReadFile(kFixtureDir + name);
        // Edits see UTF-8, before conversion. An area renamed in the table must be renamed in
        // neighbours.txt too, or its line there is skipped.
        if (edit) edit(name, text);
        files[name] = Utf8ToSjis(text);
    }
    std::string neighbours = ReadFile(kFixtureDir + "neighbours.txt");
    if (edit) edit("neighbours.txt", neighbours);
    files[kAreaInfoFile] = BuildAreaInfo(files[kAreaDataFile], neighbours);
    return files;
}

std::optional<std::vector<std::string>> TMemoryWorldSource::ReadTextLines(std::string_view name) {
    auto it = files_.find(std::string(name));
    // An absent file gives no value, which differs from a file that is present but empty.
    if (it == files_.end()) return std::nullopt;
    TStringList list;
    list.SetText(it->second);
    return list.Lines();
}

std::optional<std::string> TMemoryWorldSource::ReadBytes(std::string_view name) {
    auto it = files_.find(std::string(name));
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

void WriteGameDir(const std::string& gameDir, const TDataFiles& files) {
    std::filesystem::create_directories(gameDir + "/text");
    for (const auto& [name, bytes] : files) {
        std::ofstream out(gameDir + "/text/" + name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

void TLoadedWorldTest::SetUp() {
    SetErrorLogFile("");
    TMemoryWorldSource source(FixtureFiles());
    auto error = StartNewWorld(world, source);
    // A load error ends SetUp here, and the test body is then not run.
    ASSERT_FALSE(error) << error->Text();
    // Set after the load, which is what fills CampObjects; the player is the camp at index 3.
    PlayerCamp = world.CampObjects[3];
}

TArea& TLoadedWorldTest::Area(const char* name) {
    TArea* area = world.FindAreaObj(name);
    EXPECT_NE(area, nullptr) << name;
    return *area;
}

TCamp& TLoadedWorldTest::Camp(const char* name) {
    TCamp* camp = world.FindCampObj(name);
    EXPECT_NE(camp, nullptr) << name;
    return *camp;
}

TButai& TLoadedWorldTest::Unit(const char* name) {
    for (TButai* unit : world.AllButai) {
        if (unit->Name.View() == name) return *unit;
    }
    // A reference has to be returned, so an unknown name marks the test as failed and hands back
    // the first unit.
    ADD_FAILURE() << "no unit " << name;
    return *world.AllButai.front();
}
