#pragma once
// TProductDlgMode ("ProductDlgMode"): starts new units at one installation for its
// area's owner. The list holds the developed arms the installation can make; the
// panel shows the chosen one with its costs (red where the camp cannot pay) and the
// row of production places, the first ones taken by the units being produced. The
// start button works while the camp can pay and a place is free; the dialog stays
// open after a start and hands back its code when it is closed.

#include <array>
#include <vector>

#include "economy/economy_dlg_mode.h"
#include "economy/scroll_list.h"
#include "world/objects.h"

class TProductDlgMode : public TEconomyDlgMode {
  public:
    static constexpr int kRows = 12;

    TProductDlgMode(TMode* owner, TInst& inst);

    TInst& Inst;
    const std::vector<int>& Candidates() const { return candidates_; }
    int ProdSlots() const { return slots_; }
    // The arms shown in the panel (-1 before a row was chosen).
    int ShownArms() const { return shown_arms_; }
    TButtonSprite* StartButton() const { return start_; }
    TModeSprite* Row(int r) const { return rows_[static_cast<size_t>(r)]; }
    TScrollBar& Scroll() { return scroll_; }

    // A click on row r (0 = top row).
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
    TCampRec* Stocks() const;
    bool CanStart() const;
    void DrawRows();
    void DrawPanel();
    void DrawSlotIcons();

    std::vector<int> candidates_;
    int slots_ = 0;
    int shown_arms_ = -1;
    int selected_ = -1;  // list index of the selected row, -1 none
    int dialog_x_ = 0, dialog_y_ = 0;
    TModeSprite* dialog_ = nullptr;
    TModeSprite* panel_ = nullptr;
    std::vector<TModeSprite*> icons_;
    std::array<TModeSprite*, kRows> rows_{};
    TButtonSprite* start_ = nullptr;
    TScrollBar scroll_;
};

// Opens the production dialog for `inst` over `opener`, which waits for its code.
TProductDlgMode* OpenProductDialog(TMode& opener, TInst& inst);
