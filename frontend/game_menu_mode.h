#pragma once
// TGameMenuMode ("GameMenuMode"): the small menu the strategy screen opens, with five
// entries: save, load, settings, back to the game, back to the title. It only reports
// the chosen entry n as 0x800000 + n in the opener's ResultCode; a right click is
// "back to the game". An entry whose screen is not part of this build is disabled.

#include <array>
#include <cstdint>

#include "shell/mode.h"

constexpr int kMenuSave = 1;
constexpr int kMenuLoad = 2;
constexpr int kMenuSettings = 3;
constexpr int kMenuBackToGame = 4;
constexpr int kMenuToTitle = 5;

constexpr int32_t kGameMenuBuild = 1;
constexpr int32_t kGameMenuWaiting = 2;

class TGameMenuMode : public TMode {
  public:
    explicit TGameMenuMode(TMode* owner);

    TModeSprite* Panel = nullptr;
    std::array<TButtonSprite*, 5> Buttons{};  // Tag 1 … 5

    void UpdateFrame(TObject* Sender, int LagCount) override;
    void RightClick(TModeSprite* Sprite) override;

  private:
    void Build();
    void Choose(TModeSprite* sender);
};

// Opens the game menu over `opener` (drawn beneath it), which waits for the answer.
TGameMenuMode* OpenGameMenu(TMode* opener);

// The screen behind the menu's save (1), load (2) and settings (3) entries, opened and
// shown over `opener` (the strategy screen, for the entries and for its keys for them);
// answers it, or nil when the entry opens nothing or its screen is not part of the
// program. The opener waits for the answer of what was opened.
TMode* OpenMenuScreen(TMode* opener, int entry);
