#pragma once
// TSprImageList: the picture store of a mode. Pictures are loaded once, cut into
// cells where asked, and shown by the mode's sprites by reference; the list owns
// them, and indexes count from 0 in order of addition.

#include <memory>
#include <string>
#include <vector>

#include "platform/abitmap.h"

class TSprImageList {
  public:
    // Appends `picture` and answers its index.
    int Add(std::unique_ptr<TABitmap> picture);
    // Loads the picture file `name` and appends it.
    int AddImage(const std::string& name);
    // Loads the picture, cuts it into cols × rows cells of (width div cols) ×
    // (height div rows) pixels and appends one picture per cell, row by row from the
    // top, left to right, each taking the sheet's HasAlpha. A count of 0 counts as 1.
    // Answers the index of the first cell.
    int AddSheet(const std::string& name, int cols, int rows);
    int AddSheetBitmap(const TABitmap& sheet, int cols, int rows);
    // Replaces picture `index` by cell `cell` of the sheet (column cell mod cols, row
    // cell div cols), resized to the cell and taking the sheet's HasAlpha.
    void LoadCell(int index, const std::string& name, int cols, int rows, int cell);
    // The picture is one row of `cols` cells; cell k replaces picture index + k.
    void ReplaceStrip(int index, const std::string& name, int cols);
    void ReplaceStrip(int index, const TABitmap& strip, int cols);
    // Loads the picture once and draws it (DrawPicture) at (0, 0) onto pictures
    // index … index + 3: one label printed onto all four states of a button.
    void OverlayFour(int index, const std::string& name);

    // The picture at `index`, or nil when there is none.
    TABitmap* Get(int index) const;
    int Count() const { return static_cast<int>(pictures_.size()); }

  private:
    std::vector<std::unique_ptr<TABitmap>> pictures_;
};

// Copies cell (col, row) of a sheet cut into cells of w × h pixels into `cell`.
void CutCell(const TABitmap& sheet, int col, int row, int w, int h, TABitmap& cell);
