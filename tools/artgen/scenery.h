#pragma once
// Building blocks of the procedural scene backgrounds: skies, clouds, sea, land
// silhouettes and city skylines, all deterministic from their seeds.

#include <cstdint>

#include "tools/artgen/canvas.h"

namespace artgen {

void Sky(Canvas& c, Colour zenith, Colour horizon, int horizon_y);
// Soft clouds between y0 and y1; `cover` 0..1 is how much of the sky they fill.
void Clouds(Canvas& c, int y0, int y1, Colour light, Colour shade, float cover, uint32_t seed,
            float scale = 1);
void Sun(Canvas& c, float x, float y, float radius, Colour core, Colour glow);
void Sea(Canvas& c, int horizon_y, Colour far, Colour near, uint32_t seed, float roughness = 1);
// Rolling land (hills, cliffs, dunes) from `base_y` upwards by up to `amplitude`.
void Ridge(Canvas& c, int base_y, float amplitude, Colour colour, uint32_t seed, float wavelength,
           int bottom = -1);
void Skyline(Canvas& c, int base_y, int max_height, Colour colour, Colour windows, float lit_share,
             uint32_t seed, int x0 = 0, int x1 = -1);
void Stars(Canvas& c, int y1, int count, uint32_t seed);
// Darkens the corners a little, as an old photograph.
void Vignette(Canvas& c, float strength);
// Adds film grain.
void Grain(Canvas& c, float amount, uint32_t seed);

}  // namespace artgen
