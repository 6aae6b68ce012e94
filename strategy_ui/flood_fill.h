#pragma once
// Surface flood fill on the area index map, and the one-time labelling of its
// surfaces that lets the map be recoloured without filling again.
//
// A surface is a 4-connected set of pixels whose colour bytes are exactly
// kAreaSurfaceColour (the inside of an area on the index map). Both operations walk
// the picture by scanline spans with an explicit stack, so a surface of any size
// or shape costs no recursion, and neither reads or writes outside the picture.

#include <cstdint>
#include <vector>

#include "platform/abitmap.h"

// The colour of every area's inside on the index map (red, green and blue all 1).
constexpr uint32_t kAreaSurfaceColour = 0x010101;
constexpr uint32_t kColourBits = 0x00FFFFFF;

inline bool IsAreaSurface(uint32_t pixel) {
    return (pixel & kColourBits) == kAreaSurfaceColour;
}

// Replaces the colour bytes of the surface around (x, y) by those of `colour` (the
// transparency bytes are kept). A point outside the picture or not on a surface
// fills nothing; filling a surface with its own colour changes nothing. Answers the
// number of pixels filled.
int FloodFillSurface(TABitmap& picture, int x, int y, uint32_t colour);

// One horizontal run of a surface: pixels X0 … X1 − 1 of row Y.
struct TSurfaceSpan {
    int32_t Y;
    int32_t X0;
    int32_t X1;
    int32_t Surface;
};

// Every surface of a picture, numbered from 0 in the order their first pixel is met
// (rows from the top, pixels from the left).
class TSurfaceLabels {
  public:
    void Build(const TABitmap& picture);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int SurfaceCount() const { return surface_count_; }
    // The surface at a point; -1 outside the picture or off every surface.
    int32_t SurfaceAt(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
        return labels_[static_cast<size_t>(y) * width_ + x];
    }
    // The runs of every surface, row by row from the top.
    const std::vector<TSurfaceSpan>& Spans() const { return spans_; }

  private:
    int width_ = 0;
    int height_ = 0;
    int surface_count_ = 0;
    std::vector<int32_t> labels_;
    std::vector<TSurfaceSpan> spans_;
};

// A series of surface fills on the labelled picture, gathered first and then painted
// in one pass over the spans: the result is what FloodFillSurface at each point in
// turn gives on that picture (the first fill to reach a surface colours it; later
// fills there, fills off every surface and fills with the surface colour change
// nothing), without walking the surfaces again.
class TSurfaceFills {
  public:
    explicit TSurfaceFills(const TSurfaceLabels& labels);

    void Fill(int x, int y, uint32_t colour);
    // Paints the gathered fills onto `picture`, which must still hold the labelled
    // picture's surfaces (a copy of it, say).
    void Apply(TABitmap& picture) const;
    // Makes `picture`, which shows the fills `shown` (of the same labels) applied to
    // `plain`, the labelled picture, into what Apply gives on a fresh copy of `plain`:
    // only the surfaces whose colour changed are written. The rows from `first_row` to
    // the bottom, which may hold other drawing, are taken from `plain` and painted
    // afresh.
    void ApplyOver(TABitmap& picture, const TSurfaceFills& shown, const TABitmap& plain,
                   int first_row) const;

  private:
    const TSurfaceLabels& labels_;
    std::vector<uint32_t> colours_;  // by surface; kAreaSurfaceColour while unfilled
};
