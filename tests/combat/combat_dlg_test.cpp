// The combat dialog: the automatic form fights at once and hands back 0x40000
// without a picture; the shown form builds its tiles, plays each effect with its
// 500 ms wait (none in fast mode), fills the roll and closes on OK.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "combat/combat_dlg_mode.h"
#include "dialogs/dialog_lines.h"
#include "media/loose_files.h"
#include "media/picture_writer.h"
#include "media/sjis.h"
#include "tests/support/combat_world.h"
#include "tests/support/flat_picture.h"
#include "tests/support/shell_fixture.h"

namespace {

// Plays the combat dialog on a battle of one tank against another, with flat pictures written to a
// temporary folder in place of the game's art. The pictures are made once per process; the fixture
// points the resource root at them before a dialog is opened. Each test opens the dialog over a
// recording mode, steps it by frames and follows its State, then checks the result code handed to
// the opener. The sounds played are collected, to tell the silent automatic form from the shown
// one.
std::string CombatPictures() {
    static const std::string root = [] {
        const std::string dir =
            testing::TempDir() + "tarvex-combat-dlg-" + std::to_string(getpid());
        std::filesystem::create_directories(dir + "/graph");
        struct Pic {
            const char* name;
            int w, h;
        };
        const Pic pics[] = {
            {"Dlg_Combat.jpg", 640, 480},    {"Btn_CmbOK.jpg", 256, 30},
            {"Mj14.png", 160, 14},           {"Pnl_cb_Pl_Van.png", 170, 80},
            {"Pnl_cb_Pl_Rear.png", 170, 80}, {"Pnl_cb_En_Van.png", 170, 80},
            {"Pnl_cb_En_Rear.png", 170, 80}, {"Pnl_cb_DefInst.png", 120, 60},
            {"Ic_Break.png", 40, 40},        {"Ic_ATank.png", 160, 40},
            {"DlPnl_RollMsg.png", 400, 200}, {"Lb_ATK.png", 40, 16},
            {"lb_Bkdn.png", 40, 16},
        };
        for (const Pic& pic : pics)
            WriteFlatPicture(dir + "/graph/" + pic.name, pic.w, pic.h, MakePixel(40, 40, 40));
        return dir;
    }();
    return root;
}

class CombatDlgTest : public ShellTest {
  protected:
    CombatDlgTest() {
        SetResourceRoot(CombatPictures());
        // The player is global and captures this fixture, so the destructor has to clear it before
        // the object goes away.
        SetDialogSoundPlayer([this](int no) { sounds.push_back(no); });
        opener = new TRecordingMode(form->RootMode, "SlgMode");
        w.AddCamp("Reserve", 0);
        w.AddCamp("Major", 0);
        w.AddCamp("Major2", 0);
        blue = &w.AddCamp("Blue", 1);
        red = &w.AddCamp("Red", 2);
        TArea& field = w.AddArea("Field", *red);
        TArmsRec& tank = w.AddArms("Tank", 0, 8);
        tank.PicName.Set("Tank");
        tank.Attack[1] = 300;
        tank.ArmsParam23 = 0;
        // Both tanks stand in the same area and share one arms record, so the sides are evenly
        // matched.
        attacker = &w.AddUnit(field, 0, tank, blue);
        defender = &w.AddUnit(field, 0, tank, red);
        info.Area = &field;
        info.TargetInst = field.Slots[0];
        info.AtkCamp = blue;
        info.DefCamp = red;
        info.AtkVan[0] = attacker;
        info.DefVan[0] = defender;
    }
    ~CombatDlgTest() override {
        // The resource root is global as well, and is put back so that later tests do not read
        // these pictures.
        SetResourceRoot(".");
        SetDialogSoundPlayer(nullptr);
    }
    TCombatDlgMode* Open(bool autoMode) {
        auto* dialog = new TCombatDlgMode(opener, info, autoMode, false);
        opener->ShowOverParent(dialog);
        opener->State = -1;
        return dialog;
    }

    TCombatWorld w;
    TCamp *blue, *red;
    TButai *attacker, *defender;
    TCombatInfo info;
    TRecordingMode* opener = nullptr;
    std::vector<int> sounds;
};

TEST_F(CombatDlgTest, AutomaticFormFightsAtOnceAndShowsNothing) {
    TCombatDlgMode* dialog = Open(true);
    EXPECT_EQ(dialog->ModeName, "TCombatDlgMode");
    // Allows a few frames for the dialog to close, and stops as soon as it has.
    for (int i = 0; i < 3 && form->CurMode == dialog; ++i) Frame();
    EXPECT_NE(form->CurMode, dialog);
    EXPECT_EQ(opener->ResultCode, kCombatDlgResult);
    // One round of fighting tires a unit by one, which shows that the battle really took place
    // behind the hidden form.
    EXPECT_EQ(attacker->Fatigue, 1);
    EXPECT_LT(attacker->Morale, 100);  // it fired
    EXPECT_TRUE(sounds.empty());
}

TEST_F(CombatDlgTest, ShownFormWaitsForEachEffectAndClosesOnOk) {
    TCombatDlgMode* dialog = Open(false);
    // Set after opening but before the first frame, which is where the round is set up.
    PlayerCamp = blue;
    Frame();  // set up and built
    ASSERT_EQ(dialog->State, 4);
    int frames = 0;
    bool waited = false;
    // State 2 means the fight is over and OK is awaited. The limit of 200 frames turns a dialog
    // that is stuck into a failure instead of an endless loop.
    while (dialog->State != 2 && frames < 200) {
        Frame();
        ++frames;
        if (dialog->State == 5) {
            waited = true;
            // One more frame must not end the wait by itself; it takes the 500 ms given next for
            // the dialog to go on.
            Frame();
            EXPECT_EQ(dialog->State, 5);  // the 500 ms are not over
            Wait(500);
        }
    }
    ASSERT_EQ(dialog->State, 2);
    EXPECT_TRUE(waited);
    ASSERT_NE(dialog->OkButton(), nullptr);
    ASSERT_FALSE(dialog->Round().Roll().empty());
    // The text looked for means "attack by", so the first line of the roll must already report a
    // shot.
    EXPECT_NE(dialog->Round().Roll()[0].find(SJ("の攻撃")),
              std::string::npos);  // land: no initiative
    EXPECT_FALSE(sounds.empty());
    int key = vk::Space;
    form->KeyDownHandler(nullptr, key, 0);
    Frame();
    EXPECT_NE(form->CurMode, dialog);
    EXPECT_EQ(opener->ResultCode, kCombatDlgResult);
}

TEST_F(CombatDlgTest, CapsLockPlaysWithoutWaitsAndCloses) {
    // Set before the dialog opens, so that fast mode holds from its first frame.
    platform.SetCapsLock(true);
    TCombatDlgMode* dialog = Open(false);
    for (int i = 0; i < 100; ++i) {
        Frame();
        if (form->CurMode != dialog) break;
        // State 5 is the wait after an effect, which fast mode must never enter. The dialog also
        // has to close without a key or a click.
        ASSERT_NE(dialog->State, 5);
    }
    EXPECT_NE(form->CurMode, dialog);
    EXPECT_EQ(opener->ResultCode, kCombatDlgResult);
    platform.SetCapsLock(false);
}

}  // namespace
