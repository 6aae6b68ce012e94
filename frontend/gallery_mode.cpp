/*
 * Runs the gallery screen as a small state machine stepped by UpdateFrame: the first frame builds
 * the sprites, and after that clicks change the state. CurTab and CurPage decide everything the
 * header and the cells show, so the button handlers change them first and then redraw. OpenEntry
 * turns a cell into a record number, which either the picture viewer or a scene replay uses. A
 * replay is started by a later frame and reports back through ResultCode, after which the cells
 * are drawn again from the marks in CGSeen and EventSeen.
 */
#include "frontend/gallery_mode.h"

#include <filesystem>

#include "adv/adv_mode.h"
#include "adv/scene_request.h"
#include "frontend/cg_list.h"
#include "frontend/config_file.h"
#include "frontend/scene_links.h"
#include "media/game_storages.h"
#include "media/log.h"
#include "media/loose_files.h"
#include "media/memory_stream.h"
#include "media/picture_decoder.h"
#include "media/stg_bitmap.h"
#include "media/text_draw.h"
#include "platform/common/safe_file.h"
#include "shell/main_form.h"
#include "shell/picture_source.h"

namespace {

// The two tabs have consecutive tags, and so do the six cells (6 to 11), so a handler gets the tab
// or cell number by subtracting the first tag of its group.
constexpr int kTagFirstTab = 1;
constexpr int kTagPrev = 4;
constexpr int kTagNext = 5;
constexpr int kTagFirstCell = 6;
// Places inside a cell's own picture, not on the screen. The width and height apply to scaled
// screenshots; a thumbnail file is drawn from the corner alone.
constexpr int kThumbX = 6, kThumbY = 6, kThumbW = 200, kThumbH = 150;
constexpr int kCaptionX = 8, kCaptionY = 166;
constexpr const char* kEmptyCell = "GrlyNull.jpg";

void StopMusic() {
    if (MainForm) MainForm->PlayBGM(0);
}

void PlaySound(int no) {
    if (MainForm) MainForm->PlaySE(no);
}

std::string ThumbnailName(const std::string& base) {
    return "Thm" + base + ".jpg";
}

// Whether a picture file is there to be loaded: loose in "graph\" or in an archive.
bool PictureExists(const std::string& name) {
    return FindLooseFile("graph\\", name) || Graph2Storage.Contains(name) ||
           GraphStorage.Contains(name);
}

// A scene's screenshot file ("SSS" + key + suffix + ".jpg" beside the saves); empty
// when the key cannot be part of a file name or there is no such file.
std::string ScreenshotFile(const std::string& key, const std::string& suffix) {
    // The key becomes part of a path, so it is tested before the path is put together.
    if (!IsAllowedScreenshotName(key)) return "";
    const std::string path = ScreenshotFolder() + "/SSS" + key + suffix + ".jpg";
    std::error_code ec;
    // With the error code the test does not throw; a path that cannot be examined counts as no
    // file.
    return std::filesystem::is_regular_file(path, ec) ? path : "";
}

// Reads a JPEG file; false, with an "Err:" line, when it cannot be read or decoded.
bool LoadJpegFile(const std::string& path, TABitmap& out) {
    const TFileRead read = ReadFileSafely(path, TFileKind::Picture);
    std::string error = read.error;
    const std::vector<uint8_t>& bytes = read.bytes;
    // `error` starts with the reader's message, and the decoder is not called without bytes, so
    // the log line names whichever step failed.
    if (bytes.empty() || !DecodeJpeg(bytes.data(), bytes.size(), out, error)) {
        LogError("screenshot " + path + " not readable" + (error.empty() ? "" : ": " + error));
        return false;
    }
    return true;
}

// Draws all of `src` scaled into the rectangle (x, y, w, h) of `dst`, nearest pixel.
void DrawStretched(TABitmap& dst, int x, int y, int w, int h, const TABitmap& src) {
    // An empty source has no pixel to take, not even for the first target pixel.
    if (src.Empty() || w <= 0 || h <= 0) return;
    for (int j = 0; j < h; ++j) {
        // Multiplying before dividing keeps the scale exact, in 64 bits so that the product cannot
        // overflow. A source 600 high drawn 150 high gives row 149 * 600 / 150 = 596, always below
        // the source height.
        const int sy = int(int64_t(j) * src.Height() / h);
        for (int i = 0; i < w; ++i) {
            const int sx = int(int64_t(i) * src.Width() / w);
            dst.SetPixel(x + i, y + j, src.Pixel(sx, sy));
        }
    }
}

}  // namespace

int GalleryPageCount(int count) {
    // 13 entries make 13 / 6 = 2 full pages and one part page, so 3. No entries still give one
    // page, which keeps page 0 valid and the header at "1/1".
    const int pages = count / kGalleryCellsPerPage + (count % kGalleryCellsPerPage != 0 ? 1 : 0);
    return pages < 1 ? 1 : pages;
}

TGalleryMode* OpenGalleryScreen(TMode* opener) {
    // The gallery frees itself once it reaches kStateFinished, so the caller must not delete the
    // answer or keep it beyond that.
    auto* gallery = new TGalleryMode(opener);
    opener->ShowOverParent(gallery);
    return gallery;
}

TGalleryMode::TGalleryMode(TMode* owner) : TMode(owner) {
    State = kStateBuild;
    ModeName = "gALLERYMode";
    CurPage = {0, 0};
    // The counts are taken once, here, so GalleryList has to be filled before the gallery is made.
    PageCount = {GalleryPageCount(GalleryList.CGCount), GalleryPageCount(GalleryList.EventCount)};
    // A click on the mode itself goes the same way as one on the viewer; NextPicture ignores it
    // unless a picture is open.
    OnClick = [this](TMode*, TModeSprite*) { NextPicture(); };
}

void TGalleryMode::UpdateFrame(TObject* Sender, int LagCount) {
    TMode::UpdateFrame(Sender, LagCount);
    switch (State) {
        case kStateBuild:
            StopMusic();
            Build();
            State = kStateBrowse;
            break;
        case kStateStartScene:
            // StartScene sets no State itself. It relies on ShowOverParent to move the gallery out
            // of this state; otherwise the next frame would start the scene again.
            StartScene();
            break;
        case kStateFinished:
            Screen->Dirty = true;
            // Free comes last, since no member may be used after it.
            Free();
            break;
        // Runs each frame while a replay lies over the gallery, and does no more than ask for a
        // repaint until one of the two end codes arrives.
        case kStateChildRunning:
            Screen->Dirty = true;
            // A replay may have marked more entries as seen: the cells show them.
            if (ResultCode == kResultSlgEnded) {
                StopMusic();
                State = kStateBrowse;
                DrawCells();
            } else if (ResultCode == kResultSceneEnded) {
                StopMusic();
                Viewer->SetVisible(false);
                State = kStateBrowse;
                DrawCells();
            }
            break;
        default:
            break;
    }
}

void TGalleryMode::Build() {
    // The background.
    BackgroundSprite = AddSprite(new TModeSprite, LoadImage("Glry.jpg"), 0, 0, 0, 255, false, true);
    // The two tabs: picture sets and scenes.
    for (int t = 0; t < 2; ++t) {
        const int first = LoadImage(t == 0 ? "Glry_Tag01.jpg" : "Glry_Tag02.jpg", 4, 1);
        // LoadImage cuts the strip into four images and answers the number of the first. It is
        // kept so that ShowTab can later choose between the normal image (+0) and the pressed one
        // (+2).
        tab_normal_[t] = first;
        auto* tab = AddSprite(new TButtonSprite, first, t == 0 ? 330 : 550, 9, 1, 255, false, true);
        tab->HoverPicture = Images.Get(first + 1);
        tab->PressedPicture = Images.Get(first + 2);
        tab->Tag = kTagFirstTab + t;
        tab->OnClick = [this](TModeSprite* s) { SwitchTab(s->Tag); };
        TabButtons[size_t(t)] = tab;
    }
    // The page arrows.
    const auto page_button = [this](const char* name, int x, int tag) {
        // Colour-keyed: the arrows' pictures have keyed corners.
        auto* button = AddStripButton(name, x, 558, 2, true);
        button->Tag = tag;
        button->OnClick = [this](TModeSprite* s) { TurnPage(s->Tag); };
        return button;
    };
    PrevButton = page_button("ScBtn_Lf.png", 586, kTagPrev);
    NextButton = page_button("ScBtn_Rt.png", 694, kTagNext);
    // Six thumbnail cells, three to a row.
    for (int i = 0; i < kGalleryCellsPerPage; ++i) {
        // Each cell loads a picture of its own, because thumbnail and caption are painted straight
        // into it; a shared one would show the same entry in all six cells.
        const int index = Images.Add(LoadPictureFile(kEmptyCell));
        CellPictures[size_t(i)] = Images.Get(index);
        // Column and row of the cell: i = 4 gives k = 1 and j = 1, so the cell stands at (300,
        // 338).
        const int k = i % 3, j = i / 3;
        auto* cell =
            AddSprite(new TButtonSprite, index, 86 + 214 * k, 96 + 242 * j, 1, 255, true, true);
        cell->Tag = kTagFirstCell + i;
        cell->OnClick = [this](TModeSprite* s) { OpenEntry(s->Tag); };
        Cells[size_t(i)] = cell;
    }
    // The full-screen viewer of a picture set, hidden until a cell opens one.
    Viewer = AddSprite(new TModeSprite, LoadImage("pic00000.jpg"), 0, 0, 10, 255, false, false);
    Viewer->OnClick = [this](TModeSprite*) { NextPicture(); };
    // The first tab's first page.
    ShowTab();
    DrawHeader();
    DrawCells();
}

std::string TGalleryMode::PageText() const {
    // Pages count from 0 inside and from 1 on the screen: page 0 of 3 reads "1/3".
    return std::to_string(CurPage[size_t(CurTab)] + 1) + "/" +
           std::to_string(PageCount[size_t(CurTab)]);
}

std::string TGalleryMode::CompletionFigure() const {
    // The picture tab is measured in single pictures, not in sets, while the scene tab counts
    // entries.
    if (CurTab == kTabPictures)
        return CompletionText(SeenPictureCount(GalleryList, CGSeen), GalleryList.CGPictureCount);
    return CompletionText(SeenSceneCount(GalleryList, EventSeen), GalleryList.EventCount);
}

void TGalleryMode::ShowTab() {
    // The chosen tab stays pressed, also when the pointer passes over it.
    for (int t = 0; t < 2; ++t) {
        TButtonSprite* tab = TabButtons[size_t(t)];
        // The chosen tab gets the third image of its strip as its normal picture, the same one it
        // shows when pressed.
        tab->NormalPicture = Images.Get(tab_normal_[t] + (t == CurTab ? 2 : 0));
        tab->SetPicture(tab->NormalPicture);
    }
}

void TGalleryMode::DrawHeader() {
    // Reloading the background erases the old header.
    SetSpritePicture(BackgroundSprite, "GLRY.jpg", -1, -1, -1, 255, false, true);
    TFont font;
    font.Height = 16;
    font.Color = MakePixel(255, 255, 255);
    // The text is painted into the background's own bitmap and stays there until the picture is
    // loaded again. Every change of page, tab or completion figure therefore needs DrawHeader as a
    // whole.
    DrawTextSmooth(*BackgroundSprite->Picture, 636, 561, PageText(), font);
    DrawTextSmooth(*BackgroundSprite->Picture, 392, 561, CompletionFigure(), font);
    Screen->Dirty = true;
}

void TGalleryMode::DrawCells() {
    for (int i = 0; i < kGalleryCellsPerPage; ++i) {
        // Cell 3 of page 2 shows entry 2 * 6 + 3 = 15. On a part page the number runs past the end
        // of the list, and the cell drawers hide such cells.
        const int entry = CurPage[size_t(CurTab)] * kGalleryCellsPerPage + i;
        if (CurTab == kTabPictures)
            DrawPictureCell(i, entry);
        else
            DrawSceneCell(i, entry);
    }
    Screen->Dirty = true;
}

void TGalleryMode::DrawPictureCell(int cell, int entry) {
    TButtonSprite* sprite = Cells[size_t(cell)];
    if (entry >= GalleryList.CGCount) {
        sprite->SetVisible(false);
        return;
    }
    sprite->SetVisible(true);
    TABitmap& picture = *CellPictures[size_t(cell)];
    // Copying a fresh empty cell over the bitmap erases the old thumbnail and caption, while the
    // address held in CellPictures stays the same.
    picture = *LoadPictureFile(kEmptyCell);
    const TCGRecord& record = GalleryList.CGList[size_t(entry)];
    // A set has kCGMarksPerSet marks in a row, and the first one decides: once its first picture
    // is seen, the whole set can be opened.
    const bool seen = CGSeen[size_t(entry) * kCGMarksPerSet] != 0;
    if (seen) DrawPictureFile(picture, kThumbX, kThumbY, ThumbnailName(record.Pictures[0]));
    sprite->Hittable = seen;
    DrawTextSharp(picture, kCaptionX, kCaptionY, record.Name, TFont{});
    sprite->SetPicture(&picture);
}

void TGalleryMode::DrawSceneCell(int cell, int entry) {
    TButtonSprite* sprite = Cells[size_t(cell)];
    if (entry >= GalleryList.EventCount) {
        sprite->SetVisible(false);
        return;
    }
    sprite->SetVisible(true);
    TABitmap& picture = *CellPictures[size_t(cell)];
    picture = *LoadPictureFile(kEmptyCell);
    const TEventRecord& record = GalleryList.EventList[size_t(entry)];
    const bool seen = EventSeen[size_t(entry)] != 0;
    if (seen) {
        const std::string thumbnail = ThumbnailName(record.Key);
        // A thumbnail among the game's pictures comes first. Without one the small screenshot
        // ("s") is tried, then the full-size one, scaled into the thumbnail's place.
        if (PictureExists(thumbnail)) {
            DrawPictureFile(picture, kThumbX, kThumbY, thumbnail);
            ShotShown = false;
        } else {
            ShotPath = ScreenshotFile(record.Key, "s");
            if (ShotPath.empty()) ShotPath = ScreenshotFile(record.Key, "");
            if (!ShotPath.empty()) {
                TABitmap shot;
                if (LoadJpegFile(ShotPath, shot))
                    DrawStretched(picture, kThumbX, kThumbY, kThumbW, kThumbH, shot);
                ShotShown = true;
            }
        }
    }
    sprite->Hittable = seen;
    DrawTextSharp(picture, kCaptionX, kCaptionY, record.Name, TFont{});
    sprite->SetPicture(&picture);
}

void TGalleryMode::SwitchTab(int tag) {
    PlaySound(102);
    // Tags 1 and 2 become tabs 0 and 1. CurTab must change before the drawing calls below, which
    // all read it. CurPage is left alone, so each tab comes back on the page it was left at.
    CurTab = tag - kTagFirstTab;
    ShowTab();
    PrevButton->SetVisible(true);
    NextButton->SetVisible(true);
    StopMusic();
    DrawHeader();
    DrawCells();
}

void TGalleryMode::TurnPage(int tag) {
    PlaySound(107);
    int& page = CurPage[size_t(CurTab)];
    const int pages = PageCount[size_t(CurTab)];
    // `page` refers into CurPage, so this turns the current tab's page, wrapping at both ends:
    // with 3 pages, back from 0 goes to 2 and on from 2 goes to 0. A single page stays at 0.
    page =
        tag == kTagPrev ? (page == 0 ? pages - 1 : page - 1) : (page + 1 >= pages ? 0 : page + 1);
    PrevButton->SetVisible(true);
    NextButton->SetVisible(true);
    DrawHeader();
    DrawCells();
}

void TGalleryMode::OpenEntry(int tag) {
    State = kStateViewing;
    // Tag 8 on page 2 is entry 8 - 6 + 2 * 6 = 14.
    OpenedEntry = tag - kTagFirstCell + CurPage[size_t(CurTab)] * kGalleryCellsPerPage;
    if (CurTab == kTabPictures) {
        if (OpenedEntry < GalleryList.CGCount &&
            CGSeen[size_t(OpenedEntry) * kCGMarksPerSet] != 0) {
            PicIndex = 0;
            ShowPicture();
        }
        return;
    }
    if (OpenedEntry >= GalleryList.EventCount || EventSeen[size_t(OpenedEntry)] == 0) return;
    // A scene drawn from its screenshot opens on the full-size one, when it exists.
    const std::string key = GalleryList.EventList[size_t(OpenedEntry)].Key;
    const std::string full = ScreenshotFile(key, "");
    // The file is decoded only when no thumbnail exists. It goes into a member, not a local,
    // because the viewer is handed its address and goes on showing it after the handler returns.
    if (!PictureExists(ThumbnailName(key)) && !full.empty() && LoadJpegFile(full, ShotBitmap))
        SetSpriteBitmap(Viewer, &ShotBitmap, 0, 0, -1, 255, false, true);
    // The scene is not started inside the click handler; UpdateFrame does it when it next sees
    // this state.
    State = kStateStartScene;
}

void TGalleryMode::ShowPicture() {
    const std::string& field = GalleryList.CGList[size_t(OpenedEntry)].Pictures[size_t(PicIndex)];
    // An empty field leaves the viewer as it is.
    if (field == kCGNoPicture) return;
    SetSpritePicture(Viewer, "pic" + field + ".jpg", 0, 0, -1, 255, false, true);
    Screen->Dirty = true;
}

void TGalleryMode::NextPicture() {
    if (State != kStateViewing) return;
    // The limit is tested first, so the field after the last is not read. The first empty field
    // ends the set, and a click on the last picture closes the viewer.
    if (PicIndex < kCGPictureFields - 1 &&
        GalleryList.CGList[size_t(OpenedEntry)].Pictures[size_t(PicIndex + 1)] != kCGNoPicture) {
        ++PicIndex;
        ShowPicture();
        return;
    }
    CloseViewer();
}

void TGalleryMode::CloseViewer() {
    State = kStateBrowse;
    Viewer->SetVisible(false);
    OpenedEntry = 0;
    Screen->Dirty = true;
}

void TGalleryMode::RightClick(TModeSprite* Sprite) {
    TMode::RightClick(Sprite);
    if (State == kStateViewing) {
        CloseViewer();
        return;
    }
    // While the gallery is being built, or a scene is starting or running, a right click does
    // nothing here.
    if (State != kStateBrowse) return;
    // The answer is in the opener's ResultCode before the gallery goes; the next UpdateFrame frees
    // it.
    if (Parent) Parent->ResultCode = kResultBack;
    StopMusic();
    State = kStateFinished;
}

void TGalleryMode::StartScene() {
    const TEventRecord& record = GalleryList.EventList[size_t(OpenedEntry)];
    // The scene mode is given nothing but its owner, so script, line list and label travel through
    // the request, which is set before the mode is made.
    SetSceneRequest(record.Script, record.List, record.Label);
    auto* scene = new TAdvMode(this);
    LinkSceneToSettingsAndGallery(*scene);
    // Every message of a replay is shown; the player's setting stays as it is.
    scene->Script->SkipReadEnabled = [] { return false; };
    ShowOverParent(scene);
}
