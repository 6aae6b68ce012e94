#include "strategy_ui/flood_fill.h"

#include <algorithm>
#include <utility>

namespace {

// A run of a row still to be scanned for surface pixels connected to the run above
// or below it.
struct TPendingRow {
    int Y;
    int X0;  // first column to look at
    int X1;  // one past the last
};

// Walks the surface around (x, y) span by span. `inside(x, y)` says whether a pixel
// still belongs to the unvisited surface; `take(y, x0, x1)` marks a span visited
// (after it, `inside` must answer false for its pixels).
template <class Inside, class Take>
void WalkSurface(int width, int height, int x, int y, Inside inside, Take take) {
    std::vector<TPendingRow> stack;
    stack.push_back({y, x, x + 1});
    while (!stack.empty()) {
        const TPendingRow row = stack.back();
        stack.pop_back();
        int cx = row.X0;
        while (cx < row.X1) {
            if (!inside(cx, row.Y)) {
                ++cx;
                continue;
            }
            int left = cx;
            while (left > 0 && inside(left - 1, row.Y)) --left;
            int right = cx + 1;
            while (right < width && inside(right, row.Y)) ++right;
            take(row.Y, left, right);
            if (row.Y > 0) stack.push_back({row.Y - 1, left, right});
            if (row.Y + 1 < height) stack.push_back({row.Y + 1, left, right});
            cx = right;
        }
    }
}

}  // namespace

int FloodFillSurface(TABitmap& picture, int x, int y, uint32_t colour) {
    if (!picture.Contains(x, y) || !IsAreaSurface(picture.Pixel(x, y))) return 0;
    if ((colour & kColourBits) == kAreaSurfaceColour) return 0;
    int filled = 0;
    WalkSurface(
        picture.Width(), picture.Height(), x, y,
        [&picture](int px, int py) { return IsAreaSurface(picture.Scanline(py)[px]); },
        [&](int py, int x0, int x1) {
            uint32_t* line = picture.Scanline(py);
            for (int i = x0; i < x1; ++i)
                line[i] = (line[i] & ~kColourBits) | (colour & kColourBits);
            filled += x1 - x0;
        });
    return filled;
}

void TSurfaceLabels::Build(const TABitmap& picture) {
    width_ = picture.Width();
    height_ = picture.Height();
    surface_count_ = 0;
    labels_.assign(static_cast<size_t>(width_) * height_, -1);
    spans_.clear();
    // The runs of surface pixels row by row, each joined to the runs it touches in the
    // row above (4-connected: their columns overlap); a surface is a set of joined runs.
    std::vector<int32_t> parent;
    const auto root = [&parent](int32_t run) {
        while (parent[static_cast<size_t>(run)] != run) {
            parent[static_cast<size_t>(run)] =
                parent[static_cast<size_t>(parent[static_cast<size_t>(run)])];
            run = parent[static_cast<size_t>(run)];
        }
        return run;
    };
    size_t above = 0;  // the first run of the row above
    for (int y = 0; y < height_; ++y) {
        const uint32_t* line = picture.Scanline(y);
        const size_t rowStart = spans_.size();
        for (int x = 0; x < width_;) {
            if (!IsAreaSurface(line[x])) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < width_ && IsAreaSurface(line[x])) ++x;
            const auto run = static_cast<int32_t>(spans_.size());
            spans_.push_back({y, x0, x, run});
            parent.push_back(run);
            for (size_t a = above; a < rowStart; ++a) {
                const TSurfaceSpan& up = spans_[a];
                if (up.X1 <= x0) continue;
                if (up.X0 >= x) break;
                const int32_t r1 = root(run), r2 = root(up.Surface);
                if (r1 != r2) parent[static_cast<size_t>(std::max(r1, r2))] = std::min(r1, r2);
            }
        }
        above = rowStart;
    }
    // Surfaces are numbered in the order their first run (and so their first pixel) is
    // met; a run's own number always follows its root's.
    std::vector<int32_t> number(spans_.size(), -1);
    for (TSurfaceSpan& span : spans_) {
        const auto r = static_cast<size_t>(root(span.Surface));
        if (number[r] < 0) number[r] = surface_count_++;
        span.Surface = number[r];
        std::fill(labels_.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(span.Y) * width_ +
                                                           static_cast<size_t>(span.X0)),
                  labels_.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(span.Y) * width_ +
                                                           static_cast<size_t>(span.X1)),
                  span.Surface);
    }
}

TSurfaceFills::TSurfaceFills(const TSurfaceLabels& labels)
    : labels_(labels), colours_(static_cast<size_t>(labels.SurfaceCount()), kAreaSurfaceColour) {}

void TSurfaceFills::Fill(int x, int y, uint32_t colour) {
    const int32_t surface = labels_.SurfaceAt(x, y);
    if (surface < 0) return;
    uint32_t& filled = colours_[static_cast<size_t>(surface)];
    if (filled == kAreaSurfaceColour) filled = colour & kColourBits;
}

void TSurfaceFills::Apply(TABitmap& picture) const {
    if (picture.Width() != labels_.Width() || picture.Height() != labels_.Height()) return;
    for (const TSurfaceSpan& span : labels_.Spans()) {
        const uint32_t colour = colours_[static_cast<size_t>(span.Surface)];
        if (colour == kAreaSurfaceColour) continue;
        uint32_t* line = picture.Scanline(span.Y);
        for (int x = span.X0; x < span.X1; ++x) line[x] = (line[x] & ~kColourBits) | colour;
    }
}

void TSurfaceFills::ApplyOver(TABitmap& picture, const TSurfaceFills& shown, const TABitmap& plain,
                              int first_row) const {
    const int width = labels_.Width(), height = labels_.Height();
    if (&shown.labels_ != &labels_ || picture.Width() != width || picture.Height() != height ||
        plain.Width() != width || plain.Height() != height) {
        picture = plain;
        Apply(picture);
        return;
    }
    first_row = std::clamp(first_row, 0, height);
    for (int y = first_row; y < height; ++y)
        std::copy_n(plain.Scanline(y), width, picture.Scanline(y));
    for (const TSurfaceSpan& span : labels_.Spans()) {
        const uint32_t colour = colours_[static_cast<size_t>(span.Surface)];
        const bool restored = span.Y >= first_row;
        if (!restored && colour == shown.colours_[static_cast<size_t>(span.Surface)]) continue;
        uint32_t* line = picture.Scanline(span.Y);
        if (colour == kAreaSurfaceColour) {
            if (!restored)
                std::copy(plain.Scanline(span.Y) + span.X0, plain.Scanline(span.Y) + span.X1,
                          line + span.X0);
            continue;
        }
        for (int x = span.X0; x < span.X1; ++x) line[x] = (line[x] & ~kColourBits) | colour;
    }
}
