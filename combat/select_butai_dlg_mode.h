#pragma once
// TSelectButaiDlgMode: the player forms the battle line before a battle the player
// fights. Tabs choose the group (air, sea, land), eighteen tiles show the candidates,
// six places the line (front row above, rear row below), and when the player attacks
// a land area the installations of the area are the targets. OK hands 0x100000 back
// to the strategy mode, which then fights the battle.

#include <array>
#include <memory>

#include "combat/battle_line.h"
#include "combat/waiting_dlg_mode.h"

constexpr int32_t kSelectButaiResult = 0x100000;

class TSelectButaiDlgMode : public TWaitingDlgMode {
  public:
    TSelectButaiDlgMode(TMode* owner, TCombatInfo& info, TCamp& player);

    TBattleLine Line;

    void KeyDown(TObject* Sender, int& Key, TShiftState Shift) override;
    void MouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) override;
    void MouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos,
                        bool& Handled) override;

    // The dialog's pieces, for the tests and the clicks.
    TButtonSprite* OkButton() const { return ok_button_; }
    TModeSprite* TileSprite(int tile) const { return tiles_[tile]; }
    TModeSprite* PlaceSprite(int place) const { return places_[place]; }
    TButtonSprite* TabButton(int tab) const { return tabs_[tab]; }
    TModeSprite* TargetSprite(int slot) const { return targets_[slot]; }
    TModeSprite* EnemyRowSprite(int row) const { return enemy_rows_[row]; }
    TModeSprite* EnemyIconSprite(int place) const { return enemy_icons_[place]; }
    TModeSprite* DefendedInstSprite() const { return defended_inst_; }
    void PressOk();

  protected:
    void BuildScreen() override;

  private:
    void Redraw();
    void DrawUnit(TABitmap& picture, const TButai* unit, bool cursor, bool framed);

    int dialog_x_ = 0, dialog_y_ = 0;
    std::array<TButtonSprite*, kTabCount> tabs_{};
    std::array<TModeSprite*, kTilesShown> tiles_{};
    std::array<TModeSprite*, kPlacesPerSide> places_{};
    std::array<TModeSprite*, kSlotCount> targets_{};
    std::array<int, kSlotCount> target_icons_{};
    // The other side's rows: their pictures, its placed units' icons, and the
    // defended installation.
    std::array<TModeSprite*, 2> enemy_rows_{};
    std::array<TModeSprite*, kPlacesPerSide> enemy_icons_{};
    TModeSprite* defended_inst_ = nullptr;
    int break_icon_ = -1;
    TModeSprite* title_ = nullptr;
    TButtonSprite* ok_button_ = nullptr;
};
