#pragma once
// TSelHeadTutorMode ("SelHeadTutor"): the player selection before a new game. One
// full-screen picture, one button that chooses the side, and the easy/hard pair of
// switches of which exactly one is down. Choosing writes SelectedHead and HardChosen
// into the main window; a right click cancels with SelectedHead -1 and leaves
// HardChosen as it was. The root reads them once the screen has closed.

#include <array>
#include <cstdint>

#include "shell/mode.h"

constexpr int32_t kSelHeadBuild = 1;
constexpr int32_t kSelHeadWaiting = 2;

constexpr int kSelectButtonTag = 1;
constexpr int kEasyButtonTag = 7;
constexpr int kHardButtonTag = 8;

class TSelHeadTutorMode : public TMode {
  public:
    explicit TSelHeadTutorMode(TMode* owner);
    ~TSelHeadTutorMode() override;

    int SelectedChoice = 1;
    TModeSprite* BackgroundSprite = nullptr;
    TButtonSprite* SelectButton = nullptr;
    TButtonSprite* EasyButton = nullptr;
    TButtonSprite* HardButton = nullptr;
    // From a selection button's Tag to the side written into SelectedHead.
    static constexpr std::array<int, 2> Choices = {0, 1};

    void UpdateFrame(TObject* Sender, int LagCount) override;
    void RightClick(TModeSprite* Sprite) override;

  private:
    void Build();
    void Switch(TModeSprite* sender);
    void Choose(TModeSprite* sender);
};
