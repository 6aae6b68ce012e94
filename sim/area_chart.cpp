/*
 * Draws a line chart of several series of games into a new bitmap and returns it by value. A first
 * pass over the data finds the longest game and the highest value, which fix the scales that the
 * grid, labels and curves share. The layers go on in order: grid, axes, thin lines for single
 * games, thick means, then the legend in the right margin.
 */
#include "sim/area_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "media/font.h"
#include "media/text_draw.h"

namespace {

constexpr int kWidth = 960, kHeight = 540;
constexpr int kLeft = 56, kRight = 200, kTop = 24, kBottom = 44;

// The square is centred on the point: thickness 3 covers x - 1 to x + 1.
void Dot(TABitmap& picture, int x, int y, int thickness, uint32_t colour) {
    picture.FillRect(x - thickness / 2, y - thickness / 2, thickness, thickness, colour);
}

// Bresenham's line in integers, for any direction. Both tests can pass in one round, which makes a
// diagonal step; the end point is drawn before the loop stops.
void Line(TABitmap& picture, int x0, int y0, int x1, int y1, int thickness, uint32_t colour) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    while (true) {
        Dot(picture, x0, y0, thickness, colour);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

// Mixes one part colour with two parts white: a channel of 0 becomes 170, and 255 stays 255.
uint32_t Lighter(uint32_t colour) {
    const auto mix = [](uint32_t c) { return static_cast<uint8_t>((c + 2 * 255) / 3); };
    return MakePixel(mix((colour >> 16) & 0xFF), mix((colour >> 8) & 0xFF), mix(colour & 0xFF));
}

}  // namespace

TABitmap DrawAreaChart(const std::vector<TChartSeries>& series) {
    TABitmap picture(kWidth, kHeight);
    picture.Fill(MakePixel(255, 255, 255));
    // Starting both at 1 keeps the scales defined when there are no series or only empty games.
    size_t turns = 1;
    int most = 1;
    for (const TChartSeries& s : series)
        for (const auto& game : s.Games) {
            turns = std::max(turns, game.size());
            for (int v : game) most = std::max(most, v);
        }
    // Rounds up to a multiple of ten, so 43 becomes 50. The result is at least 10, which also
    // keeps the division in y_of from dividing by zero.
    most = (most + 9) / 10 * 10;
    const int plot_w = kWidth - kLeft - kRight, plot_h = kHeight - kTop - kBottom;
    auto x_of = [&](size_t turn) {
        // The first turn falls on the left axis and the last on the right edge; a single turn
        // would divide by zero, so it stays at kLeft.
        return kLeft + static_cast<int>(turns > 1 ? turn * plot_w / (turns - 1) : 0);
    };
    auto y_of = [&](double areas) {
        // Pixel rows grow downwards, so the value is subtracted from the base line: 0 lands at 496
        // and the maximum at kTop.
        return kTop + plot_h - static_cast<int>(std::lround(areas * plot_h / most));
    };

    const uint32_t grid = MakePixel(225, 225, 225), ink = MakePixel(40, 40, 40);
    TFont font;
    font.Height = 14;
    font.Color = ink;
    for (int v = 0; v <= most; v += std::max(1, most / 10)) {
        picture.FillRect(kLeft, y_of(v), plot_w, 1, grid);
        const std::string label = std::to_string(v);
        DrawTextSharp(picture, kLeft - 8 - TextWidth(label, font), y_of(v) - 7, label, font);
    }
    // Rounding the step up gives at most ten labels: 25 turns use step 3, labelled 1, 4, 7 and so
    // on to 25.
    const size_t turn_step = std::max<size_t>(1, (turns + 9) / 10);
    for (size_t t = 0; t < turns; t += turn_step) {
        picture.FillRect(x_of(t), kTop, 1, plot_h, grid);
        const std::string label = std::to_string(t + 1);
        DrawTextSharp(picture, x_of(t) - TextWidth(label, font) / 2, kTop + plot_h + 6, label,
                      font);
    }
    picture.FillRect(kLeft, kTop, 1, plot_h + 1, ink);
    picture.FillRect(kLeft, kTop + plot_h, plot_w + 1, 1, ink);
    DrawTextSharp(picture, kLeft + plot_w / 2 - 16, kHeight - 18, "turn", font);

    // Every game thin and light, then the mean of the games thick.
    for (const TChartSeries& s : series) {
        // With a single game the mean is that game, so the thick line below is enough.
        if (s.Games.size() < 2) continue;
        for (const auto& game : s.Games)
            for (size_t t = 1; t < game.size(); ++t)
                Line(picture, x_of(t - 1), y_of(game[t - 1]), x_of(t), y_of(game[t]), 1,
                     Lighter(s.Colour));
    }
    for (const TChartSeries& s : series) {
        std::vector<double> mean(turns, 0.0);
        std::vector<int> count(turns, 0);
        for (const auto& game : s.Games)
            for (size_t t = 0; t < game.size(); ++t) {
                // Each turn is averaged over the games that reached it: with games of 5 and 3
                // turns, the last two points come from the longer one alone.
                mean[t] += game[t];
                ++count[t];
            }
        // Counts never rise from one turn to the next, so the first 0 ends the curve and count[t -
        // 1] is never 0 here.
        for (size_t t = 1; t < turns && count[t] > 0; ++t)
            Line(picture, x_of(t - 1), y_of(mean[t - 1] / count[t - 1]), x_of(t),
                 y_of(mean[t] / count[t]), 3, s.Colour);
    }
    // The legend.
    int y = kTop + 4;
    for (const TChartSeries& s : series) {
        picture.FillRect(kWidth - kRight + 16, y + 5, 24, 4, s.Colour);
        DrawTextSharp(picture, kWidth - kRight + 48, y, s.Name, font);
        y += 22;
    }
    return picture;
}
