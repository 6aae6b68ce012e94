#pragma once
// TTitleMode ("TitleMode"): the first screen of every run. On the first visit it
// shows the logo pictures with cross-fades and the opening scene, then the title
// picture with its five buttons: new game, load, gallery (placed off screen),
// settings, quit. Later visits in the same run go straight to the menu.
//
// Answers to the root: 0 new game and 4 quit through ReturnResult; a saved game
// chosen on the load screen writes 1 into the root's ResultCode.

#include <array>
#include <cstdint>

#include "shell/mode.h"

// One picture of the logo sequence and the pause before the cross-fade away from it.
struct TlogoSCN {
    const char* Picture;
    uint32_t Time;
};
extern const std::array<TlogoSCN, 4> LogoTable;

// The title's states.
constexpr int32_t kTitleBuild = 1;
constexpr int32_t kTitleIdle = 2;
constexpr int32_t kTitleWaitFade = 3;
constexpr int32_t kTitleShowMenu = 4;
constexpr int32_t kTitleLogoPause = 11;
constexpr int32_t kTitleCrossFade = 12;
constexpr int32_t kTitleLoadLogo = 13;
constexpr int32_t kTitleOpening = 20;
// What state kTitleWaitFade waits for.
constexpr int32_t kTitlePhaseMenu = 2;
constexpr int32_t kTitlePhaseLogo = 11;

// Button tags.
constexpr int kTitleNewGame = 1;
constexpr int kTitleLoad = 2;
constexpr int kTitleGallery = 3;
constexpr int kTitleSettings = 4;
constexpr int kTitleQuit = 5;

class TTitleMode : public TMode {
  public:
    explicit TTitleMode(TMode* owner);

    TModeSprite* LogoSprite = nullptr;
    std::array<TButtonSprite*, 5> Buttons{};  // Tag 1 … 5
    int ImageIndex = 0;  // the picture LogoSprite shows; ImageIndex + 1 is the next one
    int LogoIndex = 0;
    int32_t Phase = 0;
    uint32_t Tick = 0;
    int Blend = 0;

    void UpdateFrame(TObject* Sender, int LagCount) override;
    void KeyDown(TObject* Sender, int& Key, TShiftState Shift) override;
    void RightClick(TModeSprite* Sprite) override;

    // What a click on a title button does.
    void ButtonClick(TModeSprite* button);

  private:
    void Build();
    void LoadLogos();
    void ShowMenu();
    void StartOpening();
    void ChildReturned();
    void CrossFadeStep();
    void Skip();
    // Loads picture file `name` into image `index` in place.
    // The dark, framed strip behind the menu buttons, drawn onto the title picture.
    void DrawMenuPanel(TABitmap& picture) const;
    void LoadInto(int index, const char* name);
    void OpenChild(int tag);
};
