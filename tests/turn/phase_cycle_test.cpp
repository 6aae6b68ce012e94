// The strategy mode's turn cycle on the headless platform with the small fixture
// world: several turns played by the computer, the event points in their order, the
// calendar, surrenders, the end of the game and a world that fails to load.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_parts.h"
#include "combat/combat_dlg_mode.h"
#include "combat/select_butai_dlg_mode.h"
#include "dialogs/confirm_dlg_mode.h"
#include "dialogs/dialog_lines.h"
#include "media/log.h"
#include "media/loose_files.h"
#include "media/picture_writer.h"
#include "media/sjis.h"
#include "platform/headless/headless_platform.h"
#include "script/script_vars.h"
#include "shell/main_form.h"
#include "tests/support/dialog_pictures.h"
#include "tests/support/fixture_world.h"
#include "tests/support/flat_picture.h"
#include "tests/support/world_digest.h"
#include "turn/computer_factions.h"
#include "turn/construction.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"
#include "turn/turn_rules.h"
#include "world/camp_affinity.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/world_commands.h"

namespace {

// Runs the real main form over a world held in memory, with the scene mode replaced by a callback
// so that event points can be recorded and scripted. The PhaseCycle fixture sets the hooks in
// SlgPhaseWork; TFakeScene calls OnScene, which stores a TSceneCall and then runs the test's
// script. Tests set files, hooks and AutoPlay first, call StartGame, step with RunUntil and then
// look at ScriptVars, the recorded calls or the dialog on top. The hooks capture the fixture, so
// the form must go before it does. The TurnRules and VictoryTest cases call the rules directly,
// without a form.
struct TSceneCall {
    int32_t EventPoint, Turn, Year, Month, Day;
};

// Stands in for the scene mode: every time it is attached it runs the test's
// "script" for the current event point and hands back in its next frame.
class TFakeScene : public TMode {
  public:
    TFakeScene(TMode* owner, std::function<void(TMode&)> script)
        : TMode(owner), script_(std::move(script)) {
        ModeName = "AdvMode";
        State = 0;
        // One scene object can serve many event points. Without this reset it would stay in state
        // 11 after its first run, UpdateFrame would return early and the waiting parent would get
        // no result.
        OnReattach = [](TMode* m) { m->State = 0; };
    }
    void UpdateFrame(TObject* Sender, int LagCount) override {
        TMode::UpdateFrame(Sender, LagCount);
        if (State != 0) return;
        // The script runs before the result is handed back, so its changes to ScriptVars and the
        // world are in place when the parent goes on.
        script_(*Parent);
        Parent->ResultCode = kResultSceneEnded;
        // Leaving state 0 keeps a further frame from running the script a second time for the same
        // event point.
        State = 11;
        Detach();
    }

  private:
    std::function<void(TMode&)> script_;
};

class PhaseCycle : public ::testing::Test {
  protected:
    PhaseCycle() {
        SetErrorLogFile("");
        SetPlatform(&platform);
        // The process id keeps test processes that run at the same time out of each other's
        // folder, which the destructor deletes.
        dir = std::filesystem::temp_directory_path() /
              ("tarvex-phase-cycle-" + std::to_string(::getpid()));
        WritePictures(dir / "graph");
        TStartOptions options;
        options.GameDir = dir.string();
        InstallGameParts(options);
        form = std::make_unique<TMainForm>(options);
        SetResourceRoot(dir.string());
        TSlgPhaseWork& work = SlgPhaseWork();
        // Assigned after InstallGameParts, so hooks set up to here are dropped and the fixture
        // starts from the defaults. A test that needs another hook, such as computer production,
        // sets it itself before StartGame.
        work = TSlgPhaseWork{};
        // The lambda looks at files when a world source is asked for, not here. That is why files
        // can be filled further down and a test can still remove an entry before StartGame.
        work.WorldSource = [this] { return std::make_unique<TMemoryWorldSource>(files); };
        work.CreateScene = [this](TSLGMode& slg) {
            return new TFakeScene(&slg, [this](TMode& parent) { OnScene(parent); });
        };
        // The exchange empties the list as it hands it over, so each message is delivered once.
        work.TakeScriptMessages = [this] { return std::exchange(script_messages, {}); };
        // Idle units in foreign areas attack where they stand: the battles of the
        // Faction phase come from the world as it is.
        work.PrepareFactionPhase = FactionPreparationStep;
        files = FixtureFiles();
        ScriptVars.fill(0);
    }
    ~PhaseCycle() override {
        // The form goes first, while the platform and the hooks that capture this fixture are
        // still in place.
        form.reset();
        SlgPhaseWork() = TSlgPhaseWork{};
        SetResourceRoot(".");
        SetPlatform(nullptr);
        AutoPlay = false;
        std::filesystem::remove_all(dir);
    }

    static void WritePictures(const std::filesystem::path& graph) {
        std::filesystem::create_directories(graph);
        // Each dialog picture becomes a single-colour file of its listed size, so dialogs can load
        // their pictures without the game's artwork.
        for (const auto& [name, size] : DialogPictureSizes())
            WriteFlatPicture((graph / name).string(), size.first, size.second,
                             MakePixel(0x40, 0x60, 0x80));
    }

    void OnScene(TMode& parent) {
        // Recorded before the script runs, so a call shows the values the scene was entered with
        // even when the script then changes the turn.
        calls.push_back({ScriptVars[kVarEventPoint], ScriptVars[kVarTurn], ScriptVars[kVarYear],
                         ScriptVars[kVarMonth], ScriptVars[kVarDay]});
        if (script) script(parent);
    }

    // Opens the strategy screen the way the root does after the player selection.
    void StartGame(int head = 1) {
        form->SelectedHead = head;
        // State 5 makes the root open the strategy mode in its next pass, so one Iterate is enough
        // for Slg() to be set.
        form->RootMode->State = 5;
        form->Iterate();
        ASSERT_NE(Slg(), nullptr);
    }
    // Null again once the game has returned to the title; the tests of the game's end wait for
    // that.
    TSLGMode* Slg() { return dynamic_cast<TSLGMode*>(form->SLGMode); }
    TConfirmDlgMode* Dialog() { return dynamic_cast<TConfirmDlgMode*>(form->CurMode); }
    // Runs loop turns until `done` holds (at most `limit`).
    bool RunUntil(const std::function<bool()>& done, int limit = 5000) {
        // The condition is tested before each pass and once more after the last. A condition that
        // is always false therefore idles for exactly `limit` passes.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            form->Iterate();
        }
        return done();
    }
    std::vector<int32_t> PointsOfTurn(int turn) const {
        std::vector<int32_t> points;
        bool in_turn = false;
        for (const TSceneCall& c : calls) {
            // Event point 0 opens a turn, and the calls after it belong to that turn until the
            // next 0. The new game's call with point -1 comes before the first 0 and so belongs to
            // no turn.
            if (c.EventPoint == 0) in_turn = c.Turn == turn;
            if (in_turn) points.push_back(c.EventPoint);
        }
        return points;
    }

    THeadlessPlatform platform;
    std::filesystem::path dir;
    std::unique_ptr<TMainForm> form;
    TDataFiles files;
    std::vector<TSceneCall> calls;
    std::function<void(TMode&)> script;
    std::vector<std::string> script_messages;
};

TEST_F(PhaseCycle, ComputerPlaysTurnsThroughEveryEventPoint) {
    AutoPlay = true;
    StartGame();
    // Reaching turn 4 means that turns 1 to 3 have run to their end, and those are the ones
    // checked below.
    ASSERT_TRUE(RunUntil([&] { return ScriptVars[kVarTurn] == 4; }));
    // The new game's pass of the main script, before the first turn.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().EventPoint, -1);
    EXPECT_EQ(calls.front().Turn, 0);
    for (int turn = 1; turn <= 3; ++turn) {
        SCOPED_TRACE(turn);
        // Every player phase ends through its event point once more; each battle of the
        // Faction phase has its scene before (14) and after (13).
        std::vector<int32_t> phases, battles;
        // Battle scenes are split off because their number depends on the world, while the other
        // points form a fixed sequence.
        for (int32_t point : PointsOfTurn(turn))
            (point == 13 || point == 14 ? battles : phases).push_back(point);
        EXPECT_EQ(phases, (std::vector<int32_t>{0, 1, 1, 3, 3, 4, 6}));
        ASSERT_FALSE(battles.empty()) << "the raiders at sea are attacked every turn";
        // Even places hold 14 and odd places 13, so one battle's scenes are finished before the
        // next battle's begin.
        for (size_t i = 0; i < battles.size(); ++i) EXPECT_EQ(battles[i], i % 2 == 0 ? 14 : 13);
    }
    // The calendar at the start of each turn.
    std::vector<std::vector<int32_t>> dates;
    for (const TSceneCall& c : calls) {
        if (c.EventPoint == 0) dates.push_back({c.Turn, c.Year, c.Month, c.Day});
    }
    ASSERT_GE(dates.size(), 3u);
    EXPECT_EQ(dates[0], (std::vector<int32_t>{1, 1940, 9, 29}));
    // A turn is seven days: 29 September plus seven passes the 30th and gives 6 October.
    EXPECT_EQ(dates[1], (std::vector<int32_t>{2, 1940, 10, 6}));
    EXPECT_EQ(dates[2], (std::vector<int32_t>{3, 1940, 10, 13}));
    // The computer plays camp 0; the player owning no area does not end the game.
    EXPECT_EQ(PlayerCamp, Slg()->World.CampAt(0));
    EXPECT_EQ(ScriptVars[kVarGameOverCode], 0);
    EXPECT_EQ(ScriptVars[kVarCampsInPlay], CountCampsInPlay());
}

TEST_F(PhaseCycle, SameSeedSameWarWhateverTheFramesDrawn) {
    AutoPlay = true;
    // The fixture leaves these two hooks unset. With them the computer also produces and gives
    // orders, so the digest covers its decisions too.
    SlgPhaseWork().ComputerProduction = ComputerProductionStep;
    SlgPhaseWork().ComputerOperations = ComputerOperationsStep;
    auto play = [&](int extra_frames) {
        TStartOptions options;
        options.GameDir = dir.string();
        // Destroys the old form before the new one is built; the assignment alone would build the
        // new one while the old one still existed.
        form.reset();
        form = std::make_unique<TMainForm>(options);
        form->NewGameSeed = 99;
        // A new game keeps some script words, as the next test shows with word 1300, so they are
        // cleared here to give each run the same start.
        ScriptVars.fill(0);
        StartGame();
        for (int i = 0; i < 20000 && ScriptVars[kVarTurn] < 4; ++i) {
            form->Iterate();
            // Extra frame ticks without a loop pass. If drawing used the game's random numbers or
            // changed the world, the digest of play(2) would differ from that of play(0).
            for (int f = 0; f < extra_frames; ++f) form->FrameTick(nullptr, 0);
        }
        EXPECT_EQ(ScriptVars[kVarTurn], 4);
        return WorldDigest(Slg()->World);
    };
    const uint64_t first = play(0);
    EXPECT_EQ(play(0), first) << "a second game in the same process plays like the first";
    EXPECT_EQ(play(2), first) << "idle frames change nothing";
    form->NewGameSeed = 100;
}

TEST_F(PhaseCycle, NewGameResetsTheScriptStateAndPicksThePlayersCamp) {
    ScriptVars[5] = 77;      // an area owner word of an earlier game
    ScriptVars[1300] = 123;  // kept across games
    ScriptVars[kVarTurn] = 40;
    // What an earlier game in this process left behind.
    ColdWave = 3;
    CampAffinity[3][4] = 1;
    ConstructionsDone[3] = 9;
    // Must be set before StartGame, as the new game carries the choice over into kVarHardMode.
    form->HardChosen = 1;
    StartGame(1);
    ASSERT_TRUE(RunUntil([&] { return Slg()->SlgPhase == kPhasePrepare; }));
    // The 1 written above is gone and the pair is back at the starting value 10.
    EXPECT_EQ(Affinity(3, 4), 10);
    EXPECT_EQ(ConstructionsDone[3], 0);
    EXPECT_EQ(ColdWave, 0) << "September has no cold wave";
    EXPECT_EQ(Slg()->History.Size(), 0u);
    EXPECT_EQ(ScriptVars[1300], 123);
    // The stale 77 has been replaced by the index of the camp that owns area 5 in the newly loaded
    // world.
    EXPECT_EQ(ScriptVars[5], Slg()->World.AreaAt(5)->Owner->Index);
    EXPECT_EQ(ScriptVars[kVarTurn], 1);
    EXPECT_EQ(ScriptVars[kVarHardMode], 1);
    EXPECT_EQ(PlayerCamp, Slg()->World.CampAt(3));
    EXPECT_EQ(ScriptVars[kVarPlayerCampIndex], 3);
}

TEST_F(PhaseCycle, PlayerPhasesWaitForThePhaseButton) {
    StartGame();
    ASSERT_TRUE(RunUntil([&] { return Slg()->SlgPhase == kPhasePrepare; }));
    // Idles for 50 passes to show that the phase does not end by itself; the result is false by
    // design and is ignored.
    RunUntil([] { return false; }, 50);
    EXPECT_EQ(Slg()->SlgPhase, kPhasePrepare);
    EXPECT_TRUE(Slg()->PhaseButtonEnabled);
    int key = 'E';
    form->CurMode->KeyDown(nullptr, key, 0);
    ASSERT_TRUE(
        RunUntil([&] { return Slg()->SlgPhase == kPhaseCommand && Slg()->PhaseButtonEnabled; }));
    // Units record where they stood when the Command phase began.
    for (const TButai* unit : Slg()->World.AllButai) {
        // Units that stand in no area have no position to compare.
        if (unit->Area != nullptr) {
            EXPECT_EQ(unit->CommandArea.View(), unit->AreaName.View());
        }
    }
    RunUntil([] { return false; }, 50);
    EXPECT_EQ(Slg()->SlgPhase, kPhaseCommand);
    key = 'E';
    form->CurMode->KeyDown(nullptr, key, 0);
    // The player's fleet attacks the raiders at sea: the confirmation, the battle line
    // and the battle wait for the player.
    bool confirmed = false, selected = false, fought = false;
    // The condition also plays: on each pass it answers the mode on top and then tests the turn.
    // The casts tell the three kinds of dialog apart, and passes with another mode on top just let
    // the cycle run.
    ASSERT_TRUE(RunUntil([&] {
        if (TConfirmDlgMode* dialog = Dialog()) {
            confirmed = true;
            dialog->PressOk();
        } else if (auto* line = dynamic_cast<TSelectButaiDlgMode*>(form->CurMode)) {
            selected = true;
            // OK is pressed only in state 2 and after a unit was accepted by the click; otherwise
            // the next pass tries again.
            if (line->State == 2 && line->Line.ClickTile(0)) line->PressOk();
        } else if (auto* battle = dynamic_cast<TCombatDlgMode*>(form->CurMode)) {
            fought = true;
            platform.Advance(50);  // the shots play on the clock
            int space = vk::Space;
            battle->KeyDown(nullptr, space, 0);
        }
        return ScriptVars[kVarTurn] == 2;
    }));
    EXPECT_TRUE(confirmed);
    EXPECT_TRUE(selected);
    EXPECT_TRUE(fought);
}

TEST_F(PhaseCycle, MinorCampSurrendersOnceWhenItsCapitalFalls) {
    AutoPlay = true;
    script = [](TMode& slg) {
        // The script is called at each event point, so it has to pick out the one at which the
        // capital changes hands.
        if (ScriptVars[kVarEventPoint] != 0 || ScriptVars[kVarTurn] != 1) return;
        TScriptLine line;
        SplitLine("CHANGEAREA RedCity Blue", line);
        RunWorldCommand(dynamic_cast<TSLGMode&>(slg).WorldContext, line);
    };
    script_messages = {};
    StartGame();
    ASSERT_TRUE(RunUntil([&] { return Dialog() != nullptr; }));
    EXPECT_EQ(ScriptVars[kVarTurn], 1);
    // The city fell at event point 0, yet the message appears with point 6 current: surrenders are
    // reported at the end of the turn.
    EXPECT_EQ(ScriptVars[kVarEventPoint], 6);
    ASSERT_GE(DialogLines.Count(), 1);
    EXPECT_EQ(DialogLines[0], "Red" + SJ("は降伏しました。"));
    // Red is camp 4, so its words lie four places after the start of each block. The second word
    // holds the turn of the surrender.
    EXPECT_EQ(ScriptVars[kVarSurrendered + 4], 1);
    EXPECT_EQ(ScriptVars[kVarSurrenderTurn + 4], 1);
    // Slot 0 of the capital loses its capacity, class and flags with the surrender.
    const TInst& seat = *Slg()->World.FindAreaObj("RedCity")->Slots[0];
    EXPECT_EQ(seat.Rec.Capacity, 0);
    EXPECT_EQ(seat.Rec.InstClass, 0);
    EXPECT_EQ(seat.Rec.InstFlags, 0);
    Dialog()->PressOk();
    form->Iterate();
    // The next turns pass without the message again.
    ASSERT_TRUE(RunUntil([&] { return ScriptVars[kVarTurn] == 3 || Dialog() != nullptr; }));
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(ScriptVars[kVarTurn], 3);
}

TEST_F(PhaseCycle, ScriptMessagesComeBeforeSurrenders) {
    AutoPlay = true;
    script = [this](TMode& slg) {
        if (ScriptVars[kVarEventPoint] != 6) return;
        TScriptLine line;
        SplitLine("CHANGEAREA RedCity Blue", line);
        RunWorldCommand(dynamic_cast<TSLGMode&>(slg).WorldContext, line);
        // Set in the same scene as the change of owner, so both lines land in one dialog and their
        // order can be checked.
        script_messages = {"from the script"};
    };
    StartGame();
    ASSERT_TRUE(RunUntil([&] { return Dialog() != nullptr; }));
    ASSERT_EQ(DialogLines.Count(), 2);
    EXPECT_EQ(DialogLines[0], "from the script");
    EXPECT_EQ(DialogLines[1], "Red" + SJ("は降伏しました。"));
}

TEST_F(PhaseCycle, InfoPhaseReportsAreReadOneAPage) {
    AutoPlay = true;
    StartGame();
    // The reports are handed over by a direct call, so the test first waits until the mode is
    // idle.
    ASSERT_TRUE(RunUntil([&] { return Slg()->SlgState == kSlgIdle; }));
    Slg()->InfoMessages = {"first report", "second report"};
    Slg()->InfoDialogHandOver();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Dialog()->OneLinePage);
    EXPECT_EQ(Dialog()->DlgContext, kMsgAdvanceAndStep);
}

TEST_F(PhaseCycle, GameClearedAsksWhetherToPlayOn) {
    AutoPlay = true;
    script = [](TMode&) {
        // Tied to turn 2, so the script does not clear the game again after the player has chosen
        // to play on.
        if (ScriptVars[kVarEventPoint] == 6 && ScriptVars[kVarTurn] == 2)
            ScriptVars[kVarGameOverCode] = kGameCleared;
    };
    StartGame();
    ASSERT_TRUE(RunUntil([&] { return Dialog() != nullptr; }));
    EXPECT_EQ(ScriptVars[kVarTurn], 2);
    ASSERT_EQ(DialogLines.Count(), 2);
    EXPECT_EQ(DialogLines[0], SJ("ゲームクリアです。"));
    EXPECT_EQ(DialogLines[1], SJ("プレイを続けますか？"));
    ASSERT_NE(Dialog()->YesButton(), nullptr);
    Dialog()->AnswerYes();
    ASSERT_TRUE(RunUntil([&] { return ScriptVars[kVarTurn] == 3; }));
    EXPECT_EQ(ScriptVars[kVarGameOverCode], 0);  // kept in the save as playing on
    EXPECT_NE(Slg(), nullptr);

    // Asked once: the next turn ends without the question.
    ASSERT_TRUE(RunUntil([&] { return ScriptVars[kVarTurn] == 4 || Dialog() != nullptr; }));
    EXPECT_EQ(ScriptVars[kVarTurn], 4);
    EXPECT_EQ(Dialog(), nullptr);

    // Cleared again, No goes back to the title.
    ScriptVars[kVarGameOverCode] = kGameCleared;
    ASSERT_TRUE(RunUntil([&] { return Dialog() != nullptr; }));
    Dialog()->AnswerNo();
    ASSERT_TRUE(RunUntil([&] { return form->SLGMode == nullptr; }));
    // The strategy mode goes before the root reaches state 3, so a few more passes are allowed;
    // the next line does the checking.
    RunUntil([&] { return form->RootMode->State == 3; }, 10);
    EXPECT_EQ(form->RootMode->State, 3);
}

TEST_F(PhaseCycle, TurnLimitEndsTheGameWithOneButton) {
    AutoPlay = true;
    script = [](TMode&) {
        // Jumps to the last turn as turn 1 opens, so the victory test at the end of that same turn
        // meets the limit.
        if (ScriptVars[kVarEventPoint] == 0 && ScriptVars[kVarTurn] == 1)
            ScriptVars[kVarTurn] = kLastTurn;
    };
    StartGame();
    ASSERT_TRUE(RunUntil([&] { return Dialog() != nullptr; }));
    EXPECT_EQ(ScriptVars[kVarGameOverCode], kGameTurnOver);
    ASSERT_EQ(DialogLines.Count(), 1);
    EXPECT_EQ(DialogLines[0], SJ("ターンオーバーです。"));
    // No Yes button exists here: unlike a cleared game, the turn limit offers no way to play on.
    EXPECT_EQ(Dialog()->YesButton(), nullptr);
    Dialog()->PressOk();
    ASSERT_TRUE(RunUntil([&] { return form->SLGMode == nullptr; }));
}

TEST_F(PhaseCycle, AWorldThatFailsToLoadIsReportedAndTheTitleReturns) {
    // Removed before StartGame, because the world is loaded from files after that.
    files.erase("ButaiData.csv");
    StartGame();
    ASSERT_TRUE(RunUntil([&] { return Dialog() != nullptr; }));
    ASSERT_EQ(DialogLines.Count(), 1);
    EXPECT_NE(DialogLines[0].find("ButaiData.csv"), std::string::npos) << DialogLines[0];
    EXPECT_TRUE(calls.empty());  // no scene ran
    Dialog()->PressOk();
    ASSERT_TRUE(RunUntil([&] { return form->SLGMode == nullptr; }));
    RunUntil([&] { return form->RootMode->State == 3; }, 10);
    EXPECT_EQ(form->RootMode->State, 3);
}

TEST_F(PhaseCycle, WithoutASceneTheEventPointsPassAtOnce) {
    // With no scene to attach, the cycle must go on by itself; an event point that still waited
    // for a result would stop the turn count.
    SlgPhaseWork().CreateScene = nullptr;
    AutoPlay = true;
    StartGame();
    ASSERT_TRUE(RunUntil([&] { return ScriptVars[kVarTurn] == 3; }));
}

// --- the rules without the screen --------------------------------------------

TEST(TurnRules, Calendar) {
    struct TCase {
        int32_t turn, year, month, day;
    };
    // Turn 0 is 22 September 1940 and each turn adds seven days. Turn 15 is 105 days on: 8 to the
    // end of September, 31, 30 and 31 for the next three months, then 5 January 1941. The last
    // case also crosses 2100, which is not a leap year in the Gregorian calendar.
    const TCase cases[] = {
        {0, 1940, 9, 22},
        {1, 1940, 9, 29},
        {15, 1941, 1, 5},
        {9999, 2132, 5, 11},
    };
    for (const TCase& c : cases) {
        const TDate d = TurnDate(c.turn);
        EXPECT_EQ(d.Year, c.year) << c.turn;
        EXPECT_EQ(d.Month, c.month) << c.turn;
        EXPECT_EQ(d.Day, c.day) << c.turn;
    }
}

class VictoryTest : public TLoadedWorldTest {};

TEST_F(VictoryTest, Codes) {
    // The fixture: 6 areas; Outsider (peace bit 8) owns Void; Blue is the player.
    struct TCase {
        const char* what;
        std::function<void(VictoryTest&)> change;
        bool auto_play;
        int areas_in_play;
        int32_t expected;
    };
    // BlueCity is enough to take from Blue to leave it without an area. The same change is run
    // with auto_play off and on, and only the first ends the game.
    const TCase cases[] = {
        {"the game goes on", [](VictoryTest&) {}, false, kScenarioAreasInPlay, 0},
        {"turn 9999 is the last", [](VictoryTest&) { ScriptVars[kVarTurn] = kLastTurn; }, false,
         kScenarioAreasInPlay, kGameTurnOver},
        {"all areas lost",
         [](VictoryTest& t) { SetOwner(t.Area("BlueCity"), t.world.CampObjects[4]); }, false,
         kScenarioAreasInPlay, kGameAllAreasLost},
        {"with the computer playing, owning nothing never ends the game",
         [](VictoryTest& t) { SetOwner(t.Area("BlueCity"), t.world.CampObjects[4]); }, true,
         kScenarioAreasInPlay, 0},
        {"allies holding every area in play win, even with no area of the player's own",
         [](VictoryTest& t) {
             t.world.CampObjects[4]->Rec->AllianceMask = 1;  // Red joins Blue
             // With RedCity this gives Red five areas, and Void stays with Outsider, which makes
             // up the six passed as areas_in_play.
             for (const char* a : {"BlueCity", "BlueSea", "Isle", "Field"})
                 SetOwner(t.Area(a), t.world.CampObjects[4]);
         },
         false, 6, kGameRegionConquered},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases change owners and alliances, so the world is loaded afresh for each. The
        // script words are set after SetUp and before the change, which may override them.
        world.Clear();
        SetUp();
        ScriptVars[kVarTurn] = 5;
        ScriptVars[kVarGameOverCode] = 0;
        c.change(*this);
        RunVictoryTest(world, PlayerCamp, c.auto_play, c.areas_in_play);
        EXPECT_EQ(ScriptVars[kVarGameOverCode], c.expected);
    }
    // These counts were left by the last case: five areas for Red, camp 4, and Void for Outsider,
    // camp 2.
    EXPECT_EQ(ScriptVars[kVarCampAreaCount + 4], 5);
    EXPECT_EQ(ScriptVars[kVarCampAreaCount + 2], 1);
}

TEST_F(VictoryTest, EndMessages) {
    EXPECT_EQ(GameOverMessage(1), SJ("全域を勢力下に収めました。"));
    EXPECT_EQ(GameOverMessage(2), SJ("ターンオーバーです。"));
    EXPECT_EQ(GameOverMessage(3), SJ("全てのエリアを失いました。"));
    EXPECT_EQ(GameOverMessage(4), SJ("ゲームクリアです。"));
    // Code 0 means that the game goes on and has no message.
    EXPECT_EQ(GameOverMessage(0), "");
}

TEST_F(VictoryTest, AllianceSnapshots) {
    CopyAllianceSnapshots(world);
    EXPECT_EQ(ScriptVars[kVarAllianceSnapshot + 3], 1);
    EXPECT_EQ(ScriptVars[kVarAllianceSnapshot + 4], 2);
    // Each area gets the alliance mask of its owner: 2 for Red's city and 1 for Blue's, matching
    // the camp words above.
    EXPECT_EQ(ScriptVars[kVarOwnerAlliance + Area("RedCity").Index], 2);
    EXPECT_EQ(ScriptVars[kVarOwnerAlliance + Area("BlueCity").Index], 1);
}

TEST_F(VictoryTest, SurrenderOnlyOnceAndNotForACapitalThatNamesNoArea) {
    std::fill(ScriptVars.begin() + 450, ScriptVars.begin() + 550, 0);
    // Camp 3 now has a capital that no area matches. It must not count as lost, so the single
    // message expected below is Red's.
    CampTable[3].CapitalName.Set("Atlantis");
    SetOwner(Area("RedCity"), world.CampObjects[3]);
    std::vector<std::string> messages;
    RunSurrenderCheck(world, messages);
    ASSERT_EQ(messages.size(), 1u);
    // Back in Red's hands and lost again: no second surrender.
    SetOwner(Area("RedCity"), world.CampObjects[4]);
    // The list is passed in again without being cleared, so a size that stays at 1 shows that
    // nothing was added.
    SetOwner(Area("RedCity"), world.CampObjects[3]);
    RunSurrenderCheck(world, messages);
    EXPECT_EQ(messages.size(), 1u);
}

}  // namespace

namespace {

TEST_F(PhaseCycle, ScriptMoveOrdersGoThroughTheMovementRules) {
    StartGame();
    // Waits for the Prepare phase, by which time the world is loaded and the command has units to
    // find.
    ASSERT_TRUE(RunUntil([&] { return Slg()->SlgPhase == kPhasePrepare; }));
    TScriptLine line;
    SplitLine("COMMANDEACHBUTAI BlueCity Blue Rifles RedCity", line);
    ASSERT_TRUE(RunWorldCommand(Slg()->WorldContext, line));
    const int red_city = Slg()->World.FindAreaObj("RedCity")->Index;
    int ordered = 0;
    for (const TButai* unit : Slg()->World.AllButai) {
        if (unit->Name.View() == "1st Rifles") {
            EXPECT_EQ(unit->DestArea, red_city);
            // Counts the matches, since the loop would pass without checking anything if no unit
            // had this name.
            ++ordered;
        }
    }
    EXPECT_EQ(ordered, 1);
}

}  // namespace
