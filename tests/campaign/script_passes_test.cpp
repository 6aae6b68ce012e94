// The campaign's scripts run through the game's interpreter: over a whole war every
// pass of the main script ends in RETURN2TITLE, every message is shown somewhere,
// the opening ends with EXITADV, and each gallery scene reaches its GALLERYEND
// without touching the world.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "media/log.h"
#include "media/sjis.h"
#include "script/command_names.h"
#include "script/xcript.h"
#include "tests/campaign/campaign_stage.h"
#include "tools/campaign/campaign_csv.h"

namespace {

// Commands that act on the strategy world: a gallery replay must not reach them.
const std::set<std::string> kWorldCommands = {
    "CREATEBUTAI",       "CHANGEAREA",         "SETALLIANCE",       "SETANTIWAR",
    "SETINSTHP",         "RESETCAPITAL",       "BUILDINST",         "ADDPRODUCT",
    "DELPRODUCT",        "CHECKINSTISEXISTS",  "ENFORCEDBUTAI",     "CHECKIFF",
    "GETPOWER",          "COMMANDBUTAI",       "COUNTBUTAI",        "COUNTAREA",
    "CREATEBUTAICAT",    "CHECKINVADED",       "RESETCAPITALSUITE", "SETUNION",
    "CREATEAC",          "GETCAMPPARA",        "SETCAMPPARA",       "GETAREAPARA",
    "SETAREAPARA",       "SETSYSFLAG",         "DRAWLICENSE",       "CAMPRELATION",
    "DELBUTAI",          "SUMFORCE",           "PRODUCTDOUBLE",     "CHECKAREAISCAMP",
    "CHECKAREAISALLIED", "GETARMSINFO",        "SETARMSINFO",       "CAPTUREBUTAI",
    "CAPTUREBUTAIALL",   "CHANGEAISYO",        "REFRESHAREACOLOR",  "BANNED",
    "CHECKODDS",         "TRANSFERBUTAI",      "PRODUCTBUTAICAT",   "COMMANDEACHBUTAI",
    "COUNTEACHBUTAI",    "ISENABLEPRD",        "GAMECLEAR",         "ISEXISTAIRPORT",
    "UPGRADEBUILD",      "CREATEBUTAIMAXRANGE"};

std::set<int> ListNumbers(const std::string& utf8_name) {
    std::set<int> numbers;
    auto bytes = ReadStageFile("Text", utf8_name);
    if (!bytes) return numbers;
    for (const std::string& line : campaign::TextLines(*bytes)) {
        const int n = std::atoi(line.c_str());
        if (n != -1 && !line.empty()) numbers.insert(n);
    }
    return numbers;
}

// The interpreter with every scene command registered as an instant stand-in. The
// queries answer from `answer`, so that a test can steer the branches.
class TPassRunner {
  public:
    TPassRunner() {
        log_path_ = std::filesystem::temp_directory_path() /
                    ("tarvex-campaign-passes-" + std::to_string(reinterpret_cast<uintptr_t>(this)) +
                     ".log");
        std::filesystem::remove(log_path_);
        SetErrorLogFile(log_path_.string());
        script_.Vars = &vars;
        script_.Loader = [](std::string_view name) -> std::optional<std::vector<std::string>> {
            auto bytes = ReadStageFile("Text", SjisToUtf8(name));
            if (!bytes) return std::nullopt;
            return campaign::TextLines(*bytes);
        };
        script_.OnAddApprove = [this](std::string_view name) {
            return added_.size() < 8 && added_.insert(std::string(name)).second;
        };
        script_.OnScriptEnd = [this](TXcript&) { ++ends; };
        for (std::string_view name : kSceneCommandNames) {
            const std::string command(name);
            script_.AddCommand(name,
                               [this, command](TXcriptOperation& op, const TScriptLine& line) {
                                   Run(command, line);
                                   op.Finish();
                               });
        }
    }
    ~TPassRunner() {
        SetErrorLogFile("");
        std::filesystem::remove(log_path_);
    }

    // Runs the script from its first line (or Label) until it hands control back.
    void Pass(const std::string& file, const std::string& label = "") {
        added_.clear();
        finished = false;
        ends = 0;
        script_.LoadScript(file);
        if (!label.empty()) script_.GotoLabel(label);
        for (int steps = 0; !finished && ends == 0 && steps < 200000; ++steps) script_.Step();
    }
    std::string Errors() const {
        std::ifstream file(log_path_, std::ios::binary);
        return SjisToUtf8(std::string(std::istreambuf_iterator<char>(file), {}));
    }

    TScriptVars vars{};
    bool finished = false;  // RETURN2TITLE, EXITADV, ENDING or a replay's GALLERYEND
    bool replay = false;    // GALLERYEND closes the scene, as in the gallery
    int ends = 0;           // the script ran off its end (it would be reloaded)
    int answer = 0;         // what the area queries answer, per named area
    std::set<std::pair<std::string, int>> shown;  // (line list, message number)
    std::set<std::string> gallery_ends;
    std::set<std::string> commands;

  private:
    void Run(const std::string& command, const TScriptLine& line) {
        commands.insert(command);
        const std::string a1(line.Field(1));
        if (command == "RETURN2TITLE" || command == "EXITADV" || command == "ENDING")
            finished = true;
        if (command == "GALLERYEND") {
            gallery_ends.insert(a1);
            if (replay) finished = true;
        }
        if (command == "LOADSERIF") list_ = SjisToUtf8(a1);
        if (command == "DISPLAYMSGG") shown.emplace(list_, std::atoi(a1.c_str()));
        if (command == "CHECKAREAISCAMP" || command == "CHECKAREAISALLIED") {
            int named = 0;
            for (int i = 2; i < kScriptFieldCount; ++i) named += !line.Field(i).empty();
            vars[1021] = answer ? named : 0;
        }
        if (!a1.empty() && a1[0] == '#')
            vars[std::atoi(a1.c_str() + 1)] = command == "GETCAMPPARA" ? 100 : 1;
    }

  public:
    void UseList(const std::string& list) { list_ = list; }

  private:
    TXcript script_;
    std::set<std::string> added_;
    std::string list_ = "mainsrf.txt";
    std::filesystem::path log_path_;
};

// The calendar of the turns: seven days from 1940-09-22 for each.
void SetDate(TScriptVars& vars, int turn) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int year = 1940, month = 9, day = 22 + 7 * turn;
    for (;;) {
        const int length = kDays[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
        if (day <= length) break;
        day -= length;
        if (++month == 13) {
            month = 1;
            ++year;
        }
    }
    vars[1030] = year;
    vars[1031] = month;
    vars[1032] = day;
}

class CampaignScripts : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!ReadStageFile("Text", "mainscr.txt")) GTEST_SKIP() << "the campaign is not staged";
    }
};

TEST_F(CampaignScripts, EveryPassOfAWholeWarHandsControlBack) {
    TPassRunner runner;
    runner.vars[1000] = 3;
    for (int turn = 1; turn <= 160; ++turn) {
        runner.vars[1001] = turn;
        SetDate(runner.vars, turn);
        runner.answer = turn % 2 == 0;  // areas held on even turns, lost on odd ones
        if (turn == 60) runner.vars[504] = runner.vars[506] = 1;  // Britain and Italy surrender
        runner.vars[1015] = 3;
        runner.vars[1016] = turn == 3 ? 14 : 4;
        for (int point : {0, 1, 1, 3, 3, 4, 14, 13, 6}) {
            runner.vars[1002] = point;
            runner.Pass("mainscr.txt");
            ASSERT_TRUE(runner.finished)
                << "turn " << turn << ", event point " << point << " never returns";
            ASSERT_EQ(runner.ends, 0) << "turn " << turn << ", event point " << point;
        }
    }
    EXPECT_EQ(runner.Errors(), "");
    // Every message of the main lists appears at some point of the war.
    for (const char* list : {"mainsrf.txt", "srf_end.txt"}) {
        for (int n : ListNumbers(list))
            EXPECT_TRUE(runner.shown.count({list, n})) << list << " " << n << " unseen";
    }
    for (const char* key : {"S01", "S02", "S03", "S04", "S05"})
        EXPECT_TRUE(runner.gallery_ends.count(key)) << key;
    EXPECT_TRUE(runner.commands.count("GAMECLEAR"));
    EXPECT_TRUE(runner.commands.count("ENDING"));
    EXPECT_TRUE(runner.commands.count("BANNED"));
}

TEST_F(CampaignScripts, TheOpeningShowsItsListAndEnds) {
    TPassRunner runner;
    runner.UseList("srfオープニング.txt");
    runner.Pass("opening.txt");
    EXPECT_TRUE(runner.finished);
    EXPECT_EQ(runner.ends, 0);
    for (int n : ListNumbers("srfオープニング.txt"))
        EXPECT_TRUE(runner.shown.count({"srfオープニング.txt", n})) << n;
    for (const std::string& command : runner.commands)
        EXPECT_FALSE(kWorldCommands.count(command)) << command;
    EXPECT_EQ(runner.Errors(), "");
}

TEST_F(CampaignScripts, GalleryScenesReplayToTheirEndWithoutTheWorld) {
    auto list = ReadStageFile("Text", "CGLIST.csv");
    ASSERT_TRUE(list);
    auto scenes = campaign::SectionRows(campaign::TextLines(*list), "#EVELIST");
    ASSERT_TRUE(scenes);
    ASSERT_FALSE(scenes->empty());
    for (const std::string& row : *scenes) {
        const std::vector<std::string> f = SplitCsvFields(row);
        ASSERT_EQ(f.size(), 5u);
        TPassRunner runner;
        runner.replay = true;
        runner.UseList(SjisToUtf8(f[2]));
        runner.Pass(f[1], f[3]);
        EXPECT_TRUE(runner.finished && runner.gallery_ends.count(f[0]))
            << f[0] << " does not reach its end";
        EXPECT_FALSE(runner.shown.empty()) << f[0];
        for (const std::string& command : runner.commands)
            EXPECT_FALSE(kWorldCommands.count(command)) << f[0];
        EXPECT_EQ(runner.Errors(), "") << f[0];
    }
}

}  // namespace
