/*
 * Paints landscape layers straight onto the canvas, so the calls are meant to run from back to
 * front, each covering or blending over what is there. Sky fills every pixel and therefore comes
 * first. Vignette and Grain rescale the pixels already drawn, so they belong at the end. The
 * random-looking shapes come from noise looked up by position, index and seed, with no state kept
 * between calls.
 */
#include "tools/artgen/scenery.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {

// The exponent 1.6 holds the zenith colour longer: halfway down to the horizon the mix is only
// 0.5^1.6, about 0.33. Rows below the horizon stay at the full horizon colour.
void Sky(Canvas& c, Colour zenith, Colour horizon, int horizon_y) {
    // The whole picture is filled so that nothing drawn later leaves gaps.
    c.Shade(0, 0, c.Width(), c.Height(), [&](int, int y) {
        float t = std::pow(std::min(1.0f, float(y) / std::max(1, horizon_y)), 1.6f);
        return Mix(zenith, horizon, t);
    });
}

void Clouds(Canvas& c, int y0, int y1, Colour light, Colour shade, float cover, uint32_t seed,
            float scale) {
    for (int y = std::max(0, y0); y < std::min(y1, c.Height()); ++y) {
        // Clouds thin out towards both edges of their band.
        float band = float(y - y0) / std::max(1, y1 - y0);
        // Half a sine wave: 0 at y0, 1 in the middle of the band and back towards 0 at y1.
        float fade = std::sin(band * std::numbers::pi_v<float>);
        for (int x = 0; x < c.Width(); ++x) {
            float n = Fractal(x / (180.0f * scale), y / (60.0f * scale), 5, seed);
            // Only noise above 1 - cover shows. With cover 0.4 and noise 0.7, the middle of the
            // band gets (0.7 - 0.6) * 3 = 0.3 opacity, which gives soft rims.
            float d = (n - (1 - cover)) * 3 * fade;
            if (d <= 0) continue;
            // Samples the noise 8 rows higher up. Where the cloud is denser above than here, the
            // pixel is on an underside and takes more of the shade colour; equal density gives
            // 0.4.
            float lower = Fractal(x / (180.0f * scale), (y - 8) / (60.0f * scale), 5, seed);
            Colour col = Mix(light, shade, std::clamp((lower - n) * 6 + 0.4f, 0.0f, 1.0f));
            c.Blend(x, y, col, std::min(d, 0.95f));
        }
    }
}

void Sun(Canvas& c, float x, float y, float radius, Colour core, Colour glow) {
    // A smooth glow falling off with distance, then the disc itself.
    const float reach = radius * 6;
    for (int py = std::max(0, int(y - reach)); py < std::min(c.Height(), int(y + reach)); ++py)
        for (int px = std::max(0, int(x - reach)); px < std::min(c.Width(), int(x + reach)); ++px) {
            float d = std::hypot(px - x, py - y) / radius;
            // The glow is 0.55 at the rim and about 0.09 at three radii. By six radii it is under
            // 0.01, so the edge of the loop's square does not show.
            if (d > 1) c.Blend(px, py, glow, 0.55f * std::exp(-(d - 1) * 0.9f));
        }
    c.FillEllipse(x, y, radius, radius, core);
}

void Sea(Canvas& c, int horizon_y, Colour far, Colour near, uint32_t seed, float roughness) {
    c.Shade(0, horizon_y, c.Width(), c.Height(), [&](int x, int y) {
        float t = float(y - horizon_y) / std::max(1, c.Height() - horizon_y);
        // The square root leaves the far colour quickly: a quarter of the way down the mix is
        // already half.
        Colour base = Mix(far, near, std::sqrt(t));
        // Waves: stretched noise that grows towards the viewer.
        float depth = 1 + t * 12;
        // Dividing by depth stretches the waves from about 40 by 3 pixels at the horizon to nearly
        // 520 by 39 at the bottom.
        float n = Fractal(x / (40.0f * depth), (y - horizon_y) / (3.0f * depth), 3, seed);
        // Only crests above 0.55 glint, and squaring keeps weak ones faint: noise 0.85 gives 0.66
        // squared, about 0.44, before roughness.
        float glint = std::pow(std::max(0.0f, n - 0.55f) * 2.2f, 2.0f) * roughness;
        return Mix(Scale(base, 0.85f + n * 0.3f), Colour{230, 235, 225}, std::min(glint, 0.7f));
    });
}

void Ridge(Canvas& c, int base_y, float amplitude, Colour colour, uint32_t seed, float wavelength,
           int bottom) {
    if (bottom < 0) bottom = c.Height();
    for (int x = 0; x < c.Width(); ++x) {
        // The second noise coordinate is fixed, so the height depends on the column alone and
        // forms one continuous outline.
        float h = Fractal(x / wavelength, 0.5f, 4, seed) * amplitude;
        float top = base_y - h;
        for (int y = std::max(0, int(top)); y < bottom; ++y) {
            // Softens the outline by pixel coverage: with top at 100.3, row 100 gets 0.7 and the
            // rows below get 1.
            float edge = std::clamp(y + 1 - top, 0.0f, 1.0f);
            float shade = 0.9f + 0.2f * Fractal(x / 30.0f, y / 30.0f, 2, seed + 7);
            c.Blend(x, y, Scale(colour, shade), edge);
        }
    }
}

void Skyline(Canvas& c, int base_y, int max_height, Colour colour, Colour windows, float lit_share,
             uint32_t seed, int x0, int x1) {
    if (x1 < 0) x1 = c.Width();
    int x = x0, n = 0;
    while (x < x1) {
        // Each property of building n reads its own noise channel (the second argument), so
        // changing one leaves the others as they were.
        int w = 24 + int(Noise(n, 1, seed) * 60);
        int h = max_height / 4 + int(Noise(n, 2, seed) * max_height * 0.75f);
        int top = base_y - h;
        c.FillRect(x, top, x + w, base_y, Scale(colour, 0.85f + Noise(n, 3, seed) * 0.3f));
        // Roofs: some flat, some with a spire or a dome.
        float roof = Noise(n, 4, seed);
        if (roof > 0.85f)
            c.FillPolygon({{float(x + w / 2 - 2), float(top - 30)},
                           {float(x + w / 2 + 2), float(top - 30)},
                           {float(x + w / 2 + 5), float(top)},
                           {float(x + w / 2 - 5), float(top)}},
                          colour);
        else if (roof > 0.7f)
            c.FillEllipse(x + w / 2.0f, float(top), w / 2.5f, w / 3.0f, colour);
        for (int wy = top + 6; wy < base_y - 6; wy += 10)
            for (int wx = x + 4; wx < x + w - 5; wx += 8)
                if (Noise(wx, wy, seed + 9) < lit_share)
                    c.FillRect(wx, wy, wx + 4, wy + 5, windows, 0.85f);
        // The width is at least 24, so the loop always advances. Only the left edge is tested
        // against x1, so the last building may reach past it.
        x += w + int(Noise(n, 5, seed) * 6);
        ++n;
    }
}

void Stars(Canvas& c, int y1, int count, uint32_t seed) {
    for (int i = 0; i < count; ++i) {
        float x = Noise(i, 0, seed) * c.Width(), y = Noise(i, 1, seed) * y1;
        float b = 0.3f + Noise(i, 2, seed) * 0.7f;
        // Stars fade towards y1, down to 0.3 of their brightness there.
        c.FillEllipse(x, y, 0.9f, 0.9f, Colour{240, 240, 220}, b * (1 - y / y1 * 0.7f));
    }
}

void Vignette(Canvas& c, float strength) {
    float cx = c.Width() / 2.0f, cy = c.Height() / 2.0f;
    float norm = std::hypot(cx, cy);
    c.Shade(0, 0, c.Width(), c.Height(), [&](int x, int y) {
        // Distance is measured in half diagonals, so it reaches 1 at the corners. Strength 0.3
        // darkens a corner to 0.7 but a point halfway out only to 0.925.
        float d = std::hypot(x - cx, y - cy) / norm;
        return Scale(c.At(x, y), 1 - strength * d * d);
    });
}

void Grain(Canvas& c, float amount, uint32_t seed) {
    c.Shade(0, 0, c.Width(), c.Height(), [&](int x, int y) {
        return Scale(c.At(x, y), 1 + (Noise(x, y, seed) - 0.5f) * amount);
    });
}

}  // namespace artgen
