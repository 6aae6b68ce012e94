/*
 * Paints the interface elements onto a canvas the caller passes in, keeping no state between
 * calls. Rectangles run from x0, y0 up to but not including x1, y1. The larger elements are built
 * from the smaller: a dialog is a panel with a title bar on top, and a button is a face with a
 * label in matching ink. Each step paints over the previous one, so the order of the calls inside
 * a function decides what stays visible.
 */
#include "tools/artgen/widgets.h"

#include <algorithm>

#include "tools/artgen/labels.h"
#include "tools/artgen/palette.h"

namespace artgen {

namespace {

// Parchment with a faint paper grain.
void Paper(Canvas& c, int x0, int y0, int x1, int y1, Colour base) {
    c.Shade(x0, y0, x1, y1, [base](int x, int y) {
        // The first noise is stretched over five pixels per unit and weighs twice as much as the
        // per-pixel one, giving soft blotches with a finer speckle on top.
        float n = Fractal(x / 5.0f, y / 5.0f, 2, 901) * 0.06f + Noise(x, y, 902) * 0.03f;
        return Scale(base, 0.95f + n);
    });
}

// Clamps the pixel to the rectangle of corner centres, then tests its distance from there; along
// straight sides one of dx and dy is zero. In a 20 by 20 box at the origin with r = 6, pixel (0,0)
// gives 36 + 36 = 72 > 36 and is out, while (2,2) gives 16 + 16 = 32 and is in. Both sides must be
// at least 2r + 1 long, or the clamp bounds cross.
bool InRoundedRect(int x, int y, int x0, int y0, int x1, int y1, int r) {
    int cx = std::clamp(x, x0 + r, x1 - 1 - r), cy = std::clamp(y, y0 + r, y1 - 1 - r);
    int dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= r * r;
}

}  // namespace

void DrawPanel(Canvas& c, int x0, int y0, int x1, int y1, bool dark) {
    c.FillRect(x0, y0, x1, y1, pal::kOlive);
    // Dividing y by 9 but x by 3 stretches the grain vertically.
    c.Shade(x0, y0, x1, y1, [](int x, int y) {
        return Scale(pal::kOlive, 0.93f + Fractal(x / 3.0f, y / 9.0f, 2, 903) * 0.12f);
    });
    c.Frame(x0, y0, x1, y1, pal::kInk);
    // Starts one pixel in, so the ink frame stays visible around the bevel.
    c.Bevel(x0 + 1, y0 + 1, x1 - 1, y1 - 1, pal::kOliveLight, pal::kOliveDark, 2);
    // Small panels get a thinner frame: 100 by 12 gives min(5, 25, 3) = 3 and a field 6 rows high.
    // At 100 by 8 the inset is 2, the test 8 > 8 fails, and only the olive frame is drawn.
    int inset = std::min({5, (x1 - x0) / 4, (y1 - y0) / 4});
    if (x1 - x0 > 2 * inset + 4 && y1 - y0 > 2 * inset + 4) {
        Paper(c, x0 + inset, y0 + inset, x1 - inset, y1 - inset,
              dark ? Hex(0x2e3426) : pal::kParchment);
        // The two colours are swapped against the outer bevel, so the field looks sunk into a
        // raised frame.
        c.Bevel(x0 + inset, y0 + inset, x1 - inset, y1 - inset, pal::kOliveDark, pal::kOliveLight,
                1);
    }
}

// Without a caption this is just a panel. With one, the bar covers 24 rows from y0 + 5 and an ink
// line follows, so a dialog needs more than 35 rows to show any field below. The 5 equals the
// panel's full inset, which it reaches when both sides are at least 20 pixels.
void DrawDialog(Canvas& c, int x0, int y0, int x1, int y1, const std::string& caption, bool dark) {
    DrawPanel(c, x0, y0, x1, y1, dark);
    if (caption.empty()) return;
    const int bar = 24;
    c.VerticalGradient(x0 + 5, y0 + 5, x1 - 5, y0 + 5 + bar, pal::kOliveLight, pal::kOliveDark);
    c.FillRect(x0 + 5, y0 + 5 + bar, x1 - 5, y0 + 6 + bar, pal::kInk);
    // A gold rule and a star badge at the left of the caption.
    c.Star(x0 + 18, y0 + 5 + bar / 2.0f, 7, 3, 5, pal::kGold);
    TextStyle s{16, pal::kParchment, true, true, pal::kInk, Align::kLeft};
    DrawLabel(c, x0 + 31, y0 + 5 + (bar - 16) / 2.0f, caption, s);
}

// The normal state takes the default branch. Callers that draw their own pictogram use this to
// match the labels of DrawButton.
Colour ButtonInk(ButtonState state) {
    switch (state) {
        case ButtonState::kHover:
            return Hex(0xfff4d0);
        case ButtonState::kPressed:
            return pal::kGold;
        case ButtonState::kDisabled:
            return pal::kGreyText;
        default:
            return pal::kParchment;
    }
}

// DrawButton adds this to both x and y, so pressed content moves one pixel right and down.
int ButtonShift(ButtonState state) {
    return state == ButtonState::kPressed ? 1 : 0;
}

void DrawButtonFace(Canvas& c, int x0, int y0, int x1, int y1, ButtonState state, bool rounded) {
    Colour top, bottom;
    // The two colours have no other source, so a new state needs its own case here.
    switch (state) {
        case ButtonState::kNormal:
            top = pal::kOliveLight, bottom = pal::kOliveDark;
            break;
        case ButtonState::kHover:
            top = Scale(pal::kOliveLight, 1.25f), bottom = pal::kOlive;
            break;
        case ButtonState::kPressed:
            top = pal::kOliveDark, bottom = Scale(pal::kOliveDark, 0.7f);
            break;
        case ButtonState::kDisabled:
            top = Hex(0x8a8a82), bottom = Hex(0x62625c);
            break;
    }
    // The radius follows the height: 24 rows give 6, 12 rows give 4. The third keeps 2r + 1 within
    // the height, as InRoundedRect requires; the width is up to the caller.
    const int r = rounded ? std::min(6, (y1 - y0) / 3) : 0;
    // Dividing by the rows less one makes the last row reach the full bottom colour; the minimum
    // of 1 prevents a division by zero on a one-row face.
    float span = std::max(1, y1 - y0 - 1);
    // Pixels outside the rounded shape are left untouched, so the background the caller drew shows
    // at the corners.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!rounded || InRoundedRect(x, y, x0, y0, x1, y1, r))
                c.Set(x, y, Mix(top, bottom, (y - y0) / span), 1);
    if (rounded) {
        // Outline along the rounded edge: covered pixels with an uncovered neighbour.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (InRoundedRect(x, y, x0, y0, x1, y1, r) &&
                    (!InRoundedRect(x - 1, y, x0, y0, x1, y1, r) ||
                     !InRoundedRect(x + 1, y, x0, y0, x1, y1, r) ||
                     !InRoundedRect(x, y - 1, x0, y0, x1, y1, r) ||
                     !InRoundedRect(x, y + 1, x0, y0, x1, y1, r)))
                    c.Set(x, y, pal::kInk, 1);
    } else {
        c.Frame(x0, y0, x1, y1, pal::kInk);
    }
    if (state != ButtonState::kDisabled) {
        // Pulls the bevel's ends in from the rounded corners: r = 6 gives 4.
        int inset = rounded ? r / 2 + 1 : 1;
        c.Bevel(x0 + inset, y0 + 1, x1 - inset, y1 - 1, Scale(top, 1.3f), Scale(bottom, 0.6f), 1,
                state == ButtonState::kPressed);
    }
    if (state == ButtonState::kHover) {
        // A gold inner line marks the button under the pointer.
        int inset = rounded ? r / 2 + 2 : 2;
        // Tiny cells skip the line, which would crowd out their content.
        if (x1 - x0 > 12 && y1 - y0 > 12)
            c.Frame(x0 + inset, y0 + 2, x1 - inset, y1 - 2, pal::kGold);
    }
}

void DrawButton(Canvas& c, int x0, int y0, int x1, int y1, ButtonState state,
                const std::string& label, bool rounded) {
    DrawButtonFace(c, x0, y0, x1, y1, state, rounded);
    // Text is half the button's height, held between 10 and 20: a 24-row button gets 12, starting
    // 6 rows down.
    int h = std::clamp((y1 - y0) * 5 / 10, 10, 20);
    TextStyle s{h,         ButtonInk(state), true, state != ButtonState::kDisabled,
                pal::kInk, Align::kCentre};
    int d = ButtonShift(state);
    DrawLabel(c, (x0 + x1) / 2.0f + d, (y0 + y1 - h) / 2.0f + d, label, s);
}

// Draws a trapezium on a filled background. The pressed state takes the parchment colour of a
// panel's field, and the ink runs along the left, top and right sides only, leaving the bottom
// edge open towards whatever lies below.
void DrawTab(Canvas& c, int x0, int y0, int x1, int y1, ButtonState state,
             const std::string& label) {
    Colour face = state == ButtonState::kPressed    ? pal::kParchment
                  : state == ButtonState::kHover    ? Scale(pal::kKhaki, 1.1f)
                  : state == ButtonState::kDisabled ? Hex(0x8a8a82)
                                                    : pal::kKhakiDark;
    c.FillRect(x0, y0, x1, y1, pal::kOliveDark);
    // The slant is at most 8 pixels and at most half the height: 20 rows give 8, 10 rows give 5.
    const float s = std::min(8, (y1 - y0) / 2);
    c.FillPolygon(
        {{float(x0), float(y1)}, {x0 + s, float(y0)}, {x1 - s, float(y0)}, {float(x1), float(y1)}},
        face);
    c.Line({float(x0), float(y1) - 0.5f}, {x0 + s, float(y0) + 0.5f}, 1.2f, pal::kInk);
    c.Line({x0 + s, float(y0) + 0.5f}, {x1 - s, float(y0) + 0.5f}, 1.2f, pal::kInk);
    c.Line({x1 - s, float(y0) + 0.5f}, {float(x1), float(y1) - 0.5f}, 1.2f, pal::kInk);
    int h = std::clamp((y1 - y0) * 6 / 10, 10, 20);
    Colour ink = state == ButtonState::kDisabled ? pal::kGreyText : pal::kInk;
    TextStyle st{h, ink, true, false, pal::kInk, Align::kCentre};
    DrawLabel(c, (x0 + x1) / 2.0f, (y0 + y1 - h) / 2.0f + 1, label, st);
}

void DrawTrack(Canvas& c, int x0, int y0, int x1, int y1) {
    c.FillRect(x0, y0, x1, y1, pal::kOliveDark);
    c.Bevel(x0, y0, x1, y1, pal::kOliveLight, pal::kInk, 1, true);
}

void DrawRow(Canvas& c, int x0, int y0, int x1, int y1, bool alternate) {
    Colour base = alternate ? Hex(0x444b34) : Hex(0x3a4030);
    c.VerticalGradient(x0, y0, x1, y1, Scale(base, 1.15f), Scale(base, 0.9f));
    // Drawn after the gradient, over its last row, so stacked rows are separated without taking
    // extra space.
    c.FillRect(x0, y1 - 1, x1, y1, pal::kInk);
}

void DrawWell(Canvas& c, int x0, int y0, int x1, int y1) {
    Paper(c, x0, y0, x1, y1, pal::kParchmentDark);
    c.Bevel(x0, y0, x1, y1, pal::kOliveLight, pal::kOliveDark, 1, true);
}

}  // namespace artgen
