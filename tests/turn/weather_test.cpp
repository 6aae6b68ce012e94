#include "turn/weather.h"

#include <gtest/gtest.h>

#include <set>

#include "media/random.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

TEST(WeatherMonth, ThreeDaysATurnFromTheStartDate) {
    const struct {
        int turn, month;
    } cases[] = {{0, 9},   {2, 9},   {3, 10},  {13, 10}, {14, 11},
                 {23, 11}, {24, 12}, {33, 12}, {34, 1},  {122, 9}};
    for (const auto& c : cases) EXPECT_EQ(WeatherMonth(c.turn), c.month) << "turn " << c.turn;
}

TEST(ClimateFigures, MonthsCountFromJanuary) {
    const int cfa = ClimateIndex("Cfa");
    EXPECT_EQ(ClimateFigures(cfa, 1).Precip, 5);
    EXPECT_EQ(ClimateFigures(cfa, 12).Precip, 56);
    EXPECT_EQ(ClimateFigures(cfa, 12).Temp, 7);
    EXPECT_EQ(ClimateFigures(ClimateIndex("Dwc"), 1).Temp, -18);
    EXPECT_EQ(ClimateFigures(cfa, 13).Precip, 0);
    EXPECT_EQ(ClimateFigures(21, 1).Precip, 0);
}

// The weathers `count` rolls give for one climate and month.
std::set<int32_t> Weathers(const char* climate, int month, int32_t coldWave, int count = 500) {
    SetRandomSeed(7);
    std::set<int32_t> seen;
    TAreaRec area{};
    area.Climate = ClimateIndex(climate);
    for (int i = 0; i < count; ++i) {
        area.Weather = -1;  // unchanged shows as -1
        RollAreaWeather(area, month, coldWave);
        seen.insert(area.Weather);
    }
    return seen;
}

TEST(RollAreaWeather, ClimateAndMonthDecideTheChances) {
    // A2 in June: P = 198, everything from fine to rain, and unchanged on negatives.
    EXPECT_EQ(Weathers("A2", 6, 0),
              (std::set<int32_t>{-1, kWeatherFine, kWeatherCloudy, kWeatherRain}));
    // Cold wave: rain falls as snow.
    EXPECT_EQ(Weathers("A2", 6, 1),
              (std::set<int32_t>{-1, kWeatherFine, kWeatherCloudy, kWeatherSnow}));
    // Bwk in October has no precipitation at all: always fine.
    EXPECT_EQ(Weathers("Bwk", 10, 0), (std::set<int32_t>{kWeatherFine}));
    // Cfa: January (P = 1) is always fine, December (P = 18) can be cloudy.
    EXPECT_EQ(Weathers("Cfa", 1, 0), (std::set<int32_t>{kWeatherFine}));
    EXPECT_TRUE(Weathers("Cfa", 12, 0).count(kWeatherCloudy));
    EXPECT_FALSE(Weathers("Cfa", 12, 0).count(kWeatherRain));
}

TEST(RollAreaWeather, FrostTurnsHeavyPrecipitationToSnow) {
    // Dwa in January: P = 25 cannot reach rain; in July (26 degrees) it rains.
    EXPECT_FALSE(Weathers("Dwa", 1, 0).count(kWeatherRain));
    EXPECT_TRUE(Weathers("Dwa", 7, 0).count(kWeatherRain));
    EXPECT_FALSE(Weathers("Dwa", 7, 0).count(kWeatherSnow));
}

TEST(RollAreaWeather, DrawsTwiceForAKnownClimateAndNeverForOthers) {
    const uint32_t seed = 4242;
    auto drawsOf = [&](int climate) {
        SetRandomSeed(seed);
        TAreaRec area{};
        area.Climate = climate;
        area.Weather = kWeatherStorm;
        RollAreaWeather(area, 10, 0);
        const uint32_t after = RandomSeed();
        SetRandomSeed(seed);
        int n = 0;
        while (RandomSeed() != after && n < 5) {
            Random(2);
            ++n;
        }
        return std::make_pair(n, area.Weather);
    };
    EXPECT_EQ(drawsOf(ClimateIndex("Bwk")), std::make_pair(2, kWeatherFine));  // even with P = 0
    EXPECT_EQ(drawsOf(ClimateIndex("A1")), std::make_pair(0, kWeatherStorm));
    EXPECT_EQ(drawsOf(-1), std::make_pair(0, kWeatherStorm));
}

TEST(ColdSeason, RunsFromDecemberToFebruary) {
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(InColdSeason(m), m == 12 || m == 1 || m == 2) << "month " << m;
    }
    // Other season starts: September gives October to December, October wraps into
    // January.
    EXPECT_TRUE(InColdSeason(12, 9));
    EXPECT_FALSE(InColdSeason(1, 9));
    EXPECT_TRUE(InColdSeason(1, 10));
    EXPECT_FALSE(InColdSeason(2, 10));
}

TEST(ColdWave, EndsOutsideTheSeasonAndRepeatsItsMessageWhileItLasts) {
    std::vector<std::string> messages;
    ColdWave = 2;
    DecideColdWave(3, messages);
    EXPECT_EQ(ColdWave, 0);
    EXPECT_TRUE(messages.empty());

    ColdWave = 1;
    const uint32_t seed = RandomSeed();
    DecideColdWave(1, messages);
    EXPECT_EQ(ColdWave, 1);
    EXPECT_EQ(messages, std::vector<std::string>{ColdWaveMessage()});
    EXPECT_EQ(RandomSeed(), seed);  // an ongoing wave draws nothing
    ColdWave = 0;
}

TEST(ColdWave, StartsInTheSeasonTwoTimesInThree) {
    std::set<int32_t> strengths;
    int started = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SetRandomSeed(seed);
        ColdWave = 0;
        std::vector<std::string> messages;
        DecideColdWave(12, messages);
        strengths.insert(ColdWave);
        EXPECT_EQ(messages.size(), ColdWave > 0 ? 1u : 0u);
        if (ColdWave > 0) ++started;
    }
    EXPECT_EQ(strengths, (std::set<int32_t>{0, 1, 2}));
    EXPECT_GT(started, 160);
    EXPECT_LT(started, 240);
    ColdWave = 0;
}

}  // namespace
