#pragma once
// TGalleryMode ("gALLERYMode"): the gallery. Two tabs, picture sets and scenes, six
// cells a page with a thumbnail for every entry already met (entries not met yet
// show the empty cell and cannot be opened). A picture set opens full screen and a
// click steps through its pictures; a scene is replayed in a scene mode over the
// gallery. A right click closes the viewer, or else hands 21 (back) to the opener.
//
// A replayed scene must show every message, so its interpreter is told that text
// already read may not be skipped; the player's own setting is never changed, so
// whatever saves the settings meanwhile saves it as the player left it.

#include <array>
#include <string>

#include "platform/abitmap.h"
#include "shell/mode.h"

constexpr int kGalleryCellsPerPage = 6;

class TGalleryMode : public TMode {
  public:
    static constexpr int kTabPictures = 0;
    static constexpr int kTabScenes = 1;
    // States beyond the common ones.
    static constexpr int kStateBuild = 1;
    static constexpr int kStateBrowse = 2;
    static constexpr int kStateViewing = 4;
    static constexpr int kStateStartScene = 5;

    explicit TGalleryMode(TMode* owner);

    std::array<int, 2> PageCount{1, 1};  // of the picture tab and the scene tab
    std::array<int, 2> CurPage{0, 0};
    int CurTab = kTabPictures;
    int OpenedEntry = 0;     // the record opened last
    int PicIndex = 0;        // the picture field being viewed
    bool ShotShown = false;  // the last scene cell drawn showed a screenshot file
    std::string ShotPath;
    TABitmap ShotBitmap;

    TModeSprite* BackgroundSprite = nullptr;
    TModeSprite* Viewer = nullptr;
    std::array<TButtonSprite*, 2> TabButtons{};                  // Tag 1, 2
    TButtonSprite* PrevButton = nullptr;                         // Tag 4
    TButtonSprite* NextButton = nullptr;                         // Tag 5
    std::array<TButtonSprite*, kGalleryCellsPerPage> Cells{};    // Tag 6 … 11
    std::array<TABitmap*, kGalleryCellsPerPage> CellPictures{};  // owned by Images

    // The texts of the header, as drawn: "page/pages" and the completion figure.
    std::string PageText() const;
    std::string CompletionFigure() const;

    void UpdateFrame(TObject* Sender, int LagCount) override;
    void RightClick(TModeSprite* Sprite) override;

    // The button handlers.
    void SwitchTab(int tag);
    void TurnPage(int tag);
    void OpenEntry(int tag);
    void NextPicture();

  private:
    void Build();
    void DrawHeader();
    void DrawCells();
    void DrawPictureCell(int cell, int entry);
    void DrawSceneCell(int cell, int entry);
    void ShowPicture();
    void CloseViewer();
    void StartScene();
    void ShowTab();

    int tab_normal_[2] = {0, 0};  // first image of each tab strip
};

// Pages for `count` entries: count div 6, one more for a part page, at least 1.
int GalleryPageCount(int count);

// Opens the gallery over `opener` (the title, or the root mode).
TGalleryMode* OpenGalleryScreen(TMode* opener);
