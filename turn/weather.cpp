/*
 * Rolls the weather of single areas and decides whether a cold wave runs. An area's climate and
 * the month select a precipitation and a temperature figure from a fixed table; two random draws
 * scaled by the precipitation pick fine, cloudy or wet, and the temperature then decides between
 * rain and snow. The cold wave is kept in the global ColdWave from turn to turn, while the roll
 * takes its value as a parameter, so the caller passes on the wave it wants to apply. The random
 * draws are shared state: changing their number or order changes later results.
 */
#include "turn/weather.h"

#include <array>

#include "media/random.h"
#include "media/sjis.h"
#include "world/scenario_date.h"
#include "world/vocabulary.h"

namespace {

// Both arrays start with January, so month m is read at index m - 1.
struct TClimateRow {
    std::array<int32_t, 12> Precip;
    std::array<int32_t, 12> Temp;
};

// In the order of the climate codes: A1 A2 Af Am Aw Bsk Bwk C1 C2 C3 Cfa Cfb Csa
// Cwa D Dfb Dfc Dsa Dwa Dwb Dwc.
constexpr std::array<TClimateRow, kClimateCount> kClimates{{
    {{90, 56, 56, 40, 29, 13, 15, 11, 20, 58, 76, 97},
     {23, 23, 24, 24, 25, 26, 27, 27, 27, 27, 25, 24}},
    {{40, 22, 16, 65, 396, 596, 472, 448, 439, 360, 217, 105},
     {27, 26, 28, 29, 28, 27, 26, 27, 26, 27, 27, 26}},
    {{219, 170, 162, 159, 149, 159, 152, 164, 151, 189, 249, 313},
     {26, 26, 27, 27, 27, 27, 27, 27, 27, 27, 26, 26}},
    {{308, 312, 199, 131, 103, 87, 60, 40, 69, 112, 137, 212},
     {25, 25, 26, 26, 26, 26, 26, 26, 26, 26, 26, 25}},
    {{21, 4, 3, 16, 45, 62, 120, 156, 119, 279, 349, 139},
     {25, 26, 28, 31, 33, 32, 31, 30, 30, 28, 26, 25}},
    {{35, 27, 46, 33, 18, 3, 1, 3, 1, 15, 28, 29}, {3, 6, 10, 16, 22, 27, 29, 29, 25, 18, 11, 5}},
    {{2, 3, 4, 6, 14, 6, 3, 5, 7, 0, 1, 0}, {-6, -1, 8, 15, 20, 24, 26, 25, 20, 28, 4, -3}},
    {{68, 61, 65, 107, 174, 119, 79, 111, 107, 127, 151, 108},
     {18, 18, 19, 21, 23, 26, 27, 28, 27, 26, 23, 20}},
    {{130, 151, 269, 255, 238, 340, 249, 212, 374, 339, 190, 94},
     {7, 7, 10, 14, 18, 21, 24, 25, 23, 18, 14, 10}},
    {{68, 61, 65, 107, 174, 119, 79, 111, 107, 127, 151, 108},
     {18, 18, 19, 21, 23, 26, 27, 28, 27, 26, 23, 20}},
    {{5, 63, 102, 128, 148, 181, 125, 137, 193, 181, 93, 56},
     {5, 5, 8, 14, 18, 22, 25, 27, 23, 17, 12, 7}},
    {{86, 74, 96, 106, 136, 139, 143, 131, 104, 101, 93, 95},
     {16, 17, 16, 14, 11, 9, 8, 9, 10, 12, 13, 15}},
    {{118, 85, 67, 39, 8, 4, 1, 2, 6, 33, 64, 90}, {9, 11, 12, 13, 14, 16, 17, 17, 18, 16, 13, 10}},
    {{12, 11, 14, 21, 93, 180, 212, 202, 120, 84, 39, 13},
     {8, 9, 13, 16, 19, 19, 20, 19, 17, 15, 11, 8}},
    {{47, 36, 33, 39, 53, 86, 90, 80, 67, 66, 59, 50},
     {-8, -7, -1, 6, 13, 17, 18, 17, 11, 5, -2, -6}},
    {{47, 36, 33, 39, 53, 86, 90, 80, 67, 66, 59, 50},
     {-8, -7, -1, 6, 13, 17, 18, 17, 11, 5, -2, -6}},
    {{15, 13, 15, 26, 47, 58, 80, 68, 41, 41, 37, 26},
     {-16, -14, -7, 2, 10, 16, 19, 16, 9, 1, -7, -13}},
    {{56, 38, 38, 28, 38, 33, 15, 18, 20, 31, 53, 58}, {-3, 0, 4, 8, 13, 17, 21, 20, 16, 9, 2, -2}},
    {{76, 76, 76, 102, 152, 203, 305, 254, 178, 152, 102, 76},
     {-5, -2, 5, 13, 20, 24, 26, 24, 19, 12, 4, -3}},
    {{9, 16, 23, 55, 74, 118, 140, 153, 133, 60, 26, 17},
     {-13, -9, -2, 5, 10, 13, 18, 20, 16, 9, -1, -9}},
    {{12, 9, 13, 19, 33, 62, 120, 86, 50, 30, 18, 19},
     {-18, -16, -7, 2, 10, 16, 18, 16, 10, 2, -8, -16}},
}};

}  // namespace

TClimateMonth ClimateFigures(int climate, int month) {
    if (climate < 0 || climate >= kClimateCount || month < 1 || month > 12) return {0, 0};
    const TClimateRow& row = kClimates[static_cast<size_t>(climate)];
    return {row.Precip[static_cast<size_t>(month - 1)], row.Temp[static_cast<size_t>(month - 1)]};
}

int WeatherMonth(int32_t turn) {
    return ShownDate(turn).Month;
}

void RollAreaWeather(TAreaRec& area, int month, int32_t coldWave) {
    if (area.Climate <= 0 || area.Climate >= kClimateCount) return;
    const TClimateMonth figures = ClimateFigures(area.Climate, month);
    const int32_t p = figures.Precip / 3;
    // Two draws, in this order.
    const int32_t spread = Random(100) - 50;
    const int32_t base = Random(p);
    // With precipitation 219, p is 73. Draws of 70 and 40 give a spread of 20 and x = 14 + 40 =
    // 54, which is wet. Draws of 10 and 5 give a spread of -40 and x = -29 + 5 = -24, which
    // changes nothing.
    const int32_t x = spread * p / 100 + base;
    // A negative result keeps the weather of the turn before, including a storm set by a script.
    if (x < 0) return;
    int32_t weather = kWeatherFine;
    if (x >= 50) {
        weather = figures.Temp > 0 ? kWeatherRain : kWeatherSnow;
        // A cold wave turns rain into snow even in a warm climate; fine and cloudy areas are not
        // affected.
        if (coldWave > 0) weather = kWeatherSnow;
    } else if (x >= 10) {
        weather = kWeatherCloudy;
    }
    area.Weather = weather;
}

bool InColdSeason(int month, int startMonth) {
    // Months as 1..12: the season runs from start + 1 up to the month before start + 4.
    for (int k = 1; k < 4; ++k) {
        // The remainder carries the season over the year's end: a start of 11 gives 12, 1 and 2
        // for k = 1, 2 and 3.
        if ((startMonth + k - 1) % 12 + 1 == month) return true;
    }
    return false;
}

const std::string& ColdWaveMessage() {
    static const std::string text = SJ("寒波のため作戦行動に影響が出ています");
    return text;
}

void DecideColdWave(int month, std::vector<std::string>& messages) {
    // random(3) is drawn whenever no wave is running, in or out of season.
    if ((ColdWave == 0 && Random(3) == 0) || !InColdSeason(month)) {
        ColdWave = 0;
        return;
    }
    if (ColdWave == 0) ColdWave = 1 + Random(2);
    messages.push_back(ColdWaveMessage());
}
