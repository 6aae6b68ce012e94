// The demo campaign played by the computer from a fresh game folder, with the scenes
// paged through as a player would: battles are fought, nothing clears the game before
// its time, the veteran mark stays unset, no command is unknown and the watchdog
// never fires; the same seed gives the same war.
//
// The thirty-turn run takes a minute and, like the other whole games, runs only when
// TARVEX_LONG_TESTS is set:
//   TARVEX_LONG_TESTS=1 build/tests/tests-strategy --gtest_filter='DemoWar.*'
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "adv/scene_host.h"
#include "app/game_parts.h"
#include "combat/combat_dlg_mode.h"
#include "media/log.h"
#include "platform/headless/headless_platform.h"
#include "script/script_vars.h"
#include "shell/main_form.h"
#include "tests/support/game_folder.h"
#include "tests/support/world_digest.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"
#include "turn/turn_rules.h"
#include "world/tables.h"

namespace {

namespace fs = std::filesystem;

// Plays a whole campaign in PlayWar and boils it down to a TWar record, which the tests check
// after the form, platform and game folder are gone. The loop presses Space, iterates the form and
// moves the headless clock, then reads the current mode and ScriptVars on each pass.
// ExpectSoundWar holds the checks shared by both tests. The long test also plays a second war from
// the same seed and compares the two digests.
struct TWar {
    uint64_t Digest = 0;
    int Battles = 0;
    int OwnersChanged = 0;
    int32_t Turn = 0;
    int32_t GameOver = -1;
    // Stays -1 when the flag cannot be read, so the check against 0 fails for an unreadable flag
    // as well as for a set one.
    int32_t VeteranMark = -1;
    bool ClearedEarly = false;
    std::string Log;
};

TWar PlayWar(const std::string& name, uint32_t seed, int turns) {
    TWar war;
    const TDemoGameFolder folder("demo-war-" + name);
    const fs::path& dir = folder.Path();
    const fs::path log = dir / "errors.log";
    SetErrorLogFile(log.string());
    THeadlessPlatform platform;
    SetPlatform(&platform);
    TStartOptions options;
    options.Args = {"-auto"};
    options.GameDir = dir.string();
    InstallGameParts(options);
    ScriptVars.fill(0);
    {
        TMainForm form(options);
        form.NewGameSeed = seed;
        form.SelectedHead = 0;
        form.RootMode->State = 5;
        platform.SetCapsLock(true);  // dialogs page on, battles play fast
        std::array<int32_t, kMaxAreas> owners{};
        // A battle stays the current mode for many passes and is counted on the first. The pointer
        // goes back to null as soon as another mode is current, so a later battle counts even if
        // it reuses the same address.
        const TMode* last_battle = nullptr;
        // With turns = 2 the loop ends when the turn reaches 3. The pass limit stops a stuck game,
        // which then fails the turn check.
        for (int i = 0; i < 400000 && ScriptVars[kVarTurn] <= turns; ++i) {
            int space = vk::Space;
            if (form.CurMode != nullptr) form.CurMode->KeyDown(nullptr, space, 0);
            form.Iterate();
            platform.Advance(20);
            const TMode* battle = dynamic_cast<TCombatDlgMode*>(form.CurMode);
            if (battle != nullptr && battle != last_battle) ++war.Battles;
            last_battle = battle;
            // Polled on each pass, because the final code would not show a clear that was set and
            // then reset.
            if (ScriptVars[kVarGameOverCode] == 4 && ScriptVars[kVarTurn] < 2)
                war.ClearedEarly = true;
            // Owners are stored plus one so that 0 means "not taken yet": camp 0 is kept as 1. The
            // comparison after the loop adds the same one.
            if (ScriptVars[kVarTurn] == 1 && owners[0] == 0)
                for (int a = 0; a < kMaxAreas; ++a) owners[a] = ScriptVars[a] + 1;
        }
        auto* slg = dynamic_cast<TSLGMode*>(form.SLGMode);
        if (slg != nullptr) war.Digest = WorldDigest(slg->World);
        for (int a = 0; a < AreaCount; ++a) war.OwnersChanged += owners[a] != ScriptVars[a] + 1;
        war.Turn = ScriptVars[kVarTurn];
        war.GameOver = ScriptVars[kVarGameOverCode];
        int32_t mark = -1;
        if (SceneHost().GetSystemFlag(0, mark)) war.VeteranMark = mark;
    }
    // The block above has already destroyed the form, so it does not outlive the platform it runs
    // on. The log is switched away from the file before the file is read back.
    SetPlatform(nullptr);
    SetErrorLogFile("");
    std::ifstream in(log, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    war.Log = text.str();
    SlgPhaseWork() = TSlgPhaseWork{};
    return war;
}

void ExpectSoundWar(const TWar& war, int turns) {
    EXPECT_GT(war.Turn, turns) << "the war ran its turns";
    EXPECT_FALSE(war.ClearedEarly) << "the campaign was cleared on its first turn";
    EXPECT_EQ(war.GameOver, 0);
    EXPECT_EQ(war.VeteranMark, 0) << "the veteran mark is set only by a won game";
    EXPECT_GT(war.Battles, 0);
    EXPECT_EQ(war.Log.find("unknown command"), std::string::npos) << war.Log;
    EXPECT_EQ(war.Log.find("Err:battles"), std::string::npos) << war.Log;
}

bool HaveDemo() {
    return fs::exists(fs::path(TARVEX_GAME_DIR) / "Text.nsr");
}

TEST(DemoWar, TheFirstTurnsFightAndClearNothing) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    ExpectSoundWar(PlayWar("short", 31, 2), 2);
}

TEST(DemoWar, ThirtyTurnsSameSeedSameWar) {
    if (std::getenv("TARVEX_LONG_TESTS") == nullptr) GTEST_SKIP() << "set TARVEX_LONG_TESTS";
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    const TWar first = PlayWar("first", 30, 30);
    ExpectSoundWar(first, 30);
    EXPECT_GT(first.OwnersChanged, 0) << "areas changed hands";
    std::printf("30 turns: %d battles, %d areas changed hands\n", first.Battles,
                first.OwnersChanged);
    const TWar second = PlayWar("second", 30, 30);
    EXPECT_EQ(second.Digest, first.Digest);
}

}  // namespace
