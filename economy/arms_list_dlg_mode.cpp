/*
 * Shows a long list of arms through a fixed set of row sprites: the sprites stay put, and the
 * scroll bar's first entry decides which candidate each one displays. BuildList must run first,
 * since it creates both the rows and the bar and gives the bar DrawRows as its callback. The
 * derived dialog fills in a row's content through DrawRow and reacts to clicks through ClickRow.
 * Mouse events go to the base class first and then to the bar.
 */
#include "economy/arms_list_dlg_mode.h"

#include <utility>

#include "media/text_draw.h"
#include "world/tables.h"

void TArmsListDlgMode::BuildList(std::vector<int> candidates, const TListLayout& layout) {
    candidates_ = std::move(candidates);
    row_picture_ = layout.RowPicture;
    rows_.assign(static_cast<size_t>(layout.Rows), nullptr);
    int row_height = layout.Step;
    for (int r = 0; r < layout.Rows; ++r) {
        TModeSprite* row =
            AddPicture(row_picture_, layout.X, layout.Y + layout.Step * r, layout.RowZ);
        row->Tag = r;
        row->OnClick = [this, r](TModeSprite*) { ClickRow(r); };
        rows_[static_cast<size_t>(r)] = row;
        if (row->Picture != nullptr) row_height = row->Picture->Height();
    }
    // Row 0 is read unconditionally, so a layout needs at least one row.
    const int row_width =
        rows_[0]->Picture != nullptr ? rows_[0]->Picture->Width() : layout.DefaultRowWidth;
    // The bar spans from the top of the first row to the bottom of the last: 9 rows at step 24
    // with pictures 24 high give 24 * 8 + 24 = 216.
    scroll_.Build(*this, layout.X + row_width + layout.BarGap, layout.Y,
                  layout.Step * (layout.Rows - 1) + row_height, layout.BarZ, layout.Track,
                  layout.Rows, [this] { DrawRows(); });
    scroll_.SetCount(static_cast<int>(candidates_.size()));
    DrawRows();
}

int TArmsListDlgMode::EntryOfRow(int r) const {
    // With first entry 5, row 8 shows entry 13; if there are only 12 candidates the result is -1.
    const int entry = scroll_.First() + r;
    return entry >= 0 && entry < static_cast<int>(candidates_.size()) ? entry : -1;
}

void TArmsListDlgMode::DrawRows() {
    for (size_t r = 0; r < rows_.size(); ++r) {
        TModeSprite* row = rows_[r];
        // The clean picture has to come back before drawing, or the text and frame of the entry
        // shown earlier would stay underneath. Rows past the end of the list are thereby left
        // blank.
        Reload(row, row_picture_);
        const int entry = EntryOfRow(static_cast<int>(r));
        if (row->Picture == nullptr || entry < 0) continue;
        DrawRow(*row->Picture,
                ArmsTable[static_cast<size_t>(candidates_[static_cast<size_t>(entry)])], entry);
    }
    Changed();
}

void TArmsListDlgMode::FrameRow(TABitmap& row) {
    DrawFrame(row, 0, 0, MakePixel(200, 40, 40), row.Height() - 1, row.Width() - 1);
}

void TArmsListDlgMode::MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    TEconomyDlgMode::MouseMove(Sender, Shift, X, Y);
    scroll_.MouseMove(Y);
}

void TArmsListDlgMode::MouseUp(TObject* Sender, MouseButton Button, TShiftState Shift, int X,
                               int Y) {
    TEconomyDlgMode::MouseUp(Sender, Button, Shift, X, Y);
    if (Button == MouseButton::Left) scroll_.MouseUp();
}

void TArmsListDlgMode::MouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos,
                                    bool& Handled) {
    TEconomyDlgMode::MouseWheelUp(Sender, Shift, MousePos, Handled);
    scroll_.Step(-1);
}

void TArmsListDlgMode::MouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos,
                                      bool& Handled) {
    TEconomyDlgMode::MouseWheelDown(Sender, Shift, MousePos, Handled);
    scroll_.Step(1);
}
