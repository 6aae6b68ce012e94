#pragma once
// TDevelopDlgMode ("DevelopDlgMode"): starts the development of one arms at an
// installation of the player's camp. The list holds the arms the camp develops
// itself that are not developed yet and whose predecessor is; choosing one shows its
// evolution chart and its detail (compared with its predecessor), with the costs in
// red where the camp cannot pay. A start pays, marks the installation as developing
// and closes the dialog.

#include "economy/arms_list_dlg_mode.h"
#include "world/objects.h"

class TDevelopDlgMode : public TArmsListDlgMode {
  public:
    static constexpr int kRows = 9;

    // The development of `camp` at slot `slot` of area `area`.
    TDevelopDlgMode(TMode* owner, TCamp& camp, int area, int slot);

    TCamp& Camp;
    int AreaIndex;
    int SlotIndex;
    int ShownArms() const { return shown_arms_; }
    TButtonSprite* StartButton() const { return start_; }
    TModeSprite* Chart() const { return dialog_; }
    TModeSprite* Detail() const { return detail_; }

    void ClickRow(int r) override;
    void Start();

  protected:
    void Build() override;
    void DrawRow(TABitmap& row, const TArmsRec& arms, int entry) override;

  private:
    TInst* Inst() const;
    bool CanStart() const;
    void DrawChartAndDetail();

    int shown_arms_ = -1;
    TModeSprite* dialog_ = nullptr;
    TModeSprite* detail_ = nullptr;
    TButtonSprite* start_ = nullptr;
};

// Opens the development dialog for `camp` at `inst` over `opener`, which waits.
TDevelopDlgMode* OpenDevelopDialog(TMode& opener, TCamp& camp, TInst& inst);
