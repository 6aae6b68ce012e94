#pragma once
// TCarrierDlgMode ("CarrierDlgMode"): the carrier's places on the left, the aircraft
// that may go on board on the right, four at a time; load and unload buttons move the
// selected unit. OK or a right click closes it with the code 0x110000.

#include <array>

#include "combat/carrier_loading.h"
#include "combat/waiting_dlg_mode.h"

constexpr int32_t kCarrierDlgResult = 0x110000;

class TCarrierDlgMode : public TWaitingDlgMode {
  public:
    TCarrierDlgMode(TMode* owner, TButai& carrier);

    TCarrierLoading Loading;
    // The unit selected: a carried one (place 0..3) or a candidate shown (tile 0..3).
    int SelectedPlace = -1;
    int SelectedTile = -1;
    int TopRow = 0;

    void RightClick(TModeSprite* Sprite) override;

    TButtonSprite* LoadButton() const { return load_button_; }
    TButtonSprite* UnloadButton() const { return unload_button_; }
    TModeSprite* PlaceSprite(int place) const { return places_[place]; }
    TModeSprite* TileSprite(int tile) const { return tiles_[tile]; }
    void PressLoad();
    void PressUnload();
    void Close();

  protected:
    void BuildScreen() override;

  private:
    void Redraw();
    void DrawUnit(TABitmap& picture, const TButai* unit, bool selected);

    std::array<TModeSprite*, kCarriedCount> places_{};
    std::array<TModeSprite*, 4> tiles_{};
    TButtonSprite* load_button_ = nullptr;
    TButtonSprite* unload_button_ = nullptr;
};
