/*
 * Builds uniformed half-length figures by stacking flat shapes from back to front, so that a later
 * shape hides what it overlaps. Figures() supplies the table of characters and variants, and
 * DrawFigure() turns one entry into a picture. It lays down long hair, the hanging arms, neck and
 * torso, clothing and head, then calls Face, Headwear and finally Arm for poses held in front of
 * the body. The helpers share no changing state: they pass the canvas along and use fixed pixel
 * positions, so moving one part usually means moving its neighbours.
 */
#include "tools/artgen/figures.h"

#include <cmath>
#include <numbers>

namespace artgen {
namespace {

// Half of the 1024-pixel canvas width. Horizontal positions are written as offsets from this axis,
// which is what lets Mirror and the loops over side = -1, +1 produce matching halves.
constexpr float kCx = 512;
const Colour kInk{28, 26, 22};

// Fills first and inks the edges afterwards, since the fill would otherwise cover the inner part
// of the lines. The modulo closes the outline: with four points, i = 3 joins point 3 back to point
// 0.
void Shape(Canvas& c, const std::vector<Point>& pts, Colour fill, float outline = 3) {
    c.FillPolygon(pts, fill);
    for (size_t i = 0; i < pts.size(); ++i)
        c.Line(pts[i], pts[(i + 1) % pts.size()], outline, kInk);
}

// The outline is the visible rim of a larger ink ellipse under a smaller coloured one. With rx =
// 22 and outline = 3 the ink reaches 23.5 and the fill 20.5, so both radii must exceed half the
// outline for any fill to remain.
void Oval(Canvas& c, float x, float y, float rx, float ry, Colour fill, float outline = 3) {
    c.FillEllipse(x, y, rx + outline / 2, ry + outline / 2, kInk);
    c.FillEllipse(x, y, rx - outline / 2, ry - outline / 2, fill);
}

// Mirrors points about the figure's centre line.
std::vector<Point> Mirror(std::vector<Point> pts) {
    // Reflection about x = 512: kCx + 140 = 652 becomes 1024 - 652 = 372, which is kCx - 140. The
    // list is taken by value, so the caller's points stay as they were and can be drawn for the
    // other side too.
    for (Point& p : pts) p.x = 2 * kCx - p.x;
    return pts;
}

// Both ink strokes go down before either sleeve stroke; drawing one segment complete and then the
// next would leave an ink edge across the elbow. The ink is 6 wider than the sleeve on both
// segments, and the hand comes last to cover the cuff end.
void Arm(Canvas& c, Point shoulder, Point elbow, Point hand, Colour sleeve, Colour skin) {
    c.Line(shoulder, elbow, 62, kInk);
    c.Line(elbow, hand, 56, kInk);
    c.Line(shoulder, elbow, 56, sleeve);
    c.Line(elbow, hand, 50, sleeve);
    Oval(c, hand.x, hand.y, 22, 19, skin);
}

// Needs the head oval and the beard to be on the canvas already. Mood acts twice, once on the
// eyebrows and once on the mouth, and the two choices are independent: a stern face has the calm
// face's straight mouth and differs by its brows alone.
void Face(Canvas& c, const Figure& f, Colour skin) {
    const float ey = 193;
    for (float side : {-1.0f, 1.0f}) {
        float ex = kCx + side * 23;
        c.FillEllipse(ex, ey, 9, 5, Hex(0xf4f0e8));
        c.FillEllipse(ex, ey + 0.5f, 4.5f, 4.5f, Hex(0x2a2a30));
        c.Line({ex - 10, ey - 5}, {ex + 10, ey - 5}, 1.5f, Scale(skin, 0.7f));
        // Eyebrows: inner ends drop for a stern or angry look, rise when worried.
        float inner = f.mood == Mood::kStern || f.mood == Mood::kAngry ? 6
                      : f.mood == Mood::kWorried                       ? -5
                                                                       : 0;
        Colour brow = Scale(Hex(f.hair), 0.7f);
        // The outer end stays at ey - 12 = 181 while the inner end moves by 0.7 of the offset.
        // Since y grows downwards, 6 lowers it to 185.2 for a frown and -5 raises it to 177.5.
        c.Line({ex + side * 12, ey - 12}, {ex - side * 10, ey - 12 + inner * 0.7f}, 4, brow);
    }
    c.Line({kCx + 2, 192}, {kCx - 5, 214}, 2.5f, Scale(skin, 0.72f));
    c.Line({kCx - 5, 214}, {kCx + 5, 217}, 2.5f, Scale(skin, 0.72f));
    Colour lips = Mix(skin, Hex(0x8a3a30), 0.5f);
    switch (f.mood) {
        case Mood::kSmiling:
            // Eight short chords run from 0.15 pi to 0.85 pi. The sine is positive there and y
            // points down, so the corners sit near y = 230.5 and the middle at 236, which curves
            // the mouth upwards at its ends.
            for (int i = 0; i < 8; ++i) {
                float a0 = std::numbers::pi_v<float> * (0.15f + i * 0.0875f),
                      a1 = a0 + std::numbers::pi_v<float> * 0.0875f;
                c.Line({kCx + 18 * std::cos(a0), 226 + 10 * std::sin(a0)},
                       {kCx + 18 * std::cos(a1), 226 + 10 * std::sin(a1)}, 3.5f, lips);
            }
            break;
        case Mood::kWorried:
            // The middle is at 237 and the corners at 241, so the mouth turns down.
            c.Line({kCx - 13, 241}, {kCx, 237}, 3.5f, lips);
            c.Line({kCx, 237}, {kCx + 13, 241}, 3.5f, lips);
            break;
        case Mood::kAngry:
            c.Line({kCx - 15, 240}, {kCx + 15, 240}, 5, Scale(lips, 0.7f));
            break;
        // Calm and stern moods end up here.
        default:
            c.Line({kCx - 14, 238}, {kCx + 14, 238}, 3.5f, lips);
    }
    if (f.moustache) {
        Colour m = Scale(Hex(f.hair), 0.8f);
        c.FillPolygon({{kCx - 26, 232}, {kCx, 222}, {kCx + 26, 232}, {kCx, 228}}, m);
    }
}

// Runs after Face and over the hair drawn in DrawFigure, hiding the top of it. With kNone nothing
// is added and that hair remains as the hairline.
void Headwear(Canvas& c, const Figure& f, Colour uniform, Colour trim) {
    switch (f.headgear) {
        case Headgear::kPeakedCap:
        case Headgear::kNavalCap:
        case Headgear::kStarCap: {
            Colour crown = f.headgear == Headgear::kNavalCap ? Hex(0xf0eee6) : uniform;
            Colour band = f.headgear == Headgear::kStarCap ? Hex(0xa02020) : Scale(uniform, 0.6f);
            // Crown, band and peak overlap on purpose, in this order: the crown ends at 150 but
            // the band starts at 140, and the band ends at 160 but the peak starts at 158. Each
            // covers the lower edge of the part before it, leaving no gap.
            Shape(c, {{kCx - 84, 112}, {kCx + 84, 112}, {kCx + 66, 150}, {kCx - 66, 150}}, crown);
            Shape(c, {{kCx - 66, 140}, {kCx + 66, 140}, {kCx + 64, 160}, {kCx - 64, 160}}, band);
            Shape(c, {{kCx - 62, 158}, {kCx + 62, 158}, {kCx + 48, 176}, {kCx - 48, 176}},
                  Hex(0x1a1a1c));
            if (f.headgear == Headgear::kStarCap) {
                c.Star(kCx, 128, 11, 4.5f, 5, Hex(0xc82828));
            } else {
                // Cap badge: a wreath and a cockade.
                c.Ring(kCx, 147, 9, 3, trim);
                c.FillEllipse(kCx, 147, 4, 4, Hex(0xd8d0c0));
                c.Line({kCx - 30, 124}, {kCx - 6, 132}, 3, trim);
                c.Line({kCx + 30, 124}, {kCx + 6, 132}, 3, trim);
            }
            c.Line({kCx - 58, 158}, {kCx + 58, 158}, 3, trim);
            break;
        }
        case Headgear::kSideCap:
            Shape(c, {{kCx - 70, 138}, {kCx - 40, 104}, {kCx + 62, 112}, {kCx + 72, 140}}, uniform);
            c.Line({kCx - 66, 136}, {kCx + 70, 138}, 3, trim);
            c.FillEllipse(kCx - 40, 126, 6, 6, trim);
            break;
        case Headgear::kFlyingHelmet:
            // The lower edge rises from 190 at the sides to 160 across the forehead, so the flaps
            // cover the ears while the eyes at y = 193 stay free.
            Shape(c,
                  {{kCx - 66, 190},
                   {kCx - 62, 120},
                   {kCx, 104},
                   {kCx + 62, 120},
                   {kCx + 66, 190},
                   {kCx + 52, 160},
                   {kCx - 52, 160}},
                  Hex(0x5a3e28));
            // Goggles pushed up on the forehead.
            c.Line({kCx - 60, 146}, {kCx + 60, 146}, 8, Hex(0x2a2a2a));
            for (float side : {-1.0f, 1.0f}) {
                Oval(c, kCx + side * 24, 144, 20, 14, Hex(0x8aa0a8));
                // The highlight is shifted by -6 without the side factor, so both lenses catch
                // light from the left instead of mirroring each other.
                c.FillEllipse(kCx + side * 24 - 6, 140, 6, 4, Hex(0xe0f0f0), 0.8f);
            }
            break;
        case Headgear::kNone:
            break;
    }
}

}  // namespace

// Lists a base entry per character, with variants copied from it. The thousands of the number
// identify the character, and DrawFigure uses them to choose the ribbon order, so a variant must
// stay within its character's thousand to wear the same ribbons.
std::vector<Figure> Figures() {
    const uint32_t kSkin = 0xe8c4a0, kSkin2 = 0xdcb08c;
    // These initialisers are positional: number, uniform, trim, hair, skin, headgear, pose, mood,
    // then the long_hair, beard, moustache and fur_collar flags. The four colours share one type,
    // so swapping them or reordering the struct's fields compiles silently. Flags left off the end
    // take their false defaults.
    Figure kessler{
        1000,       0x5d6450, 0xc8b060, 0x9a9890, kSkin, Headgear::kPeakedCap, Pose::kArmsDown,
        Mood::kCalm};
    Figure weiss{2000,     0x6a7058,           0xd8d0b8,        0xc8a050,
                 0xf0d0b0, Headgear::kSideCap, Pose::kArmsDown, Mood::kCalm,
                 true};
    Figure lorenz{
        3000,        0x1e2838, 0xd0b050, 0x7a746c, kSkin2, Headgear::kNavalCap, Pose::kArmsDown,
        Mood::kCalm, false,    true};
    Figure falk{4000,
                0x5a3e28,
                0xb0a080,
                0x5a4030,
                kSkin,
                Headgear::kFlyingHelmet,
                Pose::kArmsDown,
                Mood::kSmiling,
                false,
                false,
                false,
                true};
    Figure hartley{
        5000,         0x56687a, 0x2a3440, 0x6a5040, kSkin, Headgear::kPeakedCap, Pose::kArmsDown,
        Mood::kStern, false,    false,    true};
    Figure orlov{6000,   0x6a6040,           0xa02020,        0x3a3028,
                 kSkin2, Headgear::kStarCap, Pose::kArmsDown, Mood::kStern};

    std::vector<Figure> all;
    // Value-initialised, so its number is 0 and DrawFigure returns an undrawn canvas for it.
    Figure nobody{};
    all.push_back(nobody);
    all.push_back(kessler);
    Figure k1 = kessler;
    // A variant changes number, pose and mood; colours, headgear and flags come with the copy and
    // follow later edits to the base entry.
    k1.number = 1001, k1.pose = Pose::kArmsCrossed, k1.mood = Mood::kStern;
    all.push_back(k1);
    Figure k2 = kessler;
    k2.number = 1002, k2.pose = Pose::kPointing, k2.mood = Mood::kAngry;
    all.push_back(k2);
    all.push_back(weiss);
    Figure w1 = weiss;
    w1.number = 2001, w1.mood = Mood::kWorried;
    all.push_back(w1);
    all.push_back(lorenz);
    Figure l1 = lorenz;
    l1.number = 3001, l1.mood = Mood::kAngry, l1.pose = Pose::kArmsCrossed;
    all.push_back(l1);
    all.push_back(falk);
    Figure f1 = falk;
    f1.number = 4001, f1.pose = Pose::kSaluting, f1.mood = Mood::kCalm;
    all.push_back(f1);
    all.push_back(hartley);
    all.push_back(orlov);
    return all;
}

// The order of the steps below is the depth order of the picture, so moving a step changes what
// covers what. The pose is consulted twice: here for arms behind the torso, and at the end for
// arms in front of it.
Canvas DrawFigure(const Figure& f) {
    Canvas c(1024, 600);
    if (f.number == 0) return c;
    const Colour uni = Hex(f.uniform), trim = Hex(f.trim), skin = Hex(f.skin);
    const Colour dark = Scale(uni, 0.75f);

    // Hair behind the head (long hair falls to the shoulders).
    if (f.long_hair) Oval(c, kCx, 200, 78, 96, Hex(f.hair));

    // Arms hanging at the sides, behind the body.
    if (f.pose != Pose::kArmsCrossed) {
        // Pointing and saluting figures get just this arm, on the right of the picture, because
        // the final switch draws the raised one. kArmsDown gets the mirrored arm too, and crossed
        // arms get neither.
        Shape(c, {{kCx + 140, 300}, {kCx + 190, 340}, {kCx + 205, 600}, {kCx + 150, 600}}, dark);
        if (f.pose == Pose::kArmsDown)
            Shape(c,
                  Mirror({{kCx + 140, 300}, {kCx + 190, 340}, {kCx + 205, 600}, {kCx + 150, 600}}),
                  dark);
    }

    // Neck and body.
    Shape(c, {{kCx - 28, 228}, {kCx + 28, 228}, {kCx + 30, 282}, {kCx - 30, 282}},
          Scale(skin, 0.88f));
    // The torso starts at y = 266 and covers the neck, which runs down to 282. At the sides it
    // reaches 172 to 182 from the axis and so hides the inner edges of the hanging arms, which
    // begin at 140 to 150.
    const std::vector<Point> torso{{kCx - 36, 266},  {kCx - 140, 298}, {kCx - 172, 340},
                                   {kCx - 182, 600}, {kCx + 182, 600}, {kCx + 172, 340},
                                   {kCx + 140, 298}, {kCx + 36, 266}};
    Shape(c, torso, uni);
    // Light from the upper left: the right side of the body is in shade.
    c.FillPolygon(
        {{kCx + 40, 300}, {kCx + 140, 298}, {kCx + 172, 340}, {kCx + 182, 600}, {kCx + 90, 600}},
        Hex(0x000000), 0.18f);
    if (f.fur_collar) {
        // The collar covers the place of shirt, tie, lapels and shoulder boards, so this branch
        // replaces them, and a seam down the front takes the place of the buttons.
        Shape(c,
              {{kCx - 40, 262},
               {kCx - 130, 296},
               {kCx - 60, 340},
               {kCx, 330},
               {kCx + 60, 340},
               {kCx + 130, 296},
               {kCx + 40, 262}},
              trim);
        c.Line({kCx, 330}, {kCx, 600}, 4, Scale(uni, 0.6f));
        c.Line({kCx + 4, 340}, {kCx + 4, 600}, 2, Scale(uni, 1.2f));
    } else {
        // Shirt and tie in the open collar, lapels over them.
        Shape(c, {{kCx - 32, 268}, {kCx + 32, 268}, {kCx, 372}}, Hex(0xe4e0d4), 2);
        Shape(c, {{kCx - 8, 276}, {kCx + 8, 276}, {kCx + 6, 350}, {kCx, 362}, {kCx - 6, 350}},
              Scale(uni, 0.45f), 2);
        // One lapel is described and the other mirrored. The left is lightened to 1.08 and the
        // right darkened to 0.95, in keeping with the light from the upper left.
        const std::vector<Point> lapel{
            {kCx - 34, 266}, {kCx - 96, 300}, {kCx - 70, 318}, {kCx - 4, 420}};
        Shape(c, lapel, Scale(uni, 1.08f));
        Shape(c, Mirror(lapel), Scale(uni, 0.95f));
        // Collar patches and shoulder boards.
        for (float side : {-1.0f, 1.0f}) {
            c.FillPolygon({{kCx + side * 40, 276},
                           {kCx + side * 70, 290},
                           {kCx + side * 64, 302},
                           {kCx + side * 36, 288}},
                          trim);
            c.Line({kCx + side * 72, 286}, {kCx + side * 138, 302}, 17, kInk);
            c.Line({kCx + side * 72, 286}, {kCx + side * 138, 302}, 12, trim);
        }
        // Buttons sit at y = 450, 500 and 550. The lowest reaches 557, and the buckle drawn later
        // covers it from 556.
        for (int i = 0; i < 3; ++i) {
            c.FillEllipse(kCx, 450 + i * 50, 7, 7, kInk);
            c.FillEllipse(kCx, 450 + i * 50, 5, 5, trim);
        }
    }
    // Breast pockets with flaps.
    for (float side : {-1.0f, 1.0f}) {
        // x0 is the edge nearer the axis and x1 the outer one, so on the left x0 = 452 is greater
        // than x1 = 372. Multiplying the margin by side still widens the flap both ways, to 456
        // and 368.
        float x0 = kCx + side * 60, x1 = kCx + side * 140;
        Shape(c, {{x0, 400}, {x1, 400}, {x1, 470}, {x0, 470}}, Scale(uni, 0.97f), 2);
        Shape(c,
              {{x0 - side * 4, 396},
               {x1 + side * 4, 396},
               {x1 + side * 4, 416},
               {(x0 + x1) / 2, 424},
               {x0 - side * 4, 416}},
              Scale(uni, 1.05f), 2);
    }
    // Ribbon bar over the left breast pocket.
    const uint32_t ribbons[] = {0xa02020, 0xe0d0a0, 0x204080, 0x2a6a3a, 0xc0a030, 0x7a2050};
    // Two rows of three: i = 4 is column 1, row 1, at x = 600, y = 378. The character's thousand
    // rotates the colours, so 3001 gives (4 + 3) % 6 = 1 for that ribbon. The number must not be
    // negative, as it feeds an array index.
    for (int i = 0; i < 6; ++i) {
        float x = kCx + 66 + (i % 3) * 22, y = 366 + (i / 3) * 12;
        c.FillRect(int(x), int(y), int(x) + 20, int(y) + 9,
                   Hex(ribbons[(i + f.number / 1000) % 6]));
    }
    // Belt and buckle follow the buttons and pockets so that they lie over the coat.
    c.FillRect(int(kCx - 182), 560, int(kCx + 182), 582, Hex(0x2a2420));
    c.FillRect(int(kCx - 18), 556, int(kCx + 18), 586, trim);

    // Head.
    Oval(c, kCx - 58, 196, 10, 16, skin);
    Oval(c, kCx + 58, 196, 10, 16, skin);
    // The ears are centred 58 from the axis, exactly the head's radius, so drawing the head after
    // them hides their inner halves.
    Oval(c, kCx, 188, 58, 72, skin);
    if (f.beard) {
        // The inner edge comes back at y = 244 in the middle, which leaves room for the mouth
        // lines that Face adds afterwards.
        c.FillPolygon({{kCx - 56, 205},
                       {kCx - 40, 250},
                       {kCx, 266},
                       {kCx + 40, 250},
                       {kCx + 56, 205},
                       {kCx + 30, 236},
                       {kCx, 244},
                       {kCx - 30, 236}},
                      Hex(f.hair));
    }
    // Hair showing under the headgear.
    c.FillPolygon({{kCx - 58, 180},
                   {kCx - 56, 140},
                   {kCx, 124},
                   {kCx + 56, 140},
                   {kCx + 58, 180},
                   {kCx + 46, 150},
                   {kCx - 46, 150}},
                  Hex(f.hair));
    // Shade under the chin and a soft shadow of the cap's peak on the forehead.
    c.FillEllipse(kCx, 262, 34, 10, Hex(0x000000), 0.18f);
    // Goes before Face so that the shadow does not darken the eyebrows. The other headgear has no
    // peak to cast one.
    if (f.headgear == Headgear::kPeakedCap || f.headgear == Headgear::kNavalCap ||
        f.headgear == Headgear::kStarCap)
        c.FillEllipse(kCx, 176, 52, 9, Hex(0x000000), 0.16f);
    Face(c, f, skin);
    Headwear(c, f, uni, trim);

    // Arms in front of the body.
    switch (f.pose) {
        case Pose::kArmsCrossed:
            // The first arm is slightly darker and the second crosses over it, so the order
            // decides which forearm is in front.
            Arm(c, {kCx - 150, 320}, {kCx - 150, 490}, {kCx + 90, 470}, Scale(uni, 0.92f), skin);
            Arm(c, {kCx + 150, 320}, {kCx + 150, 480}, {kCx - 96, 454}, uni, skin);
            break;
        case Pose::kPointing:
            Arm(c, {kCx - 150, 320}, {kCx - 250, 300}, {kCx - 340, 220}, uni, skin);
            // The pointing finger continues the forearm's direction up and to the left, beyond the
            // hand oval centred at (kCx - 340, 220).
            c.Line({kCx - 350, 210}, {kCx - 372, 188}, 8, skin);
            break;
        case Pose::kSaluting:
            // The hand ends at (kCx - 74, 170), beside the brow, and overlaps the cap's edge; it
            // therefore has to follow Headwear.
            Arm(c, {kCx - 150, 320}, {kCx - 210, 250}, {kCx - 74, 170}, uni, skin);
            break;
        case Pose::kArmsDown:
            break;
    }
    return c;
}

}  // namespace artgen
