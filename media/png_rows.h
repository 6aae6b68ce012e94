#pragma once
// A PNG decoded a band of rows at a time, for a large picture whose decoding would
// otherwise hold one frame too long (the strategy map's click map). It takes the
// plain kind only: 8 bits a channel, RGB or RGBA, not interlaced, without gamma or
// colour-profile chunks; for those its pixels are DecodePng's (opaque), and any
// other file is left to DecodePng.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/abitmap.h"

class TPngRows {
  public:
    TPngRows();
    ~TPngRows();
    TPngRows(const TPngRows&) = delete;
    TPngRows& operator=(const TPngRows&) = delete;

    // Reads the header of `bytes` and sizes `out` for the picture, which must outlive
    // the decoding. False, with `out` left as it was, for a file of another kind, a
    // damaged header or a size the picture limits refuse.
    bool Begin(std::vector<uint8_t> bytes, TABitmap& out);
    // Decodes up to `rows` more rows. Answers true once every row is there; Failed()
    // tells whether the data broke off or was damaged on the way.
    bool DecodeRows(int rows);
    bool Failed() const { return failed_; }

    // libpng's reading state.
    struct TState;

  private:
    std::unique_ptr<TState> state_;
    bool failed_ = false;
};
