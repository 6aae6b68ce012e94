// The save and load screen as the game opens it over the strategy screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "frontend/game_menu_mode.h"
#include "frontend/load_game.h"
#include "frontend/save_load_mode.h"
#include "media/picture_writer.h"
#include "media/sjis.h"
#include "platform/common/safe_file.h"
#include "script/script_vars.h"
#include "shell/picture_source.h"
#include "tests/save/demo_game.h"
#include "turn/slg_phase_work.h"
#include "turn/slg_saved_game.h"

namespace fs = std::filesystem;

namespace {

class SaveScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = MakeDemoGameFolder("save-screen");
        if (dir.empty()) GTEST_SKIP() << "no demo content built";
        game = std::make_unique<TDemoGame>(dir);
        ASSERT_TRUE(game->PlayUntilIdle(2, 2));
    }
    std::string Slot(int n) const {
        char name[32];
        std::snprintf(name, sizeof name, "/Save/Tarvex%03d.sav", n);
        return dir + name;
    }
    // Opens the screen as the game menu's entry or the strategy key does.
    TSaveLoadMode* Open(int entry) {
        SlgPhaseWork().GameMenuAction(*game->Slg(), entry);
        game->Frames(2);
        return dynamic_cast<TSaveLoadMode*>(game->form->CurMode);
    }
    // Saves the game into a new slot, then opens the load screen (null, with the
    // failure reported, when the save screen does not open).
    TSaveLoadMode* SaveNewThenOpenLoad() {
        TSaveLoadMode* save = Open(kMenuSave);
        if (save == nullptr) {
            ADD_FAILURE() << "the save screen did not open";
            return nullptr;
        }
        game->ClickSprite(save->NewButton);
        game->Frames(2);
        return Open(kMenuLoad);
    }
    std::string CurrentName() const { return game->form->CurMode->ModeName; }
    // Turns the pages of the message shown until it closes.
    void CloseMessage() {
        for (int page = 0; page < 6 && CurrentName() == "ConfirmDlg"; ++page) {
            game->Key(vk::Space);
            game->Frames(2);
        }
    }

    std::string dir;
    std::unique_ptr<TDemoGame> game;
};

TEST_F(SaveScreen, ANewSaveTakesTheLowestFreeNumberWithItsPictureAndASlotIsOverwritten) {
    // A file takes up its number even if it is no save, so the new save must go to slot 1.
    std::ofstream(Slot(0)) << "not a save";
    TSaveLoadMode* screen = Open(kMenuSave);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->SaveMode);
    EXPECT_FALSE(screen->DeleteButton->Visible);
    game->ClickSprite(screen->NewButton);
    game->Frames(2);
    EXPECT_EQ(game->form->CurMode, game->Slg());
    ASSERT_TRUE(fs::exists(Slot(1)));
    EXPECT_TRUE(fs::exists(dir + "/Save/Tarvex001.jpg"));
    EXPECT_EQ(CheckSaveFile(Slot(1), game->files, false).Status, TLoadStatus::Loaded);

    // Overwriting: the save is listed first (the newest), chosen and saved over.
    fs::last_write_time(Slot(1), fs::file_time_type::clock::now() + std::chrono::hours(1));
    // Playing on to phase 4 changes the event point from 1 to 3, which lets the last check tell
    // the second save from the first.
    ASSERT_TRUE(game->PlayUntilIdle(2, 4));
    screen = Open(kMenuSave);
    ASSERT_NE(screen, nullptr);
    // The unreadable file in slot 0 is listed too, which makes two entries.
    ASSERT_EQ(screen->Saves.size(), 2u);
    EXPECT_EQ(screen->Saves[0].Path, Slot(1));
    game->ClickSprite(screen->Slots[0]);
    game->ClickSprite(screen->Slots[0]);  // the selected slot clicked again acts as OK
    game->Frames(2);
    EXPECT_EQ(game->form->CurMode, game->Slg());
    TStagedSave staged;
    std::string bytes;
    ASSERT_FALSE(ReadSaveFile(Slot(1), bytes));
    // Staging reads the file into `staged`, so the saved values can be examined without loading
    // them over the running game.
    ASSERT_EQ(StageSave(bytes, game->files, false, staged).Status, TLoadStatus::Loaded);
    EXPECT_EQ(staged.Image->Vars[1002], 3);  // the Command phase's event point
}

// The slot tells the date the strategy screen shows (three days a turn from the
// start), not the scripts' seven-day calendar, which the player never sees.
TEST_F(SaveScreen, ASlotShowsTheDateTheStrategyScreenShows) {
    ASSERT_EQ(ScriptVars[1001], 2);
    ASSERT_EQ(ScriptVars[1032], 6);  // the scripts' calendar: 6 October
    TSaveLoadMode* screen = SaveNewThenOpenLoad();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Saves.size(), 1u);
    const std::string& label = screen->Saves[0].Label;
    EXPECT_NE(label.find(Utf8ToSjis("1940年 9月28日")), std::string::npos) << SjisToUtf8(label);
}

// The slot's longest line, the time of saving ("yyyy/mm/dd hh:mm:ss" from x 134),
// stays clear of the slot's right edge, and its black text reads on the paper.
TEST_F(SaveScreen, TheTimeOfSavingFitsItsSlotAndReads) {
    TSaveLoadMode* screen = SaveNewThenOpenLoad();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Saves.size(), 1u);
    game->Frames(2);
    SavePng(game->platform.WindowImage(), "save-slot.png");  // for a person to look at
    const TABitmap& slot = *screen->Slots[0]->Picture;
    const std::unique_ptr<TStgBitmap> blank = LoadPictureFile("Pnl_SVSlot.jpg");
    ASSERT_NE(blank, nullptr);
    const auto lightness = [](uint32_t p) {
        return (PixelRed(p) * 3 + PixelGreen(p) * 6 + PixelBlue(p)) / 10;
    };
    int rightmost = -1, contrast = 0;
    for (int y = 84; y < 100; ++y)
        for (int x = 134; x < slot.Width(); ++x) {
            const int d = std::abs(lightness(slot.Pixel(x, y)) - lightness(blank->Pixel(x, y)));
            if (d > 32) rightmost = std::max(rightmost, x);
            if (x < 250) contrast = std::max(contrast, d);  // the paper, off the frame
        }
    ASSERT_GE(rightmost, 134) << "the time of saving is written";
    EXPECT_LE(rightmost, slot.Width() - 3) << "it ends clear of the slot's edge";
    EXPECT_GT(contrast, 100) << "black text on light paper";
}

TEST_F(SaveScreen, SavingIsOfferedOnlyWhileThePlayerMayActInPhaseTwoOrFour) {
    game->Slg()->PhaseButtonEnabled = false;  // as while the computer camps move
    EXPECT_EQ(Open(kMenuSave), nullptr);
    EXPECT_EQ(CurrentName(), "ConfirmDlg");
    CloseMessage();
    EXPECT_EQ(game->form->CurMode, game->Slg());
    // Slot 0 is the lowest free number here, so this is where a save would have gone.
    EXPECT_FALSE(fs::exists(Slot(0)));
}

TEST_F(SaveScreen, NoFreeSlotOrAFailingWriteGiveAMessageAndTheScreenStays) {
    // One byte is enough to occupy a slot, since the search for a free number does not ask for
    // valid saves.
    for (int n = 0; n < kSaveSlotCount; ++n) std::ofstream(Slot(n)) << "x";
    TSaveLoadMode* screen = Open(kMenuSave);
    ASSERT_NE(screen, nullptr);
    game->ClickSprite(screen->NewButton);
    game->Frames(2);
    EXPECT_EQ(CurrentName(), "ConfirmDlg");
    // This is the name that a search running on past 999 would produce.
    EXPECT_FALSE(fs::exists(dir + "/Save/Tarvex1000.sav"));
    CloseMessage();
    EXPECT_EQ(game->form->CurMode, screen);

    // With slot 500 free again, the failing rename is what stands in the way of the save.
    fs::remove(Slot(500));
    {
        TScopedFileFaults faults([](TFileOp op, const std::string&) {
            return op == TFileOp::Rename ? TFileFault{5, SIZE_MAX} : TFileFault{};  // EIO
        });
        game->ClickSprite(screen->NewButton);
        // The frames run inside the block so that the save is carried out while the fault is
        // active.
        game->Frames(2);
    }
    EXPECT_EQ(CurrentName(), "ConfirmDlg");
    // The failed rename must not leave a file under the slot's name, or the slot would count as
    // taken.
    EXPECT_FALSE(fs::exists(Slot(500)));
    CloseMessage();
    EXPECT_EQ(game->form->CurMode, screen);
}

TEST_F(SaveScreen, ListsScrollTwoSlotsAtATimeAndDeleteAsksFirst) {
    for (int n = 0; n < 9; ++n) {
        ASSERT_FALSE(SaveGame(SavedGameParts(*game->Slg()), Slot(n), nullptr));
        // Slot n is dated n hours back, so the list, newest first, runs in the order of the slot
        // numbers.
        fs::last_write_time(Slot(n), fs::file_time_type::clock::now() - std::chrono::hours(n));
    }
    TSaveLoadMode* screen = Open(kMenuLoad);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->SaveMode);
    ASSERT_EQ(screen->Saves.size(), 9u);
    EXPECT_EQ(screen->Saves[0].Path, Slot(0));  // newest first
    const int slider_top = screen->Slider->Y;
    game->ClickSprite(screen->DownButton);
    // Slot i now shows save TopIndex + i: slot 6 holds index 8, the ninth save, and slot 7 would
    // need index 9, which does not exist.
    EXPECT_EQ(screen->TopIndex, 2);
    EXPECT_GT(screen->Slider->Y, slider_top);
    game->ClickSprite(screen->DownButton);
    EXPECT_EQ(screen->TopIndex, 2);  // the last row shows the ninth save
    EXPECT_TRUE(screen->Slots[6]->Enabled);
    EXPECT_FALSE(screen->Slots[7]->Enabled);

    // This picks the oldest save, Slot(8), as the list is scrolled by two.
    game->ClickSprite(screen->Slots[6]);
    game->ClickSprite(screen->DeleteButton);
    EXPECT_TRUE(screen->ConfirmPanel->Visible);
    // OK is disabled while the question is open, so the selected save cannot be loaded before it
    // is answered.
    EXPECT_FALSE(screen->OkButton->Enabled);
    game->ClickSprite(screen->YesButton);
    EXPECT_FALSE(screen->ConfirmPanel->Visible);
    EXPECT_FALSE(fs::exists(Slot(8)));
    EXPECT_FALSE(fs::exists(dir + "/Save/Tarvex008.jpg"));
    EXPECT_EQ(screen->Saves.size(), 8u);
    // The next new save takes the freed number.
    EXPECT_EQ(FreeSlotNumber(), 8);
}

TEST_F(SaveScreen, RefusedSavesAreExplainedAndTheGameGoesOn) {
    ASSERT_FALSE(SaveGame(SavedGameParts(*game->Slg()), Slot(0), nullptr));
    std::string bytes;
    ASSERT_FALSE(ReadSaveFile(Slot(0), bytes));
    // The missing 100 bytes make the file too small for what its header counts, while the start of
    // the file stays intact.
    std::ofstream(Slot(1), std::ios::binary) << bytes.substr(0, bytes.size() - 100);
    std::string other = bytes;
    other[76] = 2;  // another version of the format
    std::ofstream(Slot(2), std::ios::binary) << other;
    // The dates put the files in slot order, so Slots[1] and Slots[2] below are the truncated save
    // and the other version.
    for (int n = 0; n < 3; ++n)
        fs::last_write_time(Slot(n), fs::file_time_type::clock::now() - std::chrono::hours(n));
    TSLGMode* slg = game->Slg();
    TSaveLoadMode* screen = Open(kMenuLoad);
    ASSERT_NE(screen, nullptr);

    game->ClickSprite(screen->Slots[1]);  // the truncated one
    game->ClickSprite(screen->OkButton);
    EXPECT_EQ(CurrentName(), "ConfirmDlg");
    CloseMessage();
    EXPECT_EQ(game->form->CurMode, screen);

    game->ClickSprite(screen->Slots[2]);  // the other version
    game->ClickSprite(screen->OkButton);
    // Another version is explained on a panel of the screen itself, where the truncated file
    // brought up a separate message dialog.
    EXPECT_TRUE(screen->OldDataPanel->Visible);
    game->ClickSprite(screen->OldDataButton);
    EXPECT_FALSE(screen->OldDataPanel->Visible);

    game->Click(20, 20, MouseButton::Right);
    game->Frames(2);
    EXPECT_EQ(game->form->CurMode, slg);
    // The same pointer as before shows that the refused loads did not replace the strategy mode.
    EXPECT_EQ(game->Slg(), slg);
    EXPECT_EQ(ScriptVars[1001], 2);
}

TEST_F(SaveScreen, ALoadOverTheRunningGameStartsTheStrategyModeAgainFromTheSave) {
    ASSERT_FALSE(SaveGame(SavedGameParts(*game->Slg()), Slot(0), nullptr));
    // The game moves on to turn 3 first, so being in turn 2 afterwards can only come from the
    // save.
    ASSERT_TRUE(game->PlayUntilIdle(3, 4));
    TSaveLoadMode* screen = Open(kMenuLoad);
    ASSERT_NE(screen, nullptr);
    game->ClickSprite(screen->Slots[0]);
    game->ClickSprite(screen->OkButton);
    // The budget of 200 frames is 4 seconds of game time, enough for a restore. Were the game
    // still idle in turn 3, the call would return false at once.
    ASSERT_TRUE(game->PlayUntilIdle(2, 2, 200)) << "the saved turn did not come back";
    EXPECT_EQ(ScriptVars[1002], 1);
}

}  // namespace
