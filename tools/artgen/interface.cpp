/*
 * Turns a tab-separated table into interface pictures, one per row. GenerateInterface splits a row
 * into name, kind, cell width and height, columns, rows, transparency and an optional text; Draw
 * paints a canvas of that many cells, and the Writer receives the result. The kind decides how the
 * text is read: as a caption with placed labels, as button labels, as a pictogram's name, as a
 * number for an arrow or as a font colour. The first bad row ends the run with an exception, after
 * the rows before it have been handed to the Writer.
 */
#include "tools/artgen/interface.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "tools/artgen/labels.h"
#include "tools/artgen/laid_out_pictures.h"
#include "tools/artgen/palette.h"
#include "tools/artgen/pictograms.h"
#include "tools/artgen/widgets.h"

namespace artgen {
namespace {

// Empty text gives an empty list, not one empty part, so callers check before taking the first
// element.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator)) parts.push_back(part);
    // getline reports no part after a final separator. This adds it, so "a;" yields "a" and "",
    // and a row ending in a tab still counts its last, empty field.
    if (!text.empty() && text.back() == separator) parts.push_back("");
    return parts;
}

Transparency ParseTransparency(const std::string& word) {
    if (word == "opaque") return Transparency::kOpaque;
    if (word == "key") return Transparency::kKey;
    if (word == "mask") return Transparency::kMask;
    throw std::runtime_error("unknown transparency " + word);
}

// Indexed by column: cell k of a button, tab or tool sheet shows state k.
constexpr ButtonState kStates[4] = {ButtonState::kNormal, ButtonState::kHover,
                                    ButtonState::kPressed, ButtonState::kDisabled};

// "caption;x,y,label;…": labels at the given places, left-aligned.
void DrawFieldLabels(Canvas& c, const std::vector<std::string>& items, int height = 12,
                     Colour colour = pal::kInk) {
    // Item 0 is the caption, which the caller handles. "12,30,Name" puts Name at (12, 30); a comma
    // inside the label would end it, as just the third field is used.
    for (size_t i = 1; i < items.size(); ++i) {
        auto f = Split(items[i], ',');
        if (f.size() < 3) throw std::runtime_error("bad label item " + items[i]);
        TextStyle s{height, colour, true, false, pal::kInk, Align::kLeft};
        DrawLabel(c, std::stof(f[0]), std::stof(f[1]), f[2], s);
    }
}

// A glyph's place in the string is its cell in the sheet: the space is cell 0 and digit d is cell
// d + 1, 16 cells in all. With cw = 10, the digit 3 is centred at 4 * 10 + 5 = 45. Reordering the
// string moves the glyphs for whoever reads the sheet.
void NumberFont(Canvas& c, int cw, int ch, const std::string& colour) {
    const std::string glyphs = " 0123456789+-x/:";
    Colour ink = colour == "red" ? Hex(0xff5a40) : pal::kParchment;
    TextStyle s{ch, ink, true, true, pal::kInk, Align::kCentre};
    for (size_t i = 0; i < glyphs.size(); ++i) {
        std::string g(1, glyphs[i]);
        DrawLabel(c, i * cw + cw / 2.0f, 0, g, s);
    }
}

// cw and ch measure one cell, and the canvas holds cols by rows of them. Several kinds paint just
// the first cell, while the button kinds step across four columns whatever cols says, so their
// rows need cols = 4.
Canvas Draw(const std::string& name, const std::string& kind, int cw, int ch, int cols, int rows,
            const std::string& text) {
    Canvas c(cw * cols, ch * rows);
    auto items = Split(text, ';');
    std::string caption = items.empty() ? "" : items[0];
    if (kind == "panel") {
        DrawPanel(c, 0, 0, cw, ch);
        if (!caption.empty()) {
            TextStyle s{14, pal::kInk, true, false, pal::kInk, Align::kLeft};
            DrawLabel(c, 10, 8, caption, s);
        }
        DrawFieldLabels(c, items);
    } else if (kind == "dialog" || kind == "darkdialog") {
        const bool dark = kind == "darkdialog";
        DrawDialog(c, 0, 0, cw, ch, caption, dark);
        DrawFieldLabels(c, items, 12, dark ? pal::kKhaki : pal::kInk);
    } else if (kind == "button" || kind == "tab") {
        auto labels = Split(text, '|');
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k < 4; ++k) {
                // Row r takes the r-th label for its four states. Rows beyond the list are drawn
                // without a caption.
                std::string label = r < int(labels.size()) ? labels[r] : "";
                int x0 = k * cw, y0 = r * ch;
                if (kind == "tab")
                    DrawTab(c, x0, y0, x0 + cw, y0 + ch, kStates[k], label);
                else
                    DrawButton(c, x0, y0, x0 + cw, y0 + ch, kStates[k], label,
                               name == "ttlbtn.png");
            }
    } else if (kind == "tool" || kind == "small") {
        for (int k = 0; k < 4; ++k) {
            int x0 = k * cw;
            // The text "none" shows the disabled state in all four cells. It is still looked up as
            // a pictogram below, so that name has to exist there.
            ButtonState state = text == "none" ? ButtonState::kDisabled : kStates[k];
            DrawButtonFace(c, x0, 0, x0 + cw, ch, state,
                           kind == "small" && name.find(".png") != std::string::npos);
            // The pictogram is a square sized from the shorter side of the cell and centred: a 40
            // × 36 tool gives 28.08. The state's shift d is added to both coordinates, so the
            // drawing moves together with the face.
            float side = std::min(cw, ch) * (kind == "tool" ? 0.78f : 0.7f);
            int d = ButtonShift(state);
            if (!DrawPictogram(c, text, x0 + (cw - side) / 2 + d, (ch - side) / 2 + d, side,
                               ButtonInk(state)))
                throw std::runtime_error("unknown pictogram " + text);
        }
    } else if (kind == "track") {
        DrawTrack(c, 0, 0, cw, ch);
    } else if (kind == "row") {
        DrawRow(c, 0, 0, cw, ch,
                name.find("02") != std::string::npos || name.find("Item2") != std::string::npos);
    } else if (kind == "plate") {
        // A stamped label over an icon: dark plate, light text, see-through around it.
        int h = std::min(ch, 16);
        // The plate is at most 16 high and centred. For ch = 40 it spans 12 to 28 and its 12-pixel
        // text starts at 14; for ch = 12 it fills the cell and the text shrinks to 10.
        int y0 = (ch - h) / 2;
        c.FillRect(0, y0, cw, y0 + h, Hex(0x2a2a20), 0.85f);
        c.Frame(0, y0, cw, y0 + h, pal::kGold);
        TextStyle s{std::min(h - 2, 12), Hex(0xfff0c0), true, false, pal::kInk, Align::kCentre};
        DrawLabel(c, cw / 2.0f, y0 + (h - s.height) / 2.0f, caption, s);
    } else if (kind == "mark") {
        // Small marks sit on a dark backing so that they read on any map colour.
        if (cw <= 10) c.FillRect(0, 0, cw, ch, pal::kInk, 0.6f);
        if (text == "anchor") {
            c.FillEllipse(cw / 2.0f, ch / 2.0f, cw / 2.0f - 0.5f, ch / 2.0f - 0.5f, Hex(0x1c2c40),
                          0.85f);
            c.Ring(cw / 2.0f, ch / 2.0f, cw / 2.0f - 1, 1, pal::kGold);
        }
        // The anchor is pulled in by 15 % on each side to fit within its ring: a 20-pixel cell
        // leaves a 14-pixel drawing at 3. Other marks use the full width.
        const float inset = text == "anchor" ? cw * 0.15f : 0;
        if (!DrawPictogram(c, text, inset, inset, cw - 2 * inset,
                           text == "nil" ? pal::kKhaki : pal::kParchment))
            throw std::runtime_error("unknown pictogram " + text);
    } else if (kind == "weather") {
        c.FillEllipse(cw / 2.0f, ch / 2.0f, cw / 2.0f - 0.5f, ch / 2.0f - 0.5f, Hex(0x203040),
                      0.55f);
        if (!DrawPictogram(c, text, 1, 1, float(cw - 2), pal::kParchment))
            throw std::runtime_error("unknown pictogram " + text);
    } else if (kind == "arrow") {
        // Text that is not a number makes stoi throw, which is reported with the row's position
        // like other errors.
        DrawArrow(c, std::stoi(text), 0, 0, float(cw), pal::kGold, pal::kInk);
    } else if (kind == "font") {
        NumberFont(c, cw, ch, text);
    } else if (kind == "special") {
        DrawSpecial(c, name, cw, ch, cols, rows, items);
    } else {
        throw std::runtime_error("unknown kind " + kind);
    }
    return c;
}

}  // namespace

void GenerateInterface(const Writer& out, const std::string& source_folder) {
    const std::string path = source_folder + "/interface.tsv";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and # lines are skipped, so that the number in an error message
        // matches the line in the file.
        ++number;
        if (line.empty() || line[0] == '#') continue;
        auto f = Split(line, '\t');
        // Seven fields are required. The eighth, the text, may be absent and is then passed on as
        // empty.
        if (f.size() < 7)
            throw std::runtime_error(path + ":" + std::to_string(number) + ": too few fields");
        try {
            Canvas c = Draw(f[0], f[1], std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4]),
                            std::stoi(f[5]), f.size() > 7 ? f[7] : "");
            out.Write(c, f[0], ParseTransparency(f[6]));
        } catch (const std::exception& e) {
            // Adds the file and line to whatever failed inside: a malformed number, an unknown
            // kind or pictogram, or a failed write that throws.
            throw std::runtime_error(path + ":" + std::to_string(number) + ": " + e.what());
        }
    }
}

}  // namespace artgen
