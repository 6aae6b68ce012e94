// The scene backgrounds pic%05d.jpg, their gallery thumbnails and the transition rules.
#include "tools/artgen/backgrounds.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>

#include "tools/artgen/labels.h"
#include "tools/artgen/palette.h"
#include "tools/artgen/scenery.h"

namespace artgen {
namespace {

// Paints a set of 1024 by 600 scenes in code and pairs each with its picture number, then derives
// reduced copies and grey transition pictures. Each scene function starts a new canvas and works
// from back to front, so the order of calls decides what hides what. Sky comes first, land or
// water next, objects and overall effects such as vignette or grain last. Steps that read the
// canvas through At need the layer below them finished. The functions share no canvas; the literal
// passed last to many noise and scenery calls differs from layer to layer.
constexpr int kW = 1024, kH = 600;

Canvas DawnSea() {
    Canvas c(kW, kH);
    Sky(c, Hex(0x3a4a6a), Hex(0xf0b878), 330);
    Sun(c, 640, 320, 34, Hex(0xfff0c0), Hex(0xffc070));
    Clouds(c, 40, 260, Hex(0xf8d0a8), Hex(0x8a6a78), 0.45f, 11);
    Sea(c, 330, Hex(0xb08a78), Hex(0x283848), 12, 0.8f);
    // The sun's path on the water: broken warm glints under the disc.
    c.Shade(300, 331, 980, kH, [&](int x, int y) {
        // The glow widens towards the viewer: spread is about 30 at the horizon and 151 at y =
        // 599. There the edges of the shaded area, 340 px from the sun's x of 640, get a weight of
        // only about 0.006, so no cut shows.
        float spread = 30 + (y - 330) * 0.45f;
        float across = std::exp(-std::pow((x - 640) / spread, 2.0f));
        // Noise up to 0.55 gives no glint and 0.71 already reaches the cap of 0.8, which breaks
        // the path into separate patches. Dividing x by 9 but y by 2 makes them wide and flat like
        // ripples.
        float glint = std::clamp((SmoothNoise(x / 9.0f, y / 2.0f, 13) - 0.55f) * 5, 0.0f, 0.8f);
        // Mixes into the water already painted, so this has to follow Sea. The last factor falls
        // from 1 at the horizon to about 0.33 at the bottom edge.
        return Mix(c.At(x, y), Hex(0xffd8a0), across * glint * (1 - (y - 330) / 400.0f));
    });
    return c;
}

Canvas SearchlightNight() {
    Canvas c(kW, kH);
    Sky(c, Hex(0x05080f), Hex(0x1c2438), 470);
    Stars(c, 400, 260, 21);
    for (int i = 0; i < 5; ++i) {
        // Beams start 190 px apart and lean alternately left and right: the first runs from x =
        // 120 to -40, the second from 310 to 490. Some tips therefore lie outside the canvas.
        float bx = 120 + i * 190, tx = bx + (i % 2 ? 180 : -160);
        // Each beam opens from 12 px at y = 470 to 80 px at the top. The clouds are painted
        // afterwards so that they pass in front of the light.
        c.FillPolygon({{bx - 6, 470}, {bx + 6, 470}, {tx + 40, 0}, {tx - 40, 0}}, Hex(0xd8e0c8),
                      0.12f);
    }
    Clouds(c, 60, 300, Hex(0x2a3040), Hex(0x10141c), 0.35f, 22);
    Skyline(c, 600, 170, Hex(0x0a0c10), Hex(0x6a5a30), 0.05f, 23);
    return c;
}

Canvas Cliffs() {
    Canvas c(kW, kH);
    Sky(c, Hex(0x6a7e92), Hex(0xc8ccc4), 300);
    Clouds(c, 20, 280, Hex(0xe8e8e2), Hex(0x80868c), 0.55f, 31);
    Sea(c, 300, Hex(0x8a9aa0), Hex(0x2c4450), 32);
    // Chalk cliffs on the right, a grass cap on top.
    for (int x = 430; x < kW; ++x) {
        // One height per column, because the second noise coordinate stays fixed. The last term
        // lifts the edge steadily to the right, by about 47 px at x = 1023.
        float top = 170 + Fractal(x / 90.0f, 0, 4, 33) * 70 - (x - 430) * 0.08f;
        // The foot starts from 330, below the horizon at 300, so the rock covers the meeting line
        // of sky and sea.
        float foot = 330 + Fractal(x / 40.0f, 3, 3, 34) * 30;
        for (int y = int(top); y < foot; ++y) {
            float s = 0.8f + 0.25f * Fractal(x / 12.0f, y / 40.0f, 3, 35);
            // The top 14 px of each column are grass in a flat colour; only the chalk below takes
            // the shade s.
            Colour rock = y < top + 14 ? Hex(0x5a7040) : Scale(Hex(0xe0ddd0), s);
            c.Blend(x, y, rock, std::clamp(x - 430.0f, 0.0f, 1.0f));
        }
    }
    return c;
}

Canvas Harbour() {
    Canvas c(kW, kH);
    Sky(c, Hex(0x5a7088), Hex(0xc0beb0), 340);
    Clouds(c, 30, 250, Hex(0xdedcd2), Hex(0x7a7e84), 0.4f, 41);
    Ridge(c, 340, 50, Hex(0x4a5248), 42, 200, 372);
    // The far quay with sheds and cranes, then the harbour water.
    c.FillRect(0, 352, kW, 372, Hex(0x4a4640));
    // Four sheds, 90 px wide and 120 px apart, stand on the quay's upper edge at 352. Each roof
    // overhangs its walls by 4 px.
    for (int i = 0; i < 4; ++i) {
        int x = 30 + i * 120;
        c.FillRect(x, 322, x + 90, 352, Hex(0x5a5248));
        c.FillPolygon({{float(x - 4), 324}, {x + 45.0f, 306}, {x + 94.0f, 324}}, Hex(0x3a3430));
    }
    for (int i = 0; i < 3; ++i) {
        float x = 110 + i * 150;
        c.FillRect(int(x), 170, int(x) + 8, 352, Hex(0x2c3034));
        c.Line({x, 180}, {x + 110, 190}, 6, Hex(0x2c3034));
        c.Line({x + 100, 190}, {x + 100, 290}, 1.5f, Hex(0x2c3034));
    }
    // The water begins exactly at 372, the lower edge of the quay; change both together or a gap
    // or overlap appears.
    Sea(c, 372, Hex(0x5a6a6c), Hex(0x1c282c), 43, 0.6f);
    // A warship at anchor: dark hull with its waterline, superstructure, funnel, guns.
    const Colour steel = Hex(0x59636b), hull = Hex(0x3c444a);
    // The hull's lowest edge and the start of the reflection both use this value, so the ship can
    // be moved against the water only if they stay tied. The hull's upper points are fixed numbers
    // and don't follow it.
    const float water = 450;
    c.FillPolygon({{430, 390}, {950, 390}, {1000, 362}, {1010, 362}, {985, water}, {450, water}},
                  hull);
    c.FillRect(440, int(water) - 12, 990, int(water), Hex(0x5a2a24));
    for (int i = 0; i < 24; ++i) c.FillEllipse(470 + i * 20.0f, 404, 2.2f, 2.2f, Hex(0x1a1e20));
    c.FillRect(560, 342, 760, 390, Scale(steel, 1.1f));
    c.FillRect(610, 292, 700, 342, Scale(steel, 1.15f));
    c.FillRect(720, 308, 750, 350, Scale(steel, 0.85f));
    c.FillRect(645, 200, 651, 292, Scale(steel, 0.8f));
    c.Line({648, 210}, {560, 300}, 1, Hex(0x2a2e30));
    c.Line({648, 210}, {900, 340}, 1, Hex(0x2a2e30));
    for (float gx : {480.0f, 860.0f}) {
        c.FillRect(int(gx), 366, int(gx) + 54, 390, Scale(steel, 1.05f));
        // The barrels point away from the middle of the ship: the gun at 480 aims left to x = 430,
        // the one at 860 aims right to x = 960.
        c.Line({gx + 27, 374}, {gx + (gx < 600 ? -50 : 100), 368}, 5, Scale(steel, 0.7f));
    }
    // Its reflection, broken by the waves.
    c.Shade(440, int(water), 990, int(water) + 60, [&](int x, int y) {
        Colour under = c.At(x, y);
        float wave = SmoothNoise(x / 30.0f, y / 3.0f, 44);
        // The reflection's strength is at most 0.45 for a wave value of 1 and fades to almost
        // nothing over 60 rows. It mixes with the colour underneath, so the sea must already be
        // there.
        return Mix(under, Scale(hull, 0.7f), 0.45f * (1 - (y - water) / 60) * wave);
    });
    return c;
}

Canvas CityNoon() {
    Canvas c(kW, kH);
    Sky(c, Hex(0x5c86b0), Hex(0xd6dcd6), 420);
    Clouds(c, 30, 260, Hex(0xffffff), Hex(0xa0a8b0), 0.35f, 51);
    Skyline(c, 470, 140, Hex(0x8a8a80), Hex(0x5a6470), 0.5f, 52);
    Skyline(c, 500, 230, Hex(0x6a665c), Hex(0x3a4048), 0.5f, 53);
    // A domed hall in the middle.
    c.FillRect(400, 330, 624, 500, Hex(0x9a9080));
    // The ellipse is centred on the hall's roof line at 330, so its lower half overlaps the front.
    // The pillars come later and stand before it from y = 360 down.
    c.FillEllipse(512, 330, 80, 70, Hex(0x6a8a78));
    for (int i = 0; i < 8; ++i) c.FillRect(412 + i * 27, 360, 420 + i * 27, 500, Hex(0xc0b8a8));
    c.FillRect(0, 500, kW, kH, Hex(0x5a5850));
    c.Shade(0, 500, kW, kH, [](int x, int y) {
        return Scale(Hex(0x5a5850), 0.9f + 0.2f * Fractal(x / 8.0f, y / 4.0f, 2, 54));
    });
    return c;
}

Canvas BurningCity() {
    Canvas c(kW, kH);
    Sky(c, Hex(0x0c0808), Hex(0x8a3818), 480);
    Clouds(c, 40, 420, Hex(0x5a2a1a), Hex(0x140c0a), 0.55f, 61);
    for (int i = 0; i < 9; ++i) {
        float x = 60 + Noise(i, 0, 62) * 900;
        // Height also sets width, so taller fires are broader. With h = 120 the outer glow has
        // radii 90 and 120, the brighter core 49 and 60.
        float h = 60 + Noise(i, 1, 62) * 120;
        c.FillEllipse(x, 500, 50 + h / 3, h, Hex(0xf08020), 0.18f);
        c.FillEllipse(x, 520, 25 + h / 5, h / 2, Hex(0xffc040), 0.25f);
    }
    // Painted after the fires so that the buildings stand dark against the glow.
    Skyline(c, 600, 200, Hex(0x100a08), Hex(0xff9040), 0.08f, 63);
    return c;
}

Canvas WarRoom() {
    Canvas c(kW, kH);
    // Panelled wall.
    c.Shade(0, 0, kW, 380, [](int x, int y) {
        // Darkens the first 3 of every 128 columns as the joint between two panels.
        float plank = (x % 128 < 3) ? 0.6f : 1.0f;
        return Scale(Hex(0x5a4430), plank * (0.85f + 0.25f * Fractal(x / 6.0f, y / 90.0f, 3, 71)));
    });
    // The wall map: parchment with coasts.
    c.FillRect(250, 40, 774, 300, Hex(0x2a2018));
    // Inset by 8 px on each side, which leaves the dark rectangle below visible as a frame.
    c.Shade(258, 48, 766, 292, [](int x, int y) {
        float land = Fractal(x / 70.0f, y / 70.0f, 4, 72);
        Colour base = land > 0.5f ? Hex(0xcdbb8a) : Hex(0x8fa6a0);
        return Scale(base, 0.9f + 0.15f * Fractal(x / 4.0f, y / 4.0f, 2, 73));
    });
    for (int i = 0; i < 7; ++i) {
        float x = 300 + Noise(i, 0, 74) * 420, y = 80 + Noise(i, 1, 74) * 180;
        c.FillEllipse(x, y, 5, 5, i % 2 ? Hex(0xa02020) : Hex(0x203080));
    }
    // Lamps.
    for (float lx : {120.0f, 904.0f}) {
        // The glow reaches down to y = 540, but the floor gradient painted later covers everything
        // from 380. Only the upper half stays, on the wall.
        c.FillEllipse(lx, 380, 180, 160, Hex(0xffd890), 0.08f);
        c.FillPolygon({{lx - 30, 60}, {lx + 30, 60}, {lx + 45, 95}, {lx - 45, 95}}, Hex(0x2a4a30));
        c.FillEllipse(lx, 98, 20, 8, Hex(0xfff0c0));
    }
    // Floor and the big table with a map.
    c.VerticalGradient(0, 380, kW, kH, Hex(0x2a2018), Hex(0x140e0a));
    c.FillPolygon({{140, 600}, {884, 600}, {780, 400}, {244, 400}}, Hex(0x3a2a1c));
    c.FillPolygon({{190, 590}, {834, 590}, {750, 410}, {274, 410}}, Hex(0x9aa088));
    c.Shade(200, 412, 824, 588, [&](int x, int y) {
        Colour under = c.At(x, y);
        float land = Fractal(x / 50.0f, y / 30.0f, 4, 75);
        // Returning the existing colour leaves pixels without land as they were.
        return land > 0.52f ? Mix(under, Hex(0xc8b88a), 0.8f) : under;
    });
    for (int i = 0; i < 12; ++i) {
        float x = 300 + Noise(i, 0, 76) * 420, y = 430 + Noise(i, 1, 76) * 140;
        // The first six counters are dark, the other six red.
        c.FillRect(int(x), int(y), int(x) + 14, int(y) + 9, i < 6 ? Hex(0x303830) : Hex(0x7a2020));
    }
    Vignette(c, 0.6f);
    return c;
}

Canvas Convoy() {
    Canvas c(kW, kH);
    Sky(c, Hex(0x7088a0), Hex(0xc8d0d0), 300);
    Clouds(c, 20, 260, Hex(0xeef0f0), Hex(0x8890a0), 0.45f, 81);
    Sea(c, 300, Hex(0x7a909a), Hex(0x1a3040), 82, 1.2f);
    for (int i = 0; i < 7; ++i) {
        // With noise from 0 to 1 the ships never touch: the first ends at 80 + 40 + 80 = 200 at
        // most, and the second starts at 215 or later. The last ends by 1010, inside the picture.
        float x = 80 + i * 135 + Noise(i, 0, 83) * 40, y = 300, len = 50 + Noise(i, 1, 83) * 30;
        c.FillPolygon({{x, y - 4}, {x + len, y - 4}, {x + len - 6, y + 2}, {x + 5, y + 2}},
                      Hex(0x40484c));
        c.FillRect(int(x + len * 0.4f), int(y - 14), int(x + len * 0.6f), int(y - 4),
                   Hex(0x40484c));
        c.FillRect(int(x + len * 0.5f), int(y - 22), int(x + len * 0.5f) + 3, int(y - 14),
                   Hex(0x30363a));
    }
    return c;
}

Canvas StormSea() {
    Canvas c(kW, kH);
    Sky(c, Hex(0x1a1e24), Hex(0x4a525a), 280);
    Clouds(c, 0, 300, Hex(0x50585e), Hex(0x14181c), 0.7f, 91, 1.3f);
    Sea(c, 280, Hex(0x3a4448), Hex(0x0e1418), 92, 2.0f);
    for (int i = 0; i < 400; ++i) {
        float x = Noise(i, 0, 93) * kW, y = Noise(i, 1, 93) * kH;
        // All streaks share one slant, 8 px left over 26 px down, and cross sky and sea alike
        // because they come last.
        c.Line({x, y}, {x - 8, y + 26}, 1, Hex(0xa0a8b0), 0.3f);
    }
    return c;
}

Canvas Airfield() {
    Canvas c(kW, kH);
    Sky(c, Hex(0x283050), Hex(0xe08850), 390);
    Sun(c, 200, 380, 28, Hex(0xffd8a0), Hex(0xff9050));
    Clouds(c, 60, 300, Hex(0xe09070), Hex(0x504060), 0.35f, 101);
    Ridge(c, 392, 30, Hex(0x2a2a22), 102, 150);
    c.FillPolygon({{300, 600}, {724, 600}, {540, 392}, {484, 392}}, Hex(0x3a3a36));
    // Parked aircraft silhouettes.
    for (int i = 0; i < 4; ++i) {
        // The extra 120 px from the third aircraft on widens the gap around the runway: x is 120,
        // 360, 720 and 960. Odd ones stand 50 px lower and 1.4 times larger, so they look nearer.
        float x = 120 + i * 240 + (i > 1 ? 120 : 0), y = 440 + (i % 2) * 50, s = 1 + (i % 2) * 0.4f;
        Colour k = Hex(0x16161a);
        c.FillPolygon(
            {{x - 70 * s, y}, {x + 70 * s, y}, {x + 70 * s, y + 6 * s}, {x - 70 * s, y + 6 * s}},
            k);
        c.FillEllipse(x, y + 2 * s, 12 * s, 9 * s, k);
        c.FillPolygon({{x - 6 * s, y - 16 * s},
                       {x + 6 * s, y - 16 * s},
                       {x + 4 * s, y + 20 * s},
                       {x - 4 * s, y + 20 * s}},
                      k);
    }
    return c;
}

Canvas Desert() {
    Canvas c(kW, kH);
    Sky(c, Hex(0x4a80b8), Hex(0xf0dcb0), 360);
    Sun(c, 820, 90, 30, Hex(0xfffff0), Hex(0xfff0c0));
    Ridge(c, 360, 25, Hex(0xb89870), 111, 300);
    // A small fort on the far ridge.
    c.FillRect(600, 318, 700, 350, Hex(0xa08868));
    // Battlements 8 px wide with 10 px gaps; the last ends at 698, just inside the 100 px wall.
    for (int i = 0; i < 6; ++i) c.FillRect(600 + i * 18, 310, 608 + i * 18, 318, Hex(0xa08868));
    // The nearer dunes follow the fort, so that they lie in front of it.
    Ridge(c, 430, 60, Hex(0xd8b080), 112, 240);
    Ridge(c, 520, 70, Hex(0xc89c68), 113, 180);
    Grain(c, 0.06f, 114);
    return c;
}

Canvas Snow() {
    Canvas c(kW, kH);
    Sky(c, Hex(0x7a8088), Hex(0xd8dadc), 340);
    Clouds(c, 0, 300, Hex(0xe4e6e8), Hex(0x9a9ea4), 0.6f, 121);
    Ridge(c, 340, 20, Hex(0x50585a), 122, 120);  // far forest line
    c.Shade(0, 340, kW, kH, [](int x, int y) {
        return Scale(Hex(0xeaeef0), 0.92f + 0.1f * Fractal(x / 60.0f, y / 10.0f, 3, 123));
    });
    for (int i = 0; i < 600; ++i) {
        float x = Noise(i, 0, 124) * kW, y = Noise(i, 1, 124) * kH;
        c.FillEllipse(x, y, 1.5f, 1.5f, Hex(0xffffff), 0.7f);
    }
    return c;
}

// The winter scene's title card is part of its picture: a dark band over the sky
// at the top left with the season in large light letters.
Canvas WinterTitle() {
    // Starts from the finished snow scene, so changes in Snow show here too. The band then dims
    // sky and flakes before the text, "Winter 1940", goes on top.
    Canvas c = Snow();
    c.FillRect(24, 28, 364, 100, pal::kInk, 0.55f);
    DrawLabel(c, 40, 40, "一九四〇年冬", TextStyle{48, pal::kParchment, true, true, pal::kInk});
    return c;
}

Canvas Sunrise() {
    Canvas c(kW, kH);
    Sky(c, Hex(0x4060a0), Hex(0xffd080), 380);
    Sun(c, 512, 380, 50, Hex(0xfff8e0), Hex(0xffd070));
    for (int i = 0; i < 12; ++i) {
        // Negative because y grows downwards, so the rays point up. Twelve rays sit 15 degrees
        // apart, from 7.5 to 172.5, and each is 0.08 radians wide. A length of 900 passes even the
        // far corners, about 638 px away.
        float a = -std::numbers::pi_v<float> * (i + 0.5f) / 12;
        c.FillPolygon({{512, 380},
                       {512 + 900 * std::cos(a - 0.04f), 380 + 900 * std::sin(a - 0.04f)},
                       {512 + 900 * std::cos(a + 0.04f), 380 + 900 * std::sin(a + 0.04f)}},
                      Hex(0xfff0c0), 0.08f);
    }
    Clouds(c, 80, 300, Hex(0xffd8b0), Hex(0xa07080), 0.3f, 131);
    // The ridges come after the rays and hide their lower ends.
    Ridge(c, 400, 60, Hex(0x3a5030), 132, 260);
    Ridge(c, 480, 70, Hex(0x2a3a22), 133, 200);
    return c;
}

Canvas Battlefield() {
    Canvas c(kW, kH);
    Sky(c, Hex(0x4a4840), Hex(0x9a8a70), 360);
    Clouds(c, 0, 400, Hex(0x6a645a), Hex(0x2a2824), 0.6f, 141);
    Ridge(c, 380, 30, Hex(0x4a4434), 142, 160);
    c.Shade(0, 380, kW, kH, [](int x, int y) {
        return Scale(Hex(0x5a4c38), 0.8f + 0.3f * Fractal(x / 20.0f, y / 8.0f, 4, 143));
    });
    // A wrecked tank.
    Colour k = Hex(0x2a2a24);
    c.FillPolygon({{560, 470}, {800, 470}, {830, 520}, {540, 520}}, k);
    c.FillPolygon({{610, 430}, {740, 430}, {760, 470}, {600, 470}}, Scale(k, 1.2f));
    c.Line({680, 445}, {560, 410}, 10, k);
    for (int i = 0; i < 6; ++i) c.FillEllipse(570 + i * 46, 512, 18, 12, Scale(k, 0.8f));
    for (int i = 0; i < 5; ++i)
        c.FillEllipse(700 + i * 10, 380 - i * 60, 40 + i * 20, 35 + i * 15, Hex(0x3a3834), 0.3f);
    Vignette(c, 0.5f);
    return c;
}

Canvas Hall() {
    Canvas c(kW, kH);
    c.VerticalGradient(0, 0, kW, kH, Hex(0x6a5e50), Hex(0x2a241e));
    // Columns and tall windows.
    for (int i = 0; i < 5; ++i) {
        // Column starts run from 40 to 1000, so the fifth crosses the right edge at 1024. Only
        // four gaps lie between them, hence the test on i below.
        int x = 40 + i * 240;
        c.FillRect(x, 0, x + 60, 520, Hex(0xb0a690));
        c.Bevel(x, 0, x + 60, 520, Hex(0xd8d0bc), Hex(0x7a705e), 4);
        if (i < 4) {
            // Window, bar, banner and disc all centre on x + 150, midway between this column's
            // edge at x + 60 and the next column at x + 240.
            c.VerticalGradient(x + 100, 60, x + 200, 360, Hex(0xd8e0e8), Hex(0x9aa8b4));
            c.Frame(x + 100, 60, x + 200, 360, Hex(0x3a3228), 5);
            c.FillRect(x + 147, 60, x + 153, 360, Hex(0x3a3228));
            // A long banner between the windows.
            c.FillRect(x + 84, 380, x + 216, 520, Hex(0x8a2a20));
            c.FillEllipse(x + 150, 440, 30, 30, Hex(0xe8e0d0));
        }
    }
    c.VerticalGradient(0, 520, kW, kH, Hex(0x5a4a38), Hex(0x2a2018));
    Vignette(c, 0.5f);
    return c;
}

Canvas Black() {
    Canvas c(kW, kH);
    c.FillRect(0, 0, kW, kH, Hex(0x000000));
    return c;
}

}  // namespace

// Holds the painting functions, not finished pictures, so building the list paints nothing. The
// numbers go with the picture file names and should stay unique and stable.
std::vector<Background> Backgrounds() {
    return {
        {0, Black},        {1, DawnSea},  {2, SearchlightNight}, {3, Cliffs},
        {4, Harbour},      {5, CityNoon}, {6, BurningCity},      {7, WarRoom},
        {8, Convoy},       {9, StormSea}, {10, Airfield},        {11, Desert},
        {12, WinterTitle}, {13, Sunrise}, {14, Battlefield},     {15, Hall},
    };
}

Canvas Thumbnail(const Canvas& picture, int w, int h) {
    Canvas t(w, h);
    // Source pixels per target pixel, worked out for each axis separately: a target of another
    // shape distorts the picture instead of cropping it. Both w and h must be above zero.
    float sx = float(picture.Width()) / w, sy = float(picture.Height()) / h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Box filter over the source pixels that fall into this one.
            Colour sum{};
            int n = 0;
            // One box ends at the same truncated value where the next begins, so no source pixel
            // is counted twice. At a scale of 10.24, column 0 takes pixels 0 to 9 and column 1
            // takes 10 to 19.
            for (int j = int(y * sy); j < int((y + 1) * sy); ++j)
                for (int i = int(x * sx); i < int((x + 1) * sx); ++i) {
                    Colour p = picture.At(i, j);
                    sum.r += p.r, sum.g += p.g, sum.b += p.b, ++n;
                }
            // When enlarging, a box can be empty; the lower limit of 1 then prevents a division by
            // zero.
            t.Set(x, y, Scale(sum, 1.0f / std::max(n, 1)), 1);
        }
    return t;
}

// Grey values rise from 0 to 255 along the chosen pattern: left to right for 1, top to bottom for
// 2, centre to corners for 3. Any other number gives noise instead of an error.
Canvas Rule(int number) {
    Canvas c(kW, kH);
    c.Shade(0, 0, kW, kH, [number](int x, int y) {
        float v = 0;
        switch (number) {
            case 1:
                // Dividing by kW - 1 lets the last column, 1023, reach exactly 1.
                v = float(x) / (kW - 1);
                break;
            case 2:
                v = float(y) / (kH - 1);
                break;
            case 3:
                // Distance from the centre over the distance to a corner, about 593, which keeps
                // the value within 0 to 1.
                v = std::hypot(x - kW / 2.0f, y - kH / 2.0f) / std::hypot(kW / 2.0f, kH / 2.0f);
                break;
            default:
                v = Fractal(x / 90.0f, y / 90.0f, 4, 404);
                break;
        }
        float g = v * 255;
        return Colour{g, g, g};
    });
    return c;
}

}  // namespace artgen
