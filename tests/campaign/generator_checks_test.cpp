// The generator's own checks: each fault they exist for is caught in a small case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/campaign/campaign_map.h"
#include "tools/campaign/campaign_scripts.h"
#include "tools/campaign/campaign_sources.h"

namespace {

using campaign::ScriptTexts;

// Feeds small hand-made inputs to the script checker and the map builder and searches the problem
// texts they collect for a telling fragment. The script cases start from a minimal set that is
// itself shown to pass, so a reported problem comes from the one file a case changes. The map
// cases share a tiny world in the same way. Matching on fragments leaves the rest of a message
// free to change, but rewording the fragment itself breaks the case.
bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
    for (const std::string& p : problems) {
        if (p.find(text) != std::string::npos) return true;
    }
    return false;
}

// The files depend on each other: message 1 shown by a script needs a row 1 in its line list, and
// the -1 row closes each list. The result is returned by value, so every case alters a copy of its
// own.
ScriptTexts MinimalScripts() {
    return {{"mainscr.txt",
             "IF (#1002=0)\nTHEN\nGOTO EP0\nENDIF\nGOTO MAIN_END\n:EP0\nDISPLAYMSGG 1\n:MAIN_END\n"
             "RETURN2TITLE\n"},
            {"mainsrf.txt", "1\t0:0\t-\t-\t一行目\n-1\t0:0\t-\t-\t-\n"},
            {"opening.txt", "DISPLAYMSGG 1\nEXITADV\n"},
            {"srfオープニング.txt", "1\t0:0\t-\t-\t開幕\n-1\t0:0\t-\t-\t-\n"},
            {"CGLIST.csv", "#CGLIST\n#END\n#EVELIST\n#END\n"}};
}

TEST(CampaignScriptCheck, AMinimalSetPasses) {
    std::vector<std::string> problems;
    campaign::CheckScripts(MinimalScripts(), problems);
    // The message after << is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(CampaignScriptCheck, CatchesWhatTheInterpreterWouldTripOver) {
    // Each row names a file, its complete new text and a fragment of the problem expected from it.
    const struct {
        const char* file;
        const char* text;
        const char* expected;
    } cases[] = {
        {"mainscr.txt", "GOTO NOWHERE\n:MAIN_END\nRETURN2TITLE\n", "missing label"},
        {"mainscr.txt", "DISPLAYMSGG 7\nRETURN2TITLE\n", "message number"},
        {"mainscr.txt", "DISPLAYMSGG 1\nEND\n", "END reloads"},
        {"mainscr.txt", "DISPLAYMSGG 1\nERASEMSG\n", "must end with RETURN2TITLE"},
        {"mainscr.txt", "DISPLAYMSGX 1\nRETURN2TITLE\n", "unknown statement"},
        {"mainscr.txt", "GOSUB SUB\nRETURN2TITLE\n:SUB\nRETURN :\n", "dropped"},
        {"mainscr.txt", ":A\n:A\nRETURN2TITLE\n", "used twice"},
        {"mainscr.txt", "ADD a_very_long_scene_name.txt\nRETURN2TITLE\n", "longer than 16"},
        {"opening.txt", "DISPLAYMSGG 1\nRETURN2TITLE\n", "EXITADV"},
        {"mainsrf.txt", "1\t0:0\t-\t-\t一行目\n", "-1 ends"},
        {"mainsrf.txt", "1\t0:0\t-\t一行目\n-1\t0:0\t-\t-\t-\n", "five tab-separated"},
        {"mainsrf.txt", "1\t0:0\t-\t-\ta b\n-1\t0:0\t-\t-\t-\n", "half-width space"},
        {"CGLIST.csv", "#CGLIST\n#END\n#EVELIST\nS01,sc.txt,mainsrf.txt,L,名前\n#END\n",
         "does not exist"},
    };
    for (const auto& c : cases) {
        ScriptTexts files = MinimalScripts();
        // Replaces the whole file, so a row may raise other problems too; one that contains the
        // fragment is enough. "DISPLAYMSGG 7", for example, fails because the list still holds
        // only message 1.
        files[c.file] = c.text;
        std::vector<std::string> problems;
        campaign::CheckScripts(files, problems);
        EXPECT_TRUE(Mentions(problems, c.expected)) << c.file << ": " << c.text;
    }
}

TEST(CampaignScriptCheck, GalleryScenesMustReachTheirEnd) {
    ScriptTexts files = MinimalScripts();
    // A gallery scene needs both its script and its row in the list. This one jumps to MAIN_END, a
    // label of mainscr.txt, without passing a GALLERYEND.
    files["sc_a.txt"] = ":S_A\nDISPLAYMSGG 1\nGOTO MAIN_END\n";
    files["CGLIST.csv"] = "#CGLIST\n#END\n#EVELIST\nS01,sc_a.txt,mainsrf.txt,S_A,名前\n#END\n";
    std::vector<std::string> problems;
    campaign::CheckScripts(files, problems);
    EXPECT_TRUE(Mentions(problems, "never reaches GALLERYEND")) << problems.size();
    // The added GALLERYEND S01 is the only difference, so the clean result below is due to it
    // alone.
    files["sc_a.txt"] = ":S_A\nDISPLAYMSGG 1\nGALLERYEND S01\nGOTO MAIN_END\n";
    // Without this the problem from the first run could still be in the list.
    problems.clear();
    campaign::CheckScripts(files, problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// A tiny world: one square island continent with two land areas and one sea.
campaign::WorldSources TinyWorld() {
    campaign::WorldSources s;
    campaign::LandShape land;
    land.name = "大陸";
    // The island spans 0 to 20 across and 40 to 50 upwards; the land seeds at 5 and 15 fall into
    // its western and eastern halves.
    land.points = {{0, 50}, {20, 50}, {20, 40}, {0, 40}};
    s.shapes.push_back(land);
    campaign::AreaSource sea;
    sea.kind = campaign::AreaKind::Sea;
    sea.name = "海域";
    sea.climate = "Cfb";
    sea.seeds = {{-10, 45}};
    // Fills indices 0 to 78 with sea zones, so that the two land areas become 79 and 80, the
    // numbers the tests use.
    for (int i = 0; i < 79; ++i) {
        campaign::AreaSource zone = sea;
        zone.name = "海域" + std::to_string(i);
        // The seeds run from -40 to -16.6 at height 60, clear of the island, whose top is at 50.
        zone.seeds = {{-40.0 + i * 0.3, 60}};
        s.areas.push_back(zone);
    }
    campaign::AreaSource a;
    a.kind = campaign::AreaKind::Land;
    a.owner = "ドイツ";
    a.climate = "Cfb";
    a.name = "西";
    a.seeds = {{5, 45}};
    a.installations = {"港"};
    s.areas.push_back(a);
    a.name = "東";
    a.seeds = {{15, 45}};
    // The same variable is pushed twice, so the port has to be removed or the eastern area would
    // get one too.
    a.installations = {};
    s.areas.push_back(a);
    return s;
}

TEST(CampaignMapCheck, ATinyWorldLaysOutWithNeighboursAndAPort) {
    campaign::WorldMap map;
    std::vector<std::string> problems;
    campaign::BuildWorldMap(TinyWorld(), map, problems);
    // Must hold before areas 79 and 80 are indexed.
    ASSERT_EQ(map.areas.size(), 81u);
    const campaign::AreaLayout& west = map.areas[79];
    const campaign::AreaLayout& east = map.areas[80];
    EXPECT_EQ(map.distance[79][80], 1);
    ASSERT_GE(west.port_sea, 0);
    EXPECT_EQ(west.neighbours.back(), west.port_sea);  // the port sea zone comes last
    EXPECT_EQ(east.port_sea, -1);
    EXPECT_TRUE(map.Interior(west.paint.x, west.paint.y));
    EXPECT_EQ(map.Label(west.paint.x, west.paint.y), 79);
}

TEST(CampaignMapCheck, SeedsOnTheWrongGroundAndSeaZonesOutOfPlaceAreReported) {
    campaign::WorldSources s = TinyWorld();
    // Changes area 80, which the swap below leaves in place, so the two faults stay independent
    // and both must be reported in one run.
    s.areas[80].seeds = {{-30, 20}};     // far out at sea
    std::swap(s.areas[0], s.areas[79]);  // a land area among the sea zones
    campaign::WorldMap map;
    std::vector<std::string> problems;
    campaign::BuildWorldMap(s, map, problems);
    EXPECT_TRUE(Mentions(problems, "wrong ground"));
    EXPECT_TRUE(Mentions(problems, "sea zones must be the areas below 79"));
}

}  // namespace
