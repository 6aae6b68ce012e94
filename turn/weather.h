#pragma once
// The weather of the Info phase: every area with a known climate draws its weather
// from the climate's precipitation and temperature of the month, and the cold wave
// of the winter months comes and goes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/objects.h"
#include "world/tables.h"

// Weather values of an area.
constexpr int32_t kWeatherFine = 0;
constexpr int32_t kWeatherCloudy = 1;
constexpr int32_t kWeatherRain = 2;
constexpr int32_t kWeatherSnow = 3;
constexpr int32_t kWeatherStorm = 4;  // set by scripts only

// Monthly figures of a climate (January first): the chance scale of precipitation
// and the mean temperature in degrees Celsius.
struct TClimateMonth {
    int32_t Precip;
    int32_t Temp;
};
// Climate 0..20 (the order of the climate codes), month 1..12; a climate or month
// outside the tables gives {0, 0}.
TClimateMonth ClimateFigures(int climate, int month);

// The month (1..12) the weather of turn `turn` is rolled for: that of the date the
// player is shown (ShownDate).
int WeatherMonth(int32_t turn);

// Rolls one area's weather for `month`: random(100), then random(P), in that order.
// Areas of climate 0 or an unknown climate keep their weather and draw nothing.
void RollAreaWeather(TAreaRec& area, int month, int32_t coldWave);

// Months after the cold-season start up to the month before start + 4 (December to
// February for a start of November).
bool InColdSeason(int month, int startMonth = kColdSeasonMonth);

// Decides this turn's cold wave (the global ColdWave) for `month`; during a wave in
// the cold season the cold-wave message is appended to `messages`.
void DecideColdWave(int month, std::vector<std::string>& messages);

// The message shown while a cold wave lasts.
const std::string& ColdWaveMessage();
