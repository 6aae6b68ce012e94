// A golden frame of each economy dialog: the fixture world with the demo campaign's
// pictures, each dialog with a choice made, drawn on its own over black. After a
// reviewed change of a dialog or of the interface pictures, regenerate them with
//   TARVEX_UPDATE_GOLDEN=1 build/tests/tests-economy --gtest_filter='DialogGolden.*'
// and look at every changed file in tests/data/economy/ before committing it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/game_parts.h"
#include "dialogs/dialog_lines.h"
#include "economy/arms_detail_dlg_mode.h"
#include "economy/build_dlg_mode.h"
#include "economy/custom_dlg_mode.h"
#include "economy/develop_dlg_mode.h"
#include "economy/product_dlg_mode.h"
#include "media/log.h"
#include "platform/headless/headless_platform.h"
#include "shell/main_form.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/turn_fixture.h"
#include "tests/support/golden.h"
#include "world/tables.h"

namespace {

class DialogGolden : public TTurnTest {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(TARVEX_GAME_DIR) / "Graph.nsr"))
            GTEST_SKIP() << "no demo content built";
        TTurnTest::SetUp();
        SetErrorLogFile("");
        SetPlatform(&platform);
        TStartOptions options;
        options.GameDir = TARVEX_GAME_DIR;
        InstallGameParts(options);
        form = std::make_unique<TMainForm>(options);
        form->RootMode->State = 7;  // no screen of its own
        opener = new TRecordingMode(form->RootMode, "SlgMode");
        SetDialogSoundPlayer([](int) {});
        // The demo campaign's pictures for the fixture's arms.
        Arms("Rifles").PicName.Set("infantry");
        Arms("Tank").PicName.Set("tank");
        Arms("Fighter").PicName.Set("fighter");
    }
    void TearDown() override {
        form.reset();
        SetPlatform(nullptr);
        SetDialogSoundPlayer(nullptr);
        TTurnTest::TearDown();
    }
    void Frame() {
        form->FrameTick(nullptr, 0);
        form->CollectGarbage();
    }
    // The dialog alone over black.
    void ExpectGolden(TMode* dialog, const std::string& name) {
        Frame();
        TABitmap frame(kScreenWidth, kScreenHeight);
        frame.Fill(MakePixel(0, 0, 0));
        dialog->Draw(frame);
        EXPECT_EQ(CompareWithGolden(frame, name, "economy"), "");
    }

    THeadlessPlatform platform;
    std::unique_ptr<TMainForm> form;
    TRecordingMode* opener = nullptr;
};

TEST_F(DialogGolden, Production) {
    TProductDlgMode* dialog = OpenProductDialog(*opener, Slot("BlueCity", 3));
    Frame();
    dialog->ClickRow(0);
    dialog->Start();
    ExpectGolden(dialog, "product");
}

TEST_F(DialogGolden, DevelopmentWithItsEvolutionChart) {
    Arms("Fighter").Predecessor.Set("Tank");
    TDevelopDlgMode* dialog = OpenDevelopDialog(*opener, *PlayerCamp, Slot("BlueCity", 0));
    Frame();
    dialog->ClickRow(0);
    ExpectGolden(dialog, "develop");
}

TEST_F(DialogGolden, Construction) {
    TBuildDlgMode* dialog = OpenBuildDialog(*opener, Slot("BlueCity", 3));
    Frame();
    dialog->ChooseTarget(0);
    ExpectGolden(dialog, "build");
}

TEST_F(DialogGolden, Modification) {
    Arms("Tank").DevState = 1;
    TCustomDlgMode* dialog = OpenCustomDialog(*opener, Unit("1st Rifles"), {});
    Frame();
    dialog->ChooseTarget(0);
    ExpectGolden(dialog, "custom");
}

TEST_F(DialogGolden, ArmsSheet) {
    TArmsDetailDlgMode* dialog = OpenArmsDetailDialog(*opener, FindArms("Tank"));
    ExpectGolden(dialog, "arms_detail");
}

}  // namespace
