#pragma once
// TProductDlgMode ("ProductDlgMode"): starts new units at one installation for its
// area's owner. The list holds the developed arms the installation can make; the
// panel shows the chosen one with its costs (red where the camp cannot pay) and the
// row of production places, the first ones taken by the units being produced. The
// start button works while the camp can pay and a place is free; the dialog stays
// open after a start and hands back its code when it is closed.

#include <vector>

#include "economy/arms_list_dlg_mode.h"
#include "world/objects.h"

class TProductDlgMode : public TArmsListDlgMode {
  public:
    static constexpr int kRows = 12;

    TProductDlgMode(TMode* owner, TInst& inst);

    TInst& Inst;
    int ProdSlots() const { return slots_; }
    // The arms shown in the panel (-1 before a row was chosen).
    int ShownArms() const { return shown_arms_; }
    TButtonSprite* StartButton() const { return start_; }

    void ClickRow(int r) override;
    void Start();

  protected:
    void Build() override;
    void DrawRow(TABitmap& row, const TArmsRec& arms, int entry) override;

  private:
    TCampRec* Stocks() const;
    bool CanStart() const;
    void DrawPanel();
    void DrawSlotIcons();

    int slots_ = 0;
    int shown_arms_ = -1;
    int selected_ = -1;  // list index of the selected row, -1 none
    int dialog_x_ = 0, dialog_y_ = 0;
    TModeSprite* dialog_ = nullptr;
    TModeSprite* panel_ = nullptr;
    std::vector<TModeSprite*> icons_;
    TButtonSprite* start_ = nullptr;
};

// Opens the production dialog for `inst` over `opener`, which waits for its code.
TProductDlgMode* OpenProductDialog(TMode& opener, TInst& inst);
