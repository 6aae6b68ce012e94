/*
 * Draws small symbols by name, and arrows by keypad digit, as vector shapes at whatever size the
 * caller asks. DrawPictogram looks the name up in a table of drawing functions and hands the match
 * a Pen, which maps fractions of a square to canvas pixels. The shapes therefore hold no pixel
 * sizes apart from a minimum line width. Within a symbol the order of calls matters, as later
 * shapes cover earlier ones. DrawArrow stands apart from the table and computes its own outline.
 */
#include "tools/artgen/pictograms.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "tools/artgen/palette.h"

namespace artgen {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Coordinates inside the pictogram's unit square.
struct Pen {
    // Held by reference: a Pen draws straight onto the caller's canvas and must not outlive it.
    Canvas& c;
    // The square's top left corner and its side length, in canvas pixels.
    float x, y, s;
    // Used by the calls that take no colour of their own.
    Colour ink;
    // With x = 10 and s = 32, u = 0.5 lands on 26. The v axis runs downwards, like the canvas
    // rows.
    Point P(float u, float v) const { return {x + u * s, y + v * s}; }
    void Line(float u0, float v0, float u1, float v1, float w) const {
        // The width is a fraction of the square too, but never below one pixel: 0.08 at size 10
        // would be 0.8 and is raised to 1, so thin strokes survive in small icons.
        c.Line(P(u0, v0), P(u1, v1), std::max(1.0f, w * s), ink);
    }
    void Poly(std::initializer_list<Point> uv, Colour col) const {
        std::vector<Point> pts;
        for (Point p : uv) pts.push_back(P(p.x, p.y));
        c.FillPolygon(pts, col);
    }
    void Poly(std::initializer_list<Point> uv) const { Poly(uv, ink); }
    void Disc(float u, float v, float r, Colour col) const {
        c.FillEllipse(x + u * s, y + v * s, r * s, r * s, col);
    }
    void Disc(float u, float v, float r) const { Disc(u, v, r, ink); }
    void Ellipse(float u, float v, float ru, float rv) const {
        c.FillEllipse(x + u * s, y + v * s, ru * s, rv * s, ink);
    }
    void Ring(float u, float v, float r, float w) const {
        c.Ring(x + u * s, y + v * s, r * s, std::max(1.0f, w * s), ink);
    }
    // Goes through Poly, so the corners keep their fractional positions, unlike the FillRect calls
    // below, which cut them to whole pixels.
    void Rect(float u0, float v0, float u1, float v1) const {
        Poly({{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
    }
};

// Three overlapping discs form the top, and the rectangle fills the gaps between them down to a
// nearly flat base at 0.72. A negative dy lifts the whole cloud to leave room for what falls from
// it.
void Cloud(const Pen& p, Colour col, float dy = 0) {
    p.Disc(0.35f, 0.55f + dy, 0.17f, col);
    p.Disc(0.55f, 0.45f + dy, 0.22f, col);
    p.Disc(0.72f, 0.58f + dy, 0.15f, col);
    p.c.FillRect(int(p.x + 0.3f * p.s), int(p.y + (0.55f + dy) * p.s), int(p.x + 0.76f * p.s),
                 int(p.y + (0.72f + dy) * p.s), col);
}

// Body, wings and tail as three polygons. It is a function of its own because "airtrans" draws it
// twice in smaller squares.
void Plane(const Pen& p) {
    p.Poly({{0.46f, 0.1f}, {0.54f, 0.1f}, {0.56f, 0.9f}, {0.44f, 0.9f}});
    p.Poly({{0.08f, 0.42f}, {0.92f, 0.42f}, {0.92f, 0.54f}, {0.08f, 0.54f}});
    p.Poly({{0.32f, 0.82f}, {0.68f, 0.82f}, {0.68f, 0.9f}, {0.32f, 0.9f}});
}

// Built once, on the first call, and kept until the program ends, so the returned reference stays
// valid. A new symbol needs only a new entry here.
const std::map<std::string, std::function<void(const Pen&)>>& Table() {
    static const std::map<std::string, std::function<void(const Pen&)>> table{
        {"skip",
         [](const Pen& p) {
             p.Poly({{0.2f, 0.25f}, {0.5f, 0.5f}, {0.2f, 0.75f}});
             p.Poly({{0.5f, 0.25f}, {0.8f, 0.5f}, {0.5f, 0.75f}});
         }},
        {"log",
         [](const Pen& p) {
             // Three lines at heights 0.3, 0.5 and 0.7; the triangle after them sits level with
             // the middle one.
             for (int i = 0; i < 3; ++i)
                 p.Line(0.22f, 0.3f + i * 0.2f, 0.78f, 0.3f + i * 0.2f, 0.08f);
             p.Poly({{0.08f, 0.5f}, {0.2f, 0.38f}, {0.2f, 0.62f}});
         }},
        {"hide",
         [](const Pen& p) {
             p.Ring(0.5f, 0.5f, 0.28f, 0.08f);
             p.Line(0.22f, 0.78f, 0.78f, 0.22f, 0.08f);
         }},
        {"gear",
         [](const Pen& p) {
             // Eight teeth, 45 degrees apart. For i = 2 the angle is a quarter turn, and the tooth
             // runs from (0.5, 0.68) to (0.5, 0.84). The ring drawn afterwards joins their inner
             // ends.
             for (int i = 0; i < 8; ++i) {
                 float a = i * kPi / 4;
                 p.Line(0.5f + 0.18f * std::cos(a), 0.5f + 0.18f * std::sin(a),
                        0.5f + 0.34f * std::cos(a), 0.5f + 0.34f * std::sin(a), 0.12f);
             }
             p.Ring(0.5f, 0.5f, 0.2f, 0.12f);
         }},
        {"sun",
         [](const Pen& p) {
             // Gold whatever the pen's ink is. Pen::Line knows only the ink, so the rays go to the
             // canvas directly and repeat the one-pixel minimum themselves.
             p.Disc(0.5f, 0.5f, 0.18f, pal::kGold);
             for (int i = 0; i < 8; ++i) {
                 float a = i * kPi / 4;
                 p.c.Line(p.P(0.5f + 0.26f * std::cos(a), 0.5f + 0.26f * std::sin(a)),
                          p.P(0.5f + 0.38f * std::cos(a), 0.5f + 0.38f * std::sin(a)),
                          std::max(1.0f, 0.07f * p.s), pal::kGold);
             }
         }},
        {"up",
         [](const Pen& p) {
             p.Poly({{0.5f, 0.2f}, {0.82f, 0.75f}, {0.18f, 0.75f}});
         }},
        {"down",
         [](const Pen& p) {
             p.Poly({{0.18f, 0.25f}, {0.82f, 0.25f}, {0.5f, 0.8f}});
         }},
        {"left",
         [](const Pen& p) {
             p.Poly({{0.25f, 0.5f}, {0.75f, 0.18f}, {0.75f, 0.82f}});
         }},
        {"right",
         [](const Pen& p) {
             p.Poly({{0.75f, 0.5f}, {0.25f, 0.18f}, {0.25f, 0.82f}});
         }},
        {"knob",
         [](const Pen& p) {
             for (int i = 0; i < 3; ++i)
                 p.Line(0.3f, 0.32f + i * 0.18f, 0.7f, 0.32f + i * 0.18f, 0.07f);
         }},
        {"close",
         [](const Pen& p) {
             p.Line(0.25f, 0.25f, 0.75f, 0.75f, 0.13f);
             p.Line(0.75f, 0.25f, 0.25f, 0.75f, 0.13f);
         }},
        {"none", [](const Pen&) {}},
        {"select",
         [](const Pen& p) {
             // Three cards, each 0.12 further right and down. Each is an ink rectangle with an
             // olive one inset by 0.03, which leaves a frame; the next card covers part of the one
             // before.
             for (int i = 0; i < 3; ++i) {
                 float o = i * 0.12f;
                 p.Rect(0.16f + o, 0.2f + o, 0.56f + o, 0.5f + o);
                 p.c.FillRect(int(p.x + (0.19f + o) * p.s), int(p.y + (0.23f + o) * p.s),
                              int(p.x + (0.53f + o) * p.s), int(p.y + (0.47f + o) * p.s),
                              pal::kOlive);
             }
             // Two strokes sharing the point (0.55, 0.76) make a tick over the front card.
             p.Line(0.45f, 0.66f, 0.55f, 0.76f, 0.08f);
             p.Line(0.55f, 0.76f, 0.78f, 0.48f, 0.08f);
         }},
        {"supply",
         [](const Pen& p) {
             p.Rect(0.2f, 0.35f, 0.8f, 0.8f);
             p.Line(0.5f, 0.1f, 0.5f, 0.3f, 0.1f);
             p.Poly({{0.35f, 0.25f}, {0.65f, 0.25f}, {0.5f, 0.38f}});
             // An upright and a crossbar form a red cross on the crate, so they must follow the
             // crate's rectangle.
             p.c.FillRect(int(p.x + 0.45f * p.s), int(p.y + 0.45f * p.s), int(p.x + 0.55f * p.s),
                          int(p.y + 0.72f * p.s), pal::kRed);
             p.c.FillRect(int(p.x + 0.36f * p.s), int(p.y + 0.54f * p.s), int(p.x + 0.64f * p.s),
                          int(p.y + 0.63f * p.s), pal::kRed);
         }},
        {"airtrans",
         [](const Pen& p) {
             // Both planes use a square of 0.6 of the size. The second starts at 0.4, so it ends
             // exactly at the full square's edge, 0.4 + 0.6 = 1. The arrow between them is drawn
             // with the full-size pen again.
             Pen small{p.c, p.x, p.y, p.s * 0.6f, p.ink};
             Plane(small);
             Pen small2{p.c, p.x + p.s * 0.4f, p.y + p.s * 0.4f, p.s * 0.6f, p.ink};
             Plane(small2);
             p.Line(0.62f, 0.18f, 0.82f, 0.38f, 0.06f);
             p.Poly({{0.86f, 0.42f}, {0.7f, 0.4f}, {0.84f, 0.26f}});
         }},
        {"modify",
         [](const Pen& p) {
             p.Line(0.25f, 0.75f, 0.65f, 0.35f, 0.12f);
             p.Ring(0.7f, 0.3f, 0.14f, 0.1f);
             // An olive wedge painted over the ring makes the open jaw. It is paint, not a hole,
             // so it reads as a gap only against an olive ground.
             p.Poly({{0.7f, 0.3f}, {0.95f, 0.1f}, {0.95f, 0.3f}}, pal::kOlive);
         }},
        {"trash",
         [](const Pen& p) {
             p.Rect(0.18f, 0.22f, 0.82f, 0.3f);
             p.Rect(0.4f, 0.12f, 0.6f, 0.22f);
             p.Poly({{0.25f, 0.34f}, {0.75f, 0.34f}, {0.7f, 0.86f}, {0.3f, 0.86f}});
         }},
        {"load",
         [](const Pen& p) {
             p.Poly({{0.08f, 0.62f}, {0.92f, 0.62f}, {0.8f, 0.82f}, {0.2f, 0.82f}});
             p.Line(0.5f, 0.12f, 0.5f, 0.46f, 0.1f);
             p.Poly({{0.32f, 0.4f}, {0.68f, 0.4f}, {0.5f, 0.58f}});
         }},
        {"build",
         [](const Pen& p) {
             p.Line(0.2f, 0.85f, 0.2f, 0.15f, 0.08f);
             p.Line(0.2f, 0.15f, 0.85f, 0.15f, 0.08f);
             p.Line(0.75f, 0.15f, 0.75f, 0.45f, 0.04f);
             p.Rect(0.65f, 0.45f, 0.85f, 0.58f);
             p.Rect(0.35f, 0.62f, 0.8f, 0.85f);
         }},
        {"produce",
         [](const Pen& p) {
             // A single outline: two sloping roof teeth, then the tall chimney, closed along the
             // base at 0.85.
             p.Poly({{0.1f, 0.85f},
                     {0.1f, 0.45f},
                     {0.35f, 0.6f},
                     {0.35f, 0.45f},
                     {0.6f, 0.6f},
                     {0.6f, 0.2f},
                     {0.75f, 0.2f},
                     {0.75f, 0.6f},
                     {0.9f, 0.6f},
                     {0.9f, 0.85f}});
         }},
        {"develop",
         [](const Pen& p) {
             p.Poly({{0.38f, 0.12f},
                     {0.62f, 0.12f},
                     {0.58f, 0.18f},
                     {0.58f, 0.42f},
                     {0.85f, 0.86f},
                     {0.15f, 0.86f},
                     {0.42f, 0.42f},
                     {0.42f, 0.18f}});
             // Olive bubbles painted over the flask, so they come after its outline.
             p.Disc(0.45f, 0.72f, 0.06f, pal::kOlive);
             p.Disc(0.6f, 0.64f, 0.04f, pal::kOlive);
         }},
        {"demolish",
         [](const Pen& p) {
             p.Line(0.2f, 0.8f, 0.6f, 0.4f, 0.1f);
             p.Poly({{0.5f, 0.2f}, {0.85f, 0.2f}, {0.85f, 0.35f}, {0.62f, 0.52f}, {0.48f, 0.38f}});
             p.Rect(0.12f, 0.84f, 0.88f, 0.92f);
         }},
        {"broken",
         [](const Pen& p) {
             Colour red = pal::kRed;
             // Red whatever the ink is, and without the one-pixel minimum that Pen::Line applies.
             p.c.Line(p.P(0.15f, 0.15f), p.P(0.85f, 0.85f), 0.14f * p.s, red);
             p.c.Line(p.P(0.85f, 0.15f), p.P(0.15f, 0.85f), 0.14f * p.s, red);
         }},
        {"inf",
         [](const Pen& p) {
             p.Disc(0.5f, 0.25f, 0.18f);
             p.Poly({{0.2f, 0.95f}, {0.3f, 0.45f}, {0.7f, 0.45f}, {0.8f, 0.95f}});
         }},
        {"plane", Plane},
        {"nil", [](const Pen& p) { p.Ring(0.5f, 0.5f, 0.32f, 0.16f); }},
        {"anchor",
         [](const Pen& p) {
             p.Ring(0.5f, 0.16f, 0.09f, 0.07f);
             p.Line(0.5f, 0.25f, 0.5f, 0.85f, 0.1f);
             p.Line(0.3f, 0.38f, 0.7f, 0.38f, 0.08f);
             // Six short chords approximate the curved arms. The angles run from 0.1 to about 0.9
             // of pi, and since v grows downwards, the positive sines place the arc below its
             // centre at 0.52.
             for (int i = 0; i < 6; ++i) {
                 float a0 = kPi * (0.1f + i * 0.133f), a1 = a0 + kPi * 0.133f;
                 p.Line(0.5f + 0.33f * std::cos(a0), 0.52f + 0.33f * std::sin(a0),
                        0.5f + 0.33f * std::cos(a1), 0.52f + 0.33f * std::sin(a1), 0.09f);
             }
         }},
        {"fine",
         [](const Pen& p) {
             // A larger sun than the "sun" entry, in a fixed yellow that ignores the ink.
             p.Disc(0.5f, 0.5f, 0.22f, Hex(0xf0c040));
             for (int i = 0; i < 8; ++i) {
                 float a = i * kPi / 4;
                 p.c.Line(p.P(0.5f + 0.3f * std::cos(a), 0.5f + 0.3f * std::sin(a)),
                          p.P(0.5f + 0.44f * std::cos(a), 0.5f + 0.44f * std::sin(a)), 0.08f * p.s,
                          Hex(0xf0c040));
             }
         }},
        {"cloud", [](const Pen& p) { Cloud(p, Hex(0xe8ecec)); }},
        {"rain",
         [](const Pen& p) {
             // Lifted by 0.15, the cloud's base is near 0.57, clear of the drops, which start at
             // 0.66 and lean left by 0.05 as they fall.
             Cloud(p, Hex(0xa8b0b8), -0.15f);
             for (int i = 0; i < 3; ++i)
                 p.c.Line(p.P(0.35f + i * 0.17f, 0.66f), p.P(0.3f + i * 0.17f, 0.9f), 0.07f * p.s,
                          Hex(0x4a80d0));
         }},
        {"snow",
         [](const Pen& p) {
             for (int i = 0; i < 3; ++i) {
                 float a = i * kPi / 3;
                 p.c.Line(p.P(0.5f - 0.38f * std::cos(a), 0.5f - 0.38f * std::sin(a)),
                          p.P(0.5f + 0.38f * std::cos(a), 0.5f + 0.38f * std::sin(a)), 0.08f * p.s,
                          Hex(0xf4f8ff));
             }
             p.Disc(0.5f, 0.5f, 0.08f, Hex(0xf4f8ff));
         }},
        {"storm",
         [](const Pen& p) {
             Cloud(p, Hex(0x606870), -0.18f);
             // The bolt starts at 0.5, above the lifted cloud's base near 0.55, so it must be
             // drawn after the cloud to appear in front.
             p.Poly({{0.55f, 0.5f},
                     {0.38f, 0.72f},
                     {0.5f, 0.72f},
                     {0.42f, 0.95f},
                     {0.66f, 0.66f},
                     {0.54f, 0.66f},
                     {0.64f, 0.5f}},
                    Hex(0xf8e040));
         }},
    };
    return table;
}

}  // namespace

// Returns false and draws nothing for an unknown name, so the caller can tell that apart from
// "none", which returns true and also leaves the canvas unchanged.
bool DrawPictogram(Canvas& c, const std::string& name, float x, float y, float size, Colour ink) {
    auto it = Table().find(name);
    if (it == Table().end()) return false;
    it->second(Pen{c, x, y, size, ink});
    return true;
}

// Expects a digit from 1 to 9. For 9, dx = 8 % 3 - 1 = 1 and dy = 1 - 8 / 3 = -1, which points up
// and right, as rows grow downwards.
void DrawArrow(Canvas& c, int direction, float x, float y, float size, Colour fill, Colour edge) {
    // Keypad digit to a direction: column (d − 1) mod 3 − 1, row 1 − (d − 1) div 3.
    float dx = float((direction - 1) % 3 - 1), dy = float(1 - (direction - 1) / 3);
    float len = std::hypot(dx, dy);
    // Digit 5, the middle key, gives (0, 0): no arrow is drawn, and the division below would have
    // no length to divide by.
    if (len == 0) return;
    // Diagonals have length 1.41 before this; without it their arrows would be larger than the
    // straight ones.
    dx /= len, dy /= len;
    float nx = -dy, ny = dx;  // perpendicular
    // The radius leaves room for the outline: 0.42 × 1.18 is about 0.496, just inside half the
    // size.
    float cx = x + size / 2, cy = y + size / 2, r = size * 0.42f;
    // Turns arrow coordinates into canvas points: along = 1 is the tip and -1 the tail, while
    // across measures sideways. One list of seven points thus serves all eight directions.
    auto at = [&](float along, float across) {
        return Point{cx + dx * along * r + nx * across * r, cy + dy * along * r + ny * across * r};
    };
    std::vector<Point> shape{at(1, 0),       at(0.1f, 0.75f),  at(0.1f, 0.32f), at(-1, 0.32f),
                             at(-1, -0.32f), at(0.1f, -0.32f), at(0.1f, -0.75f)};
    // The outline: the shape a little larger in the edge colour, then the fill.
    std::vector<Point> outer;
    // Scales each point away from the centre, so (cx + 10, cy) moves to (cx + 11.8, cy).
    for (const Point& p : shape)
        outer.push_back({cx + (p.x - cx) * 1.18f, cy + (p.y - cy) * 1.18f});
    // The larger shape goes first; the fill then covers its middle and leaves only a rim of the
    // edge colour.
    c.FillPolygon(outer, edge);
    c.FillPolygon(shape, fill);
}

}  // namespace artgen
