#pragma once
// TDevelopDlgMode ("DevelopDlgMode"): starts the development of one arms at an
// installation of the player's camp. The list holds the arms the camp develops
// itself that are not developed yet and whose predecessor is; choosing one shows its
// evolution chart and its detail (compared with its predecessor), with the costs in
// red where the camp cannot pay. A start pays, marks the installation as developing
// and closes the dialog.

#include <array>
#include <vector>

#include "economy/economy_dlg_mode.h"
#include "economy/scroll_list.h"
#include "world/objects.h"

class TDevelopDlgMode : public TEconomyDlgMode {
  public:
    static constexpr int kRows = 9;

    // The development of `camp` at slot `slot` of area `area`.
    TDevelopDlgMode(TMode* owner, TCamp& camp, int area, int slot);

    TCamp& Camp;
    int AreaIndex;
    int SlotIndex;
    const std::vector<int>& Candidates() const { return candidates_; }
    int ShownArms() const { return shown_arms_; }
    TButtonSprite* StartButton() const { return start_; }
    TModeSprite* Row(int r) const { return rows_[static_cast<size_t>(r)]; }
    TModeSprite* Chart() const { return dialog_; }
    TModeSprite* Detail() const { return detail_; }
    TScrollBar& Scroll() { return scroll_; }

    void ClickRow(int r);
    void Start();

    void MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) override;
    void MouseUp(TObject* Sender, MouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) override;
    void MouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos,
                        bool& Handled) override;

  protected:
    void Build() override;

  private:
    TInst* Inst() const;
    bool CanStart() const;
    void DrawRows();
    void DrawChartAndDetail();

    std::vector<int> candidates_;
    int shown_arms_ = -1;
    TModeSprite* dialog_ = nullptr;
    TModeSprite* detail_ = nullptr;
    std::array<TModeSprite*, kRows> rows_{};
    TButtonSprite* start_ = nullptr;
    TScrollBar scroll_;
};

// Opens the development dialog for `camp` at `inst` over `opener`, which waits.
TDevelopDlgMode* OpenDevelopDialog(TMode& opener, TCamp& camp, TInst& inst);
