// The gallery driven through the window on the headless platform: pages, entries
// not yet met, a picture set stepped through, a scene replayed, and back with 21.
#include "frontend/gallery_mode.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "adv/adv_mode.h"
#include "app/game_parts.h"
#include "frontend/cg_list.h"
#include "frontend/config_file.h"
#include "media/log.h"
#include "media/picture_writer.h"
#include "platform/headless/headless_platform.h"
#include "shell/main_form.h"
#include "shell/screen_registry.h"
#include "tests/support/flat_picture.h"
#include "tests/support/window_test.h"

namespace {

// Flat stand-ins; each picture file has its own colour so tests can tell them apart.
const std::map<std::string, std::pair<int, int>> kPictures = {
    {"Glry.jpg", {1024, 600}},         {"Glry_Tag01.jpg", {4 * 200, 40}},
    {"Glry_Tag02.jpg", {4 * 200, 40}}, {"ScBtn_Lf.png", {4 * 20, 20}},
    {"ScBtn_Rt.png", {4 * 20, 20}},    {"GrlyNull.jpg", {212, 200}},
    {"pic00000.jpg", {1024, 600}},     {"pic00002.jpg", {1024, 600}},
    {"pic00007.jpg", {1024, 600}},     {"pic00015.jpg", {1024, 600}},
    {"Thm00002.jpg", {200, 150}},
};

uint8_t ShadeOf(const std::string& name) {
    return uint8_t(40 + 20 * std::distance(kPictures.begin(), kPictures.find(name)));
}

// Seven sets (two pages); set 0 lists three pictures. Two scenes.
std::string CGListText() {
    std::string text = "#CGLIST\n";
    const char* firsts[] = {"00002", "00003", "00004", "00005", "00006", "00008", "00009"};
    for (int i = 0; i < 7; ++i) {
        text += firsts[i];
        text += i == 0 ? ",00007,00015" : ",-1,-1";
        // Fields 0 to 2 are written by now; this pads the line to kCGPictureFields pictures, with
        // -1 for an empty place. Set 0 has three pictures and the other six sets one each, which
        // makes the 9 that the completion test counts.
        for (int e = 3; e < kCGPictureFields; ++e) text += ",-1";
        text += ",Set" + std::to_string(i) + "\n";
    }
    return text +
           "#END\n#EVELIST\nS01,sc_a.txt,lines_a.txt,S_A,First\nS02,sc_a.txt,lines_a.txt,S_B,"
           "Second\n#END\n";
}

// Holds a temporary game folder and the window for one test. Tests set their seen marks before
// Open, so that the first drawing of the cells already takes them into account.
class GalleryScreen : public TWindowTest<TMainForm> {
  protected:
    GalleryScreen() {
        // The process id keeps test programs that run at the same time out of each other's folder;
        // a folder left behind under a reused id is removed first.
        dir = std::filesystem::temp_directory_path() /
              ("tarvex-gallery-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "graph");
        std::filesystem::create_directories(dir / "text");
        for (const auto& [name, size] : kPictures)
            WriteFlatPicture((dir / "graph" / name).string(), size.first, size.second,
                             MakePixel(ShadeOf(name), 90, 150), 95);
        // The lists and scripts must be on disk before the parts and the window are set up, since
        // one test already uses the filled GalleryList before it calls Open.
        Write("text/CGLIST.csv", CGListText());
        // S_A draws picture 7, the second one of set 0, so its replay has to leave 7 in CGSeen[1].
        Write("text/sc_a.txt", ":S_A\nDRAWBG 7\nGALLERYEND S01\n:S_B\nGALLERYEND S02\n");
        Write("text/lines_a.txt", "");
        SetErrorLogFile((dir / "errors.log").string());
        SetPlatform(&platform);
        SetConfigFolder(dir.string());
        SetScreenshotFolder((dir / "Save").string());
        SetDefaultSettings(ProgramSettings());
        TStartOptions options;
        options.GameDir = dir.string();
        InstallGameParts(options);
        form = std::make_unique<TMainForm>(options);
        // Set a second time, so that a test starts from the defaults whatever building the window
        // did to them.
        SetDefaultSettings(ProgramSettings());
    }
    ~GalleryScreen() override {
        // The window goes first, while the platform it was built on is still installed; the folder
        // goes last, once the log and the settings point elsewhere.
        form.reset();
        SetPlatform(nullptr);
        SetErrorLogFile("");
        SetConfigFolder(".");
        SetDefaultSettings(ProgramSettings());
        GalleryList = TCGListData{};
        std::filesystem::remove_all(dir);
    }
    // The stream is a temporary, so the file is closed when the statement ends. The folder must
    // exist already, and a failed write goes unnoticed here.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
    }

    // The one frame lets the new gallery take its first step, so the caller gets it already
    // browsing.
    TGalleryMode* Open() {
        parent = new TMode(form->RootMode);
        parent->State = 4;
        gallery = OpenGalleryScreen(parent);
        Frame();
        return gallery;
    }
    // Aims at the middle of the picture the sprite shows now, so the sprite must have one.
    // Hittable is not looked at, which lets a test click a locked cell.
    void ClickSprite(const TModeSprite* sprite, MouseButton b = MouseButton::Left) {
        Click(sprite->X + sprite->Picture->Width() / 2, sprite->Y + sprite->Picture->Height() / 2,
              b);
    }
    // Red is enough to tell the pictures apart: ShadeOf goes into that channel, while the other
    // two stay at 90 and 150.
    static uint8_t Shade(const TABitmap* picture, int x, int y) {
        return PixelRed(picture->Pixel(x, y));
    }
    // JPEG does not keep colours exactly, so a difference of 6 passes. The shades lie 20 apart:
    // 160 matches 154 to 166, but not its neighbour 180. The sums are int and do not wrap at 255.
    static bool Near(uint8_t a, uint8_t b) { return a + 6 >= b && b + 6 >= a; }

    std::filesystem::path dir;
    TMode* parent = nullptr;
    TGalleryMode* gallery = nullptr;
};

TEST_F(GalleryScreen, TheRootsGalleryStateOpensIt) {
    ASSERT_TRUE(ScreenAvailable(TScreen::RootGallery));
    form->RootMode->State = 6;
    form->RootStep();
    ASSERT_NE(form->CurMode, form->RootMode);
    EXPECT_EQ(form->CurMode->ModeName, "gALLERYMode");
}

TEST_F(GalleryScreen, PagesWrapBothWays) {
    Open();
    EXPECT_EQ(gallery->State, TGalleryMode::kStateBrowse);
    EXPECT_EQ(gallery->PageCount[0], 2);  // 7 sets
    EXPECT_EQ(gallery->PageCount[1], 1);  // 2 scenes
    EXPECT_EQ(gallery->PageText(), "1/2");
    for (TButtonSprite* cell : gallery->Cells) EXPECT_TRUE(cell->Visible);
    ClickSprite(gallery->PrevButton);  // back from the first page: the last one
    EXPECT_EQ(gallery->CurPage[0], 1);
    EXPECT_EQ(gallery->PageText(), "2/2");
    EXPECT_TRUE(gallery->Cells[0]->Visible);
    // Six cells a page leave only the seventh set for the second page. CurPage counts from 0,
    // PageText from 1.
    for (int i = 1; i < 6; ++i) EXPECT_FALSE(gallery->Cells[size_t(i)]->Visible) << i;
    ClickSprite(gallery->NextButton);
    EXPECT_EQ(gallery->CurPage[0], 0);
    ClickSprite(gallery->TabButtons[1]);
    EXPECT_EQ(gallery->CurTab, 1);
    EXPECT_EQ(gallery->PageText(), "1/1");
    EXPECT_TRUE(gallery->Cells[1]->Visible);
    EXPECT_FALSE(gallery->Cells[2]->Visible);
    EXPECT_EQ(gallery->TabButtons[1]->Picture, gallery->TabButtons[1]->PressedPicture);
}

TEST_F(GalleryScreen, ASetWhoseFirstPictureWasNotShownStaysLocked) {
    // Picture 2 is the first of set 0, so marking it unlocks that set.
    MarkPictureSeenIn(GalleryList, 2, CGSeen);
    CGSeen[11] = 99;  // a later picture of set 1 only
    Open();
    // Set 0 shows its thumbnail; set 1 the empty cell, and it cannot be opened.
    EXPECT_TRUE(Near(Shade(gallery->CellPictures[0], 50, 50), ShadeOf("Thm00002.jpg")));
    EXPECT_TRUE(Near(Shade(gallery->CellPictures[1], 50, 50), ShadeOf("GrlyNull.jpg")));
    EXPECT_TRUE(gallery->Cells[0]->Hittable);
    EXPECT_FALSE(gallery->Cells[1]->Hittable);
    ClickSprite(gallery->Cells[1]);
    EXPECT_EQ(gallery->State, TGalleryMode::kStateBrowse);
    EXPECT_FALSE(gallery->Viewer->Visible);
}

TEST_F(GalleryScreen, ASetIsSteppedThroughAndTheGridComesBack) {
    // Only the first picture is marked, yet the loop below expects all three in the viewer: the
    // first mark decides for the whole set.
    CGSeen[0] = 2;
    Open();
    ClickSprite(gallery->Cells[0]);
    EXPECT_EQ(gallery->State, TGalleryMode::kStateViewing);
    ASSERT_TRUE(gallery->Viewer->Visible);
    const char* shown[] = {"pic00002.jpg", "pic00007.jpg", "pic00015.jpg"};
    // PicIndex is 0, 1 and 2 before the three clicks; the third click, on the last picture, closes
    // the viewer.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(shown[i]);
        EXPECT_EQ(gallery->PicIndex, i);
        EXPECT_TRUE(Near(Shade(gallery->Viewer->Picture, 500, 300), ShadeOf(shown[i])));
        Click(500, 300);
    }
    EXPECT_EQ(gallery->State, TGalleryMode::kStateBrowse);
    EXPECT_FALSE(gallery->Viewer->Visible);
    // A right click closes the viewer without leaving the gallery.
    ClickSprite(gallery->Cells[0]);
    Click(500, 300, MouseButton::Right);
    EXPECT_EQ(gallery->State, TGalleryMode::kStateBrowse);
    EXPECT_FALSE(gallery->Viewer->Visible);
    EXPECT_EQ(form->CurMode, gallery);
}

TEST_F(GalleryScreen, TheCompletionFigure) {
    CGSeen[0] = 2;  // 1 of the 9 pictures listed
    EventSeen[0] = 77;
    Open();
    EXPECT_EQ(gallery->CompletionFigure(), "11.11%");
    ClickSprite(gallery->TabButtons[1]);
    EXPECT_EQ(gallery->CompletionFigure(), "50.00%");
    // No frame runs before the next check, so the figure has to be worked out from the marks at
    // each call. A full count is written without decimals.
    EventSeen[1] = 1;
    EXPECT_EQ(gallery->CompletionFigure(), "100%");
}

TEST_F(GalleryScreen, ASeenSceneWithoutPicturesOpensAndIsReplayed) {
    EventSeen[0] = 5;
    Config[kSkipRead] = 1;
    Open();
    ClickSprite(gallery->TabButtons[1]);
    EXPECT_TRUE(gallery->Cells[0]->Hittable);
    EXPECT_FALSE(gallery->Cells[1]->Hittable);
    EXPECT_TRUE(Near(Shade(gallery->CellPictures[0], 50, 50), ShadeOf("GrlyNull.jpg")));
    ClickSprite(gallery->Cells[0]);
    // The click's frame has started the replay over the gallery.
    EXPECT_EQ(gallery->State, kStateChildRunning);
    ASSERT_NE(form->CurMode, gallery);
    EXPECT_EQ(form->CurMode->ModeName, "AdvMode");
    EXPECT_EQ(Config[kSkipRead], 1);  // the player's setting is left alone
    EventSeen[1] = 1;                 // a mark the replay made
    // The limit of 50 frames makes a replay that does not end fail the next check instead of
    // hanging the test.
    for (int i = 0; i < 50 && form->CurMode != gallery; ++i) Frame();
    ASSERT_EQ(form->CurMode, gallery);
    // The gallery is current again, but it needs a step of its own to leave kStateChildRunning.
    Frame();
    EXPECT_EQ(gallery->State, TGalleryMode::kStateBrowse);
    EXPECT_TRUE(gallery->Cells[1]->Hittable);  // the cells were drawn again
    // The scene's background command marked the picture in the set that lists it.
    EXPECT_EQ(CGSeen[1], 7);
}

TEST_F(GalleryScreen, ARightClickHandsBack21) {
    Open();
    Click(20, 300, MouseButton::Right);
    // The answer must be there right after the click; the opener becomes current after one more
    // frame.
    EXPECT_EQ(parent->ResultCode, kResultBack);
    Frame();
    EXPECT_EQ(form->CurMode, parent);
}

}  // namespace
