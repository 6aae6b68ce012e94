#pragma once
// TLicenseDlgMode ("LicenseDlgMode"): an ally offers the licence of weapons it has
// developed. A notice comes first; its button opens the list of offers with their
// ratings and prices, where the player may buy one that the funds cover. Either way
// the scene behind is told that the dialog is over.

#include <array>
#include <vector>

#include "combat/waiting_dlg_mode.h"
#include "world/objects.h"

class TLicenseDlgMode : public TWaitingDlgMode {
  public:
    static constexpr int kRowsShown = 9;

    TLicenseDlgMode(TMode* owner, TWorld& world, TCamp& player, std::vector<int> offers,
                    int32_t turn);

    std::vector<int> Offers;  // arms indexes
    int TopRow = 0;
    int Selected = -1;  // arms index, -1 none

    bool ShowsList() const { return list_shown_; }
    bool BuyEnabled() const;
    TModeSprite* RowSprite(int row) const { return rows_[row]; }
    TButtonSprite* BuyButton() const { return buy_button_; }
    // The notice's button: the list opens.
    void OpenList();
    void SelectRow(int row);
    void Buy();
    void Close();

  protected:
    void BuildScreen() override;

  private:
    void BuildList();
    void Redraw();

    TWorld& world_;
    TCamp& player_;
    int32_t turn_;
    bool list_shown_ = false;
    std::vector<TModeSprite*> notice_;
    std::array<TModeSprite*, kRowsShown> rows_{};
    TButtonSprite* buy_button_ = nullptr;
};
