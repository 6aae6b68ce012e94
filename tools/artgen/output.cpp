/*
 * Turns a canvas with per-pixel coverage into picture files that have no alpha channel. Write
 * flattens the canvas onto a backing colour, stamps the key colour where asked, saves the picture
 * and then, for the mask modes, a second grey picture. The file name's extension decides the
 * format of both. Each Write can also add a thumbnail to a list held by the Writer, which
 * SavePreviewSheet later lays out in a grid, so the sheet comes after the pictures.
 */
#include "tools/artgen/output.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "media/picture_writer.h"

namespace artgen {
namespace {

constexpr uint32_t kKey = MakePixel(0, 255, 0);
// Half-covered edge pixels of keyed pictures are shown against this dark outline
// colour rather than against green, so no green fringe appears in the game.
constexpr Colour kEdge{24, 26, 20};

enum class Kind { kBmp, kPng, kJpeg };

// The extension is compared in upper case, so "a.png" and "a.PNG" agree. A name without a dot, or
// with another ending such as ".jpeg", falls to BMP.
Kind KindOf(const std::string& name) {
    auto dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    if (ext == ".PNG") return Kind::kPng;
    if (ext == ".JPG") return Kind::kJpeg;
    return Kind::kBmp;
}

// Rounds before clamping: 127.5 gives 128, 300 gives 255 and -3 gives 0. The limits are long to
// match what lround returns.
uint8_t Byte(float v) {
    return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

uint32_t Over(Colour c, float a, Colour under) {
    Colour m = Mix(under, c, std::clamp(a, 0.0f, 1.0f));
    return MakePixel(Byte(m.r), Byte(m.g), Byte(m.b));
}

// `exact` changes only the JPEG branch. A failed save becomes an exception, so callers need no
// result check.
void Save(const TABitmap& picture, const std::string& path, Kind kind, bool exact) {
    std::string error;
    bool ok = false;
    switch (kind) {
        case Kind::kPng:
            ok = SavePng(picture, path, &error);
            break;
        // Pictures that must keep exact colours are stored without YCbCr conversion.
        case Kind::kJpeg:
            ok = SaveJpeg(picture, path, exact ? 100 : 92, &error, exact);
            break;
        case Kind::kBmp:
            ok = SaveBmp(picture, path, &error);
            break;
    }
    if (!ok) throw std::runtime_error("cannot write " + path + ": " + error);
}

constexpr int kCellW = 256, kCellH = 160;

// The picture reduced into one sheet cell, over a checkerboard that shows transparency.
Canvas Preview(const Canvas& source) {
    Canvas cell(kCellW, kCellH);
    cell.Shade(0, 0, kCellW, kCellH, [](int x, int y) {
        return ((x / 8 + y / 8) % 2) ? Colour{200, 200, 200} : Colour{150, 150, 150};
    });
    // The smaller ratio wins, leaving 2 pixels free on each side, and 1.0 keeps small pictures
    // from being enlarged. A 1008 × 312 picture gives min(1, 0.25, 0.5) = 0.25 and is shown at 252
    // × 78.
    float scale =
        std::min({1.0f, float(kCellW - 4) / source.Width(), float(kCellH - 4) / source.Height()});
    int w = std::max(1, int(source.Width() * scale)), h = std::max(1, int(source.Height() * scale));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Takes the nearest source pixel without averaging: at scale 0.25, x = 3 reads column
            // 12.
            int sx = int(x / scale), sy = int(y / scale);
            cell.Blend(2 + x, 2 + y, source.At(sx, sy), source.Alpha(sx, sy));
        }
    return cell;
}

}  // namespace

void Writer::SavePreviewSheet(const std::string& path) const {
    const int columns = 6;
    // Rounds up, so 7 previews need (7 + 5) / 6 = 2 rows; with none, one blank row is still saved.
    int rows = std::max<int>(1, (previews_kept_.size() + columns - 1) / columns);
    Canvas sheet(columns * (kCellW + 4), rows * (kCellH + 4));
    sheet.FillRect(0, 0, sheet.Width(), sheet.Height(), Colour{40, 40, 40});
    for (size_t i = 0; i < previews_kept_.size(); ++i)
        sheet.Draw(previews_kept_[i], int(i % columns) * (kCellW + 4),
                   int(i / columns) * (kCellH + 4));
    Save(sheet.ToBitmap(), path, Kind::kPng, false);
}

// The mask's extension follows the same KindOf as the picture, so the format Write saves it in
// matches its name.
std::string MaskName(const std::string& name) {
    auto dot = name.rfind('.');
    std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    switch (KindOf(name)) {
        case Kind::kPng:
            return base + "_m.PNG";
        case Kind::kJpeg:
            return base + "_m.JPG";
        case Kind::kBmp:
            return base + "_m.BMP";
    }
    return base + "_m.BMP";
}

void Writer::Write(const Canvas& canvas, const std::string& name, Transparency mode) const {
    const int w = canvas.Width(), h = canvas.Height();
    const Kind kind = KindOf(name);
    const bool keyed = mode == Transparency::kKey || mode == Transparency::kKeyAndMask;
    TABitmap picture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.SetPixel(
                x, y, Over(canvas.At(x, y), canvas.Alpha(x, y), keyed ? kEdge : Colour{0, 0, 0}));
    if (keyed) {
        if (kind == Kind::kJpeg) {
            // JPEG keeps the key exactly only on whole 8 × 8 blocks of one colour:
            // a block is key when nothing in it is covered, otherwise it stays opaque.
            for (int by = 0; by < h; by += 8)
                for (int bx = 0; bx < w; bx += 8) {
                    // The first covered pixel ends both loops. The min calls cut short the blocks
                    // at the right and bottom edges.
                    bool empty = true;
                    for (int y = by; y < std::min(by + 8, h) && empty; ++y)
                        for (int x = bx; x < std::min(bx + 8, w) && empty; ++x)
                            empty = canvas.Alpha(x, y) < 0.02f;
                    if (!empty) continue;
                    for (int y = by; y < std::min(by + 8, h); ++y)
                        for (int x = bx; x < std::min(bx + 8, w); ++x) picture.SetPixel(x, y, kKey);
                }
        } else {
            // These formats can key single pixels: coverage 0.4 becomes green, while 0.6 stays as
            // its colour mixed with kEdge.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (canvas.Alpha(x, y) < 0.5f) picture.SetPixel(x, y, kKey);
        }
    }
    Save(picture, folder_ + "/" + name, kind, keyed);
    // Made from the canvas rather than the flattened picture, so the thumbnail shows real coverage
    // instead of key green.
    if (previews_) previews_kept_.push_back(Preview(canvas));
    // TARVEX_ARTGEN_PNG_COPIES=FOLDER: a full-size PNG of every picture, to look at.
    if (const char* copies = std::getenv("TARVEX_ARTGEN_PNG_COPIES"))
        Save(picture, std::string(copies) + "/" + name + ".png", Kind::kPng, false);

    if (mode == Transparency::kMask || mode == Transparency::kKeyAndMask) {
        TABitmap mask(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Inverts coverage: 1 gives black, 0 gives white and 0.5 gives grey 128.
                uint8_t t = Byte(255 * (1 - canvas.Alpha(x, y)));
                mask.SetPixel(x, y, MakePixel(t, t, t));
            }
        // JPEG masks keep flat black and white exactly in the RGB colour space.
        Save(mask, folder_ + "/" + MaskName(name), kind, true);
    }
}

}  // namespace artgen
