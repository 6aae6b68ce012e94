/*
 * Fills and changes a list of owned pictures. Whole files and cut sheets are appended through Add,
 * while the cell, strip and overlay calls redraw existing entries in place, so pointers to those
 * pictures remain valid. Loaded sheets live only as long as the cutting needs them.
 */
#include "shell/spr_image_list.h"

#include <algorithm>

#include "shell/picture_source.h"

void CutCell(const TABitmap& sheet, int col, int row, int w, int h, TABitmap& cell) {
    cell.SetSize(w, h);
    CopyPixels(cell, 0, 0, sheet, col * w, row * h, w, h);
    cell.HasAlpha = sheet.HasAlpha;
}

int TSprImageList::Add(std::unique_ptr<TABitmap> picture) {
    // A null picture still takes a slot, as an empty bitmap, so Get on a valid index never returns
    // null.
    if (!picture) picture = std::make_unique<TABitmap>();
    pictures_.push_back(std::move(picture));
    return Count() - 1;
}

int TSprImageList::AddImage(const std::string& name) {
    return Add(LoadPictureFile(name));
}

int TSprImageList::AddSheet(const std::string& name, int cols, int rows) {
    return AddSheetBitmap(*LoadPictureFile(name), cols, rows);
}

int TSprImageList::AddSheetBitmap(const TABitmap& sheet, int cols, int rows) {
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
    // Integer division drops the remainder: a sheet 10 pixels wide in 4 columns gives cells of 2,
    // and the last 2 pixels are unused.
    const int w = sheet.Width() / cols, h = sheet.Height() / rows;
    const int first = Count();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            auto cell = std::make_unique<TABitmap>();
            CutCell(sheet, c, r, w, h, *cell);
            Add(std::move(cell));
        }
    return first;
}

void TSprImageList::LoadCell(int index, const std::string& name, int cols, int rows, int cell) {
    TABitmap* target = Get(index);
    if (!target) return;
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
    auto sheet = LoadPictureFile(name);
    // Cells count along the rows: with 4 columns, cell 5 is column 1, row 1.
    CutCell(*sheet, cell % cols, cell / cols, sheet->Width() / cols, sheet->Height() / rows,
            *target);
}

void TSprImageList::ReplaceStrip(int index, const std::string& name, int cols) {
    ReplaceStrip(index, *LoadPictureFile(name), cols);
}

void TSprImageList::ReplaceStrip(int index, const TABitmap& strip, int cols) {
    cols = std::max(cols, 1);
    const int w = strip.Width() / cols, h = strip.Height();
    // Indexes outside the list are skipped, so a strip may run past the end.
    for (int k = 0; k < cols; ++k)
        if (TABitmap* target = Get(index + k)) CutCell(strip, k, 0, w, h, *target);
}

void TSprImageList::OverlayFour(int index, const std::string& name) {
    auto label = LoadPictureFile(name);
    // The pictures keep their size and content; the label is drawn on top, so calling this twice
    // draws it twice.
    for (int k = 0; k < 4; ++k)
        if (TABitmap* target = Get(index + k)) DrawPicture(*target, 0, 0, *label);
}

TABitmap* TSprImageList::Get(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return pictures_[index].get();
}
