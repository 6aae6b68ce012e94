#pragma once
// A floating-point drawing surface for the content generators: straight colours with a
// coverage channel (1 = opaque), anti-aliased shapes, gradients and bevels. Pictures
// are drawn here and only turned into files (with key colour or mask) at the end.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/abitmap.h"

namespace artgen {

struct Colour {
    float r = 0, g = 0, b = 0;
};
Colour Hex(uint32_t rgb);
Colour Mix(Colour a, Colour b, float t);  // t = 0 gives a, 1 gives b
Colour Scale(Colour c, float f);          // brighter (f > 1) or darker (f < 1)

struct Point {
    float x = 0, y = 0;
};

class Canvas {
  public:
    Canvas(int width = 0, int height = 0);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Composites `colour` with coverage `alpha` over pixel (x, y).
    void Blend(int x, int y, Colour colour, float alpha);
    Colour At(int x, int y) const;
    float Alpha(int x, int y) const;
    void Set(int x, int y, Colour colour, float alpha);

    // Every pixel in the rectangle [x0, x1) × [y0, y1) painted by `shade(x, y)`.
    void Shade(int x0, int y0, int x1, int y1, const std::function<Colour(int, int)>& shade,
               float alpha = 1);
    void FillRect(int x0, int y0, int x1, int y1, Colour colour, float alpha = 1);
    void VerticalGradient(int x0, int y0, int x1, int y1, Colour top, Colour bottom,
                          float alpha = 1);
    // Outline of `thickness` pixels inside the rectangle.
    void Frame(int x0, int y0, int x1, int y1, Colour colour, int thickness = 1);
    // Raised (or sunken) edge: light on top and left, dark on bottom and right.
    void Bevel(int x0, int y0, int x1, int y1, Colour light, Colour dark, int depth,
               bool sunken = false);

    // Anti-aliased shapes (4 × 4 samples a pixel; even-odd fill for polygons).
    void FillPolygon(const std::vector<Point>& points, Colour colour, float alpha = 1);
    void FillEllipse(float cx, float cy, float rx, float ry, Colour colour, float alpha = 1);
    void Ring(float cx, float cy, float radius, float thickness, Colour colour, float alpha = 1);
    void Line(Point a, Point b, float thickness, Colour colour, float alpha = 1);
    // Regular star with `points` tips.
    void Star(float cx, float cy, float outer, float inner, int points, Colour colour,
              float rotation = 0);

    // Copies `source` onto this canvas at (x, y), compositing by its coverage.
    void Draw(const Canvas& source, int x, int y);
    // Copies the rectangle of `source` into this canvas at (x, y) as it is.
    void CopyFrom(const Canvas& source, int sx, int sy, int w, int h, int x, int y);

    // Multiplies every coverage value by `alpha`; used to fade whole layers.
    void FadeCoverage(float alpha);

    // The picture as TABitmap pixels: colours and transparency byte 255 × (1 − coverage).
    TABitmap ToBitmap() const;

  private:
    void Coverage(int x0, int y0, int x1, int y1, const std::function<bool(float, float)>& inside,
                  Colour colour, float alpha);
    int width_, height_;
    std::vector<float> r_, g_, b_, a_;
};

// Deterministic value noise in [0, 1) for textures: the same inputs give the same output.
float Noise(int x, int y, uint32_t seed);
float SmoothNoise(float x, float y, uint32_t seed);  // interpolated lattice noise
float Fractal(float x, float y, int octaves, uint32_t seed);

}  // namespace artgen
