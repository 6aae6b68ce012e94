/*
 * Sets up and takes down the surroundings of the economy dialog tests: a turn world, a platform, a
 * mode form with a recording opener, and a folder of flat pictures that replaces the game's
 * artwork. The picture folder is built on first use and shared by later tests in the process. The
 * platform, resource root, sound player and dialog lines are global state, so whatever SetUp
 * installs has to be undone in TearDown.
 */
#include "tests/economy/economy_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <map>

#include "dialogs/dialog_lines.h"
#include "media/log.h"
#include "media/loose_files.h"
#include "media/picture_writer.h"
#include "tests/support/flat_picture.h"

namespace {

// Loose stand-ins of the dialogs' pictures, written once per run: flat colours in the
// sizes the game's pictures have (strips of four cells for the buttons).
std::string PictureFolder() {
    // A static initialiser runs once, so later calls return the same path without writing the
    // files again.
    static const std::string root = [] {
        // Widths of button strips must stay divisible by four: 480 gives cells of 120, 96 gives
        // cells of 24.
        const std::map<std::string, std::pair<int, int>> sizes = {
            {"pic00000.jpg", {1024, 600}},
            {"Dlg_Product.jpg", {620, 330}},
            {"DlPnl_Butai.png", {300, 220}},
            {"DlPnl_ArmsItem.png", {280, 18}},
            {"ScBtn_UP.png", {96, 16}},
            {"ScBtn_DW.png", {96, 16}},
            {"ScBtn_Slider.png", {96, 20}},
            {"ScBtn_LinePrd.png", {4, 200}},
            {"ScBtn_LineDvl.png", {4, 200}},
            {"Btn_PrdStart.jpg", {480, 30}},
            {"Mj14.png", {160, 14}},
            {"Mj14r.png", {160, 14}},
            {"Ic_ANull.png", {40, 40}},
            {"Lb_Product.png", {40, 40}},
            {"Dlg_Develop.jpg", {320, 420}},
            {"Dlg_ArmsDetail.jpg", {320, 420}},
            {"DlPnl_ArmsItem2.png", {300, 24}},
            {"Btn_DevStart.jpg", {480, 30}},
            {"Dlg_Built.jpg", {320, 360}},
            {"Dlg_InstDetail.jpg", {320, 220}},
            {"Btn_BldStart.jpg", {480, 30}},
            {"Dlg_Custom00.jpg", {320, 420}},
            {"Dlg_Custom01.jpg", {200, 46}},
            {"Dlg_Custom02.jpg", {200, 59}},
            {"Dlg_ArmsDetailC.jpg", {320, 420}},
            {"Btn_CusStart.jpg", {480, 30}},
            {"Dlg_Detail.jpg", {420, 330}},
            {"Btn_CmbOK.jpg", {256, 30}},
            {"Dlg_ConfirmYN.jpg", {300, 100}},
            {"Btn_Yes.jpg", {352, 32}},
            {"Btn_No.jpg", {352, 32}},
        };
        // The process id keeps test programs running at the same time from writing into each
        // other's folder.
        const std::string dir = testing::TempDir() + "tarvex-economy-" + std::to_string(getpid());
        std::filesystem::create_directories(dir + "/graph");
        for (const auto& [name, size] : sizes)
            WriteFlatPicture(dir + "/graph/" + name, size.first, size.second,
                             MakePixel(200, 190, 160));
        return dir;
    }();
    return root;
}

}  // namespace

void EconomyTest::SetUp() {
    TTurnTest::SetUp();
    SetErrorLogFile("");
    SetPlatform(&platform);
    // Created only after the platform is installed, and destroyed before it is removed.
    form = std::make_unique<TModeForm>();
    SetResourceRoot(PictureFolder());
    SetDialogSoundPlayer([this](int no) { sounds.push_back(no); });
    opener = new TRecordingMode(form->RootMode, "SlgMode");
}

void EconomyTest::TearDown() {
    form.reset();
    SetPlatform(nullptr);
    SetResourceRoot(".");
    // The installed player captures this fixture, so it must be gone before the fixture is
    // destroyed.
    SetDialogSoundPlayer(nullptr);
    DialogLines.Clear();
    TTurnTest::TearDown();
}
