#pragma once
// What the production and development dialogs share: a list of arms shown in a column
// of row sprites with a scroll bar beside it, moved by its buttons, its slider and the
// wheel. Each dialog says what a row shows and what a click on it does.

#include <string>
#include <vector>

#include "economy/economy_dlg_mode.h"
#include "economy/scroll_list.h"

class TArmsListDlgMode : public TEconomyDlgMode {
  public:
    // Arms indices, in list order.
    const std::vector<int>& Candidates() const { return candidates_; }
    TModeSprite* Row(int r) const { return rows_[static_cast<size_t>(r)]; }
    TScrollBar& Scroll() { return scroll_; }

    // A click on row r (0 = top row).
    virtual void ClickRow(int r) = 0;

    void MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) override;
    void MouseUp(TObject* Sender, MouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) override;
    void MouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos,
                        bool& Handled) override;

  protected:
    using TEconomyDlgMode::TEconomyDlgMode;

    // Where the rows stand on the screen and how the bar sits beside them.
    struct TListLayout {
        std::string RowPicture;
        int X = 0, Y = 0;  // the top row
        int Step = 0;      // from one row to the next
        int Rows = 0;
        int RowZ = 0;
        int DefaultRowWidth = 0;  // when the row picture is missing
        int BarGap = 0;           // from the rows' right edge to the bar
        int BarZ = 0;
        std::string Track;
    };
    // Builds the rows and the bar for `candidates` and draws the rows.
    void BuildList(std::vector<int> candidates, const TListLayout& layout);

    // The list entry row r shows, or -1 when it shows none.
    int EntryOfRow(int r) const;
    // Every row gets its clean picture again and each row that shows an entry is drawn.
    void DrawRows();
    virtual void DrawRow(TABitmap& row, const TArmsRec& arms, int entry) = 0;
    // The frame around the chosen row.
    static void FrameRow(TABitmap& row);

  private:
    std::vector<int> candidates_;
    std::vector<TModeSprite*> rows_;
    std::string row_picture_;
    TScrollBar scroll_;
};
