#pragma once
// TCombatDlgMode ("TCombatDlgMode"): one battle round over the strategy mode. The
// shown form (the player takes part) draws both formations, the defended
// installation and the message roll, and plays every shot as labelled, timed
// effects; the automatic form (two computer camps) fights the round at once and
// shows nothing. Either way the dialog hands the code 0x40000 back to its opener.

#include <array>
#include <cstdint>

#include "combat/combat_round.h"
#include "shell/mode.h"

constexpr int32_t kCombatDlgResult = 0x40000;

class TCombatDlgMode : public TMode {
  public:
    // `hard` is the game difficulty (breakdowns happen on Hard only).
    TCombatDlgMode(TMode* owner, TCombatInfo& info, bool autoMode, bool hard);

    TCombatInfo& Info;
    uint8_t AutoMode = 0;
    uint8_t FastMode = 0;
    int32_t ReturnCode = kCombatDlgResult;
    TCombatRound& Round() { return round_; }
    TButtonSprite* OkButton() const { return ok_button_; }

    void UpdateFrame(TObject* Sender, int LagCount) override;
    void KeyDown(TObject* Sender, int& Key, TShiftState Shift) override;
    void KeyUp(TObject* Sender, int& Key, TShiftState Shift) override;

  private:
    void SetupRound();
    void BuildDialog();
    void Redraw();
    void PlayNextEffect();
    void FinishRound();
    void CloseDialog();
    void ShowLabel(TModeSprite* label, const TButai* unit);
    void Wait();
    void DrawRoll();
    TModeSprite* TileOf(const TButai* unit) const;

    struct TTile {
        TButai* Unit = nullptr;
        TModeSprite* Icon = nullptr;
        TModeSprite* Info = nullptr;
        TModeSprite* Broken = nullptr;
    };

    TCombatRound round_;
    bool hard_;
    bool ctrl_fast_ = false;
    int dialog_x_ = 0, dialog_y_ = 0;
    std::array<TTile, 13> tiles_{};  // by display place 0..5 left, 7..12 right
    TModeSprite* inst_tile_ = nullptr;
    TModeSprite* roll_ = nullptr;
    TModeSprite* attack_label_ = nullptr;
    TModeSprite* hit_label_ = nullptr;
    TButtonSprite* ok_button_ = nullptr;
    int number_font_ = -1;
    uint32_t wait_until_ = 0;
};
