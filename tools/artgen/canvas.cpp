/*
 * Holds a picture as four float planes, red, green and blue from 0 to 255 and coverage from 0 to
 * 1, which share the index y * width + x. Rectangles and gradients go through Shade, curved or
 * slanted shapes through Coverage; both clip to the canvas and composite with Blend, so later
 * shapes lie over earlier ones. Set, CopyFrom and FadeCoverage change pixels without compositing.
 * Rounding to bytes waits until ToBitmap, and the noise functions keep no state.
 */
#include "tools/artgen/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {

Colour Hex(uint32_t rgb) {
    return {float((rgb >> 16) & 0xFF), float((rgb >> 8) & 0xFF), float(rgb & 0xFF)};
}

Colour Mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour Scale(Colour c, float f) {
    auto s = [f](float v) { return std::clamp(v * f, 0.0f, 255.0f); };
    return {s(c.r), s(c.g), s(c.b)};
}

// Negative sizes become 0 and give empty planes. The planes start zeroed, so a new canvas has
// coverage 0. The members must stay declared in this order, since r_ is sized from width_ and
// height_ and the other planes from r_.
Canvas::Canvas(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      r_(size_t(width_) * height_),
      g_(r_.size()),
      b_(r_.size()),
      a_(r_.size()) {}

void Canvas::Blend(int x, int y, Colour c, float alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0) return;
    size_t i = size_t(y) * width_ + x;
    alpha = std::min(alpha, 1.0f);
    float keep = 1 - alpha;
    // Coverage 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, and the colours are then weighted 1/3
    // old and 2/3 new. Over an empty pixel the old weight is 0, so its black never darkens a soft
    // edge.
    float out_a = alpha + a_[i] * keep;
    if (out_a <= 0) return;
    // Straight-colour "over": weight the old colour by its own coverage.
    float old_w = a_[i] * keep / out_a, new_w = alpha / out_a;
    r_[i] = r_[i] * old_w + c.r * new_w;
    g_[i] = g_[i] * old_w + c.g * new_w;
    b_[i] = b_[i] * old_w + c.b * new_w;
    a_[i] = out_a;
}

Colour Canvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    size_t i = size_t(y) * width_ + x;
    return {r_[i], g_[i], b_[i]};
}

float Canvas::Alpha(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return a_[size_t(y) * width_ + x];
}

void Canvas::Set(int x, int y, Colour c, float alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    size_t i = size_t(y) * width_ + x;
    r_[i] = c.r;
    g_[i] = c.g;
    b_[i] = c.b;
    a_[i] = std::clamp(alpha, 0.0f, 1.0f);
}

void Canvas::Shade(int x0, int y0, int x1, int y1, const std::function<Colour(int, int)>& shade,
                   float alpha) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, width_), y1 = std::min(y1, height_);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) Blend(x, y, shade(x, y), alpha);
}

void Canvas::FillRect(int x0, int y0, int x1, int y1, Colour c, float alpha) {
    Shade(
        x0, y0, x1, y1, [c](int, int) { return c; }, alpha);
}

void Canvas::VerticalGradient(int x0, int y0, int x1, int y1, Colour top, Colour bottom,
                              float alpha) {
    // The last row is y1 - 1, so dividing by the height less one gives it exactly the bottom
    // colour; the minimum of 1 keeps a one-row gradient from dividing by zero. The lambda uses the
    // unclipped y0, so a gradient partly off the canvas keeps its slope.
    float span = std::max(1, y1 - y0 - 1);
    Shade(
        x0, y0, x1, y1, [&](int, int y) { return Mix(top, bottom, (y - y0) / span); }, alpha);
}

void Canvas::Frame(int x0, int y0, int x1, int y1, Colour c, int t) {
    FillRect(x0, y0, x1, y0 + t, c);
    FillRect(x0, y1 - t, x1, y1, c);
    FillRect(x0, y0 + t, x0 + t, y1 - t, c);
    FillRect(x1 - t, y0 + t, x1, y1 - t, c);
}

void Canvas::Bevel(int x0, int y0, int x1, int y1, Colour light, Colour dark, int depth,
                   bool sunken) {
    if (sunken) std::swap(light, dark);
    for (int d = 0; d < depth; ++d) {
        // Inner rings fade: with depth 4 the strengths are 1, 0.9375, 0.875 and 0.8125. The four
        // strips of a ring share no corner pixel, because a second blend there would show.
        float a = 1.0f - 0.25f * d / std::max(1, depth);
        FillRect(x0 + d, y0 + d, x1 - d, y0 + d + 1, light, a);
        FillRect(x0 + d, y0 + d + 1, x0 + d + 1, y1 - d, light, a);
        FillRect(x0 + d + 1, y1 - d - 1, x1 - d, y1 - d, dark, a);
        FillRect(x1 - d - 1, y0 + d + 1, x1 - d, y1 - d - 1, dark, a);
    }
}

void Canvas::Coverage(int x0, int y0, int x1, int y1,
                      const std::function<bool(float, float)>& inside, Colour c, float alpha) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, width_), y1 = std::min(y1, height_);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // The samples lie at 0.125, 0.375, 0.625 and 0.875 in each direction, so a shape over
            // the left half of a pixel scores 8 hits and blends at half of alpha.
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4)) ++hits;
            if (hits) Blend(x, y, c, alpha * hits / 16.0f);
        }
}

void Canvas::FillPolygon(const std::vector<Point>& pts, Colour c, float alpha) {
    if (pts.size() < 3) return;
    float minx = pts[0].x, maxx = minx, miny = pts[0].y, maxy = miny;
    for (const Point& p : pts) {
        minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
        miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
    }
    auto inside = [&pts](float x, float y) {
        bool in = false;
        // The index j trails i and starts at the last point, which closes the outline without
        // repeating the first point.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Point& a = pts[i];
            const Point& b = pts[j];
            // An edge counts only if its ends lie on different sides of the sample's row. That
            // skips horizontal edges, whose height would be a zero divisor, and counts a shared
            // corner once.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    };
    Coverage(int(std::floor(minx)), int(std::floor(miny)), int(std::ceil(maxx)) + 1,
             int(std::ceil(maxy)) + 1, inside, c, alpha);
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Colour c, float alpha) {
    if (rx <= 0 || ry <= 0) return;
    auto inside = [=](float x, float y) {
        float dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1;
    };
    Coverage(int(cx - rx) - 1, int(cy - ry) - 1, int(cx + rx) + 2, int(cy + ry) + 2, inside, c,
             alpha);
}

void Canvas::Ring(float cx, float cy, float radius, float thickness, Colour c, float alpha) {
    // The radius runs to the middle of the stroke: radius 5 with thickness 2 covers distances 4 to
    // 6.
    float inner = radius - thickness / 2, outer = radius + thickness / 2;
    auto inside = [=](float x, float y) {
        float d = std::hypot(x - cx, y - cy);
        return d >= inner && d <= outer;
    };
    Coverage(int(cx - outer) - 1, int(cy - outer) - 1, int(cx + outer) + 2, int(cy + outer) + 2,
             inside, c, alpha);
}

void Canvas::Line(Point a, Point b, float thickness, Colour c, float alpha) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len = std::hypot(dx, dy);
    // A line of no length draws nothing, not even a dot, and len is a divisor below.
    if (len <= 0) return;
    float h = thickness / 2;
    auto inside = [=](float x, float y) {
        // Distance from the segment: a capsule of radius h.
        float t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (len * len), 0.0f, 1.0f);
        float px = a.x + t * dx - x, py = a.y + t * dy - y;
        return px * px + py * py <= h * h;
    };
    Coverage(int(std::min(a.x, b.x) - h) - 1, int(std::min(a.y, b.y) - h) - 1,
             int(std::max(a.x, b.x) + h) + 2, int(std::max(a.y, b.y) + h) + 2, inside, c, alpha);
}

void Canvas::Star(float cx, float cy, float outer, float inner, int points, Colour c,
                  float rotation) {
    std::vector<Point> pts;
    // Tips and notches alternate, so 5 points make 10 corners 36 degrees apart. As y grows
    // downwards, the quarter turn back puts the first tip at the top.
    for (int i = 0; i < points * 2; ++i) {
        float angle =
            rotation - std::numbers::pi_v<float> / 2 + std::numbers::pi_v<float> * i / points;
        float r = i % 2 ? inner : outer;
        pts.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    FillPolygon(pts, c);
}

void Canvas::Draw(const Canvas& source, int x, int y) {
    for (int sy = 0; sy < source.height_; ++sy)
        for (int sx = 0; sx < source.width_; ++sx)
            Blend(x + sx, y + sy, source.At(sx, sy), source.Alpha(sx, sy));
}

// Source pixels outside its bounds read as black with coverage 0, and they overwrite the target as
// well.
void Canvas::CopyFrom(const Canvas& source, int sx, int sy, int w, int h, int x, int y) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            Set(x + i, y + j, source.At(sx + i, sy + j), source.Alpha(sx + i, sy + j));
}

void Canvas::FadeCoverage(float alpha) {
    for (float& a : a_) a *= alpha;
}

TABitmap Canvas::ToBitmap() const {
    TABitmap out(width_, height_);
    auto byte = [](float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
    for (int y = 0; y < height_; ++y) {
        uint32_t* line = out.Scanline(y);
        for (int x = 0; x < width_; ++x) {
            size_t i = size_t(y) * width_ + x;
            // The stored byte is transparency, the reverse of coverage: 0.25 becomes 255 * 0.75 =
            // 191.25, rounded to 191.
            line[x] = MakePixel(byte(r_[i]), byte(g_[i]), byte(b_[i]), byte(255 * (1 - a_[i])));
        }
    }
    return out;
}

float Noise(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x27d4eb2dU ^ uint32_t(y) * 0x165667b1U ^ seed * 0x9e3779b9U;
    h ^= h >> 15;
    h *= 0x85ebca6bU;
    h ^= h >> 13;
    h *= 0xc2b2ae35U;
    h ^= h >> 16;
    // A float holds 24 bits exactly, so the largest result stays just below 1 instead of rounding
    // up to it.
    return (h & 0xFFFFFF) / float(0x1000000);
}

float SmoothNoise(float x, float y, uint32_t seed) {
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - ix, fy = y - iy;
    // This curve is flat at 0 and 1, so neighbouring cells join without a crease; 0.25 becomes
    // 0.15625.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = Noise(ix, iy, seed), b = Noise(ix + 1, iy, seed);
    float c = Noise(ix, iy + 1, seed), d = Noise(ix + 1, iy + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float Fractal(float x, float y, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave has its own seed and half the strength of the last. Three octaves add up to
        // a norm of 0.875, and dividing by it restores the range; octaves must be at least 1, or
        // norm is zero.
        sum += SmoothNoise(x, y, seed + i * 101) * amp;
        norm += amp;
        x *= 2.03f, y *= 2.03f, amp *= 0.5f;
    }
    return sum / norm;
}

}  // namespace artgen
