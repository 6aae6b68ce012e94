// The compositor against pixman (for comparison only) on the same work in the same run.
// Prints one figure a line as "name = value"; times are milliseconds per operation,
// the best of several rounds, and comparisons end in _ratio:
//   per_pixel_vs_pixman_ratio       full-screen picture with its own transparency
//                                   against pixman OVER (target at most 0.8)
//   constant_vs_pixman_ratio        full-screen constant-opacity blend against pixman
//                                   OVER with a solid mask (target at most 0.8)
//   colour_key_vs_memcpy_ratio      colour-key copy of a full-screen picture against a
//                                   memcpy of the frame (target at most 2)
//   strategy_frame_vs_pixman_ratio  a typical strategy frame composed by the window
//                                   against the same layers composed by pixman
//   idle_vs_composed_ratio          a frame where nothing changed against a composed
//                                   one (target under 0.01)

#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "bench/bench_support.h"
#include "platform/abitmap.h"
#include "platform/headless/headless_platform.h"
#include "shell/mode_form.h"

namespace {

constexpr int W = 1024, H = 600;

TABitmap Noise(int w, int h, uint32_t seed, bool with_transparency) {
    std::mt19937 rng(seed);
    TABitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t p = rng() & 0xFFFFFF;
            // Transparency in bands, as real pictures have soft edges and solid parts.
            if (with_transparency) p |= static_cast<uint32_t>((x * 255 / w + y) & 0xFF) << 24;
            b.SetPixel(x, y, p);
        }
    return b;
}

// pixman views of our pictures. Our pixel is B,G,R,T in memory: pixman's a8r8g8b8
// layout with the fourth byte meaning transparency instead of alpha.
pixman_image_t* View(TABitmap& b, pixman_format_code_t format) {
    return pixman_image_create_bits(format, b.Width(), b.Height(), b.Data(), b.Width() * 4);
}

// The premultiplied source pixman needs for the same picture (alpha = 255 − t).
TABitmap Premultiplied(const TABitmap& b) {
    TABitmap out(b.Width(), b.Height());
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const uint32_t p = b.Pixel(x, y);
            const uint32_t a = 255 - PixelTransparency(p);
            auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
            out.SetPixel(
                x, y, pm(PixelBlue(p)) | pm(PixelGreen(p)) << 8 | pm(PixelRed(p)) << 16 | a << 24);
        }
    return out;
}

// A keyed picture as pixman would draw it: the key colour becomes alpha 0.
TABitmap KeyToAlpha(const TABitmap& b, uint32_t key) {
    TABitmap out(b.Width(), b.Height());
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const uint32_t p = b.Pixel(x, y);
            out.SetPixel(x, y,
                         (p & 0xFFFFFF) == (key & 0xFFFFFF) ? 0 : (p & 0xFFFFFF) | 0xFF000000);
        }
    return out;
}

class TBenchMode : public TMode {
  public:
    explicit TBenchMode(TMode* owner) : TMode(owner) { ModeName = "SlgMode"; }
};

}  // namespace

int main() {
    THeadlessPlatform platform;
    SetPlatform(&platform);
    const uint32_t key = MakePixel(0, 255, 0);

    // --- full-screen operations ---
    TABitmap dst = Noise(W, H, 1, false);
    TABitmap alpha_src = Noise(W, H, 2, true);
    TABitmap plain_src = Noise(W, H, 3, false);
    TABitmap keyed_src = Noise(W, H, 4, false);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if ((x / 8 + y / 8) % 3 == 0) keyed_src.SetPixel(x, y, key);

    const double per_pixel =
        BestMs(7, 20, [&] { BlendPerPixel(dst, 0, 0, alpha_src, 0, 0, W, H, 255); });
    const double constant =
        BestMs(7, 20, [&] { BlendConstant(dst, 0, 0, plain_src, 0, 0, W, H, 160); });
    const double keyed = BestMs(7, 20, [&] { CopyKeyed(dst, 0, 0, keyed_src, 0, 0, W, H, key); });
    std::vector<uint32_t> copy_to(static_cast<size_t>(W) * H);
    const double memcpy_ms = BestMs(7, 20, [&] {
        std::memcpy(copy_to.data(), plain_src.Data(), copy_to.size() * 4);
        asm volatile("" : : "r"(copy_to.data()) : "memory");
    });

    TABitmap pm_src = Premultiplied(alpha_src);
    pixman_image_t* p_dst = View(dst, PIXMAN_x8r8g8b8);
    pixman_image_t* p_alpha = View(pm_src, PIXMAN_a8r8g8b8);
    pixman_image_t* p_plain = View(plain_src, PIXMAN_x8r8g8b8);
    pixman_color_t opacity = {0, 0, 0, static_cast<uint16_t>(160 * 257)};
    pixman_image_t* p_mask = pixman_image_create_solid_fill(&opacity);
    const double pixman_over = BestMs(7, 20, [&] {
        pixman_image_composite32(PIXMAN_OP_OVER, p_alpha, nullptr, p_dst, 0, 0, 0, 0, 0, 0, W, H);
    });
    const double pixman_constant = BestMs(7, 20, [&] {
        pixman_image_composite32(PIXMAN_OP_OVER, p_plain, p_mask, p_dst, 0, 0, 0, 0, 0, 0, W, H);
    });

    PrintFigure("per_pixel_blend_ms", per_pixel);
    PrintFigure("pixman_over_ms", pixman_over);
    PrintFigure("per_pixel_vs_pixman_ratio", per_pixel / pixman_over);
    PrintFigure("constant_blend_ms", constant);
    PrintFigure("pixman_over_solid_mask_ms", pixman_constant);
    PrintFigure("constant_vs_pixman_ratio", constant / pixman_constant);
    PrintFigure("colour_key_copy_ms", keyed);
    PrintFigure("memcpy_frame_ms", memcpy_ms);
    PrintFigure("colour_key_vs_memcpy_ratio", keyed / memcpy_ms);

    // --- a typical strategy frame, composed by the window ---
    auto form = std::make_unique<TModeForm>();
    auto* mode = new TBenchMode(form->RootMode);
    form->Screen->AlwaysRedraw = false;
    TABitmap background = Noise(W, H, 5, false);
    TABitmap map = Noise(768, 535, 6, false);
    TABitmap unit = Noise(40, 40, 7, false);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if ((x - 20) * (x - 20) + (y - 20) * (y - 20) > 18 * 18) unit.SetPixel(x, y, key);
    TABitmap panel = Noise(200, 120, 8, false);
    mode->AddSpriteBitmap(&background, 0, 0, 0, 255, false, true);
    mode->AddSpriteBitmap(&map, 0, 32, 1, 255, false, true);
    std::mt19937 place(9);
    struct TPlaced {
        int x, y;
    };
    std::vector<TPlaced> units, panels;
    for (int i = 0; i < 150; ++i) {
        TPlaced p{static_cast<int>(place() % 728), static_cast<int>(32 + place() % 495)};
        units.push_back(p);
        mode->AddSpriteBitmap(&unit, p.x, p.y, 10, 255, true, true);
    }
    for (int i = 0; i < 20; ++i) {
        TPlaced p{static_cast<int>(place() % 824), static_cast<int>(place() % 480)};
        panels.push_back(p);
        mode->AddSpriteBitmap(&panel, p.x, p.y, 20, 192, false, true);
    }
    const double strategy = BestMs(7, 20, [&] {
        form->Screen->Dirty = true;
        form->FrameTick(nullptr, 0);
    });
    const double idle = BestMs(7, 200, [&] { form->FrameTick(nullptr, 0); });

    // The same layers through pixman.
    TABitmap p_frame(W, H);
    TABitmap unit_argb = KeyToAlpha(unit, key);
    pixman_image_t* pf = View(p_frame, PIXMAN_x8r8g8b8);
    pixman_image_t* pb = View(background, PIXMAN_x8r8g8b8);
    pixman_image_t* pm = View(map, PIXMAN_x8r8g8b8);
    pixman_image_t* pu = View(unit_argb, PIXMAN_a8r8g8b8);
    pixman_image_t* pp = View(panel, PIXMAN_x8r8g8b8);
    pixman_color_t panel_opacity = {0, 0, 0, static_cast<uint16_t>(192 * 257)};
    pixman_image_t* panel_mask = pixman_image_create_solid_fill(&panel_opacity);
    TABitmap window(W, H);
    const double pixman_strategy = BestMs(7, 20, [&] {
        pixman_image_composite32(PIXMAN_OP_SRC, pb, nullptr, pf, 0, 0, 0, 0, 0, 0, W, H);
        pixman_image_composite32(PIXMAN_OP_SRC, pm, nullptr, pf, 0, 0, 0, 0, 0, 32, 768, 535);
        for (const TPlaced& u : units)
            pixman_image_composite32(PIXMAN_OP_OVER, pu, nullptr, pf, 0, 0, 0, 0, u.x, u.y, 40, 40);
        for (const TPlaced& p : panels)
            pixman_image_composite32(PIXMAN_OP_OVER, pp, panel_mask, pf, 0, 0, 0, 0, p.x, p.y, 200,
                                     120);
        // The window's frame also goes to the screen: one copy, as the compositor does.
        std::memcpy(window.Data(), p_frame.Data(), static_cast<size_t>(W) * H * 4);
    });
    PrintFigure("strategy_frame_ms", strategy);
    PrintFigure("pixman_strategy_frame_ms", pixman_strategy);
    PrintFigure("strategy_frame_vs_pixman_ratio", strategy / pixman_strategy);
    PrintFigure("idle_frame_ms", idle);
    PrintFigure("idle_vs_composed_ratio", idle / strategy);

    for (pixman_image_t* i : {p_dst, p_alpha, p_plain, p_mask, pf, pb, pm, pu, pp, panel_mask})
        pixman_image_unref(i);
    form.reset();
    SetPlatform(nullptr);
    return 0;
}
