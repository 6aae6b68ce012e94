// The coloured map of the demo campaign: the fused painter against the literal
// passes, the golden frame at the start of a game, scrolling, the weather switch,
// the hit test and the date.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "literal_map_passes.h"
#include "media/picture_decoder.h"
#include "media/picture_writer.h"
#include "media/sjis.h"
#include "media/stg_bitmap.h"
#include "screen_fixture.h"
#include "shell/picture_source.h"
#include "world/operations.h"
#include "world/tables.h"

namespace {

// Where two pictures first differ, for the failure message.
::testing::AssertionResult SamePixels(const TABitmap& a, const TABitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return ::testing::AssertionFailure()
                       << "first difference at " << x << "," << y << ": " << std::hex
                       << a.Pixel(x, y) << " vs " << b.Pixel(x, y);
    return ::testing::AssertionSuccess();
}

TEST_F(StrategyScreenTest, FusedMapEqualsTheLiteralPassesOnTheDemoMap) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    ASSERT_TRUE(PlayTo(2));
    const TMapPainter& painter = Screen().Painter();
    TMapLook look = Screen().CurrentLook();
    TABitmap fused;
    painter.Paint(look, fused);
    EXPECT_TRUE(SamePixels(fused, PaintMapLiterally(painter.Pictures(), look)));
    // The map the screen shows is the painter's.
    EXPECT_TRUE(SamePixels(*Screen().MapSprite->Picture, fused));

    // Every rule at once: owners in the surface colour (a later fill of the same
    // surface then wins), allies and non-participants mixed, weather off, paint
    // points outside the picture, and too few areas for two of the second regions.
    for (size_t a = 0; a < look.Areas.size(); ++a) {
        TMapAreaLook& area = look.Areas[a];
        area.Allied = a % 3 == 0;
        area.NonParticipant = a % 5 == 0;
        if (a % 7 == 0) area.OwnerColour = kAreaSurfaceColour;
        if (a % 11 == 0) area.PaintX = -5;
        area.Weather = static_cast<int32_t>(a % 6);
    }
    look.Areas.resize(130);
    for (bool weather : {true, false}) {
        look.ShowWeather = weather;
        painter.Paint(look, fused);
        EXPECT_TRUE(SamePixels(fused, PaintMapLiterally(painter.Pictures(), look))) << weather;
    }
    // Painting starts from the plain map each time: nothing of the last look stays.
    painter.Paint(Screen().CurrentLook(), fused);
    EXPECT_TRUE(SamePixels(fused, *Screen().MapSprite->Picture));
}

TEST_F(StrategyScreenTest, PaintingOnlyWhatChangedGivesTheWholePaint) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    ASSERT_TRUE(PlayTo(2));
    TMapPainter painter;
    painter.Load(Screen().Painter().Pictures());
    TMapLook look = Screen().CurrentLook();
    TABitmap kept, whole;
    ASSERT_TRUE(painter.PaintChanges(look, kept));
    // Areas with a port mark and a second region, whose icons overlap their
    // neighbours', make the changes below touch boxes that share pixels.
    const auto withPort = [&] {
        for (size_t a = 0; a < look.Areas.size(); ++a)
            if (look.Areas[a].Theatre && look.Areas[a].PortX != -1) return a;
        return size_t{0};
    }();
    const size_t second = static_cast<size_t>(kSecondRegions[1].Area);
    ASSERT_LT(second, look.Areas.size());
    const uint32_t red = MakePixel(255, 0, 0) & kColourBits;
    struct TChange {
        const char* What;
        std::function<void()> Apply;
    };
    const std::vector<TChange> changes = {
        {"nothing", [] {}},
        {"an owner", [&] { look.Areas[withPort].OwnerColour = red; }},
        {"an area of two regions",
         [&] {
             look.Areas[second].OwnerColour = red;
             look.Areas[second].Allied = !look.Areas[second].Allied;
         }},
        {"allied and non-participant hatching",
         [&] {
             for (size_t a = 0; a < look.Areas.size(); a += 9) {
                 look.Areas[a].Allied = !look.Areas[a].Allied;
                 look.Areas[a].NonParticipant = !look.Areas[a].NonParticipant;
             }
         }},
        {"the owner lost", [&] { look.Areas[withPort].HasOwner = false; }},
        {"weather of every area",
         [&] {
             for (TMapAreaLook& area : look.Areas)
                 area.Weather = (area.Weather + 1) % kWeatherKinds;
         }},
        {"a weather icon moved and one gone",
         [&] {
             look.Areas[withPort].PaintX += 7;
             look.Areas[withPort].PaintY -= 5;
             look.Areas[second].Weather = kWeatherKinds;
         }},
        {"a port mark moved off the picture's edge", [&] { look.Areas[withPort].PortX = -3; }},
        {"the port mark gone", [&] { look.Areas[withPort].PortX = -1; }},
        {"weather off", [&] { look.ShowWeather = false; }},
        {"weather on", [&] { look.ShowWeather = true; }},
        {"back to the start", [&] { look = Screen().CurrentLook(); }},
        {"fewer areas", [&] { look.Areas.resize(look.Areas.size() / 2); }},
    };
    for (const TChange& change : changes) {
        change.Apply();
        const bool changed = painter.PaintChanges(look, kept);
        EXPECT_EQ(changed, std::string(change.What) != "nothing") << change.What;
        painter.Paint(look, whole);
        EXPECT_TRUE(SamePixels(kept, whole)) << change.What;
    }
    EXPECT_FALSE(painter.PaintChanges(look, kept));
}

TEST_F(StrategyScreenTest, AnAreaChangingHandsShowsAsAWholePaintWould) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    ASSERT_TRUE(PlayTo(2));
    TStrategyScreen& screen = Screen();
    TArea* capital = Capital();
    ASSERT_NE(capital, nullptr);
    // The capital goes to a camp of the other bloc, then back.
    TCamp* other = nullptr;
    for (TCamp* camp : Slg()->World.CampObjects)
        if (camp != nullptr && camp->Rec != nullptr && camp != capital->Owner &&
            !IsAllied(CampRelation(*camp, *PlayerCamp)))
            other = camp;
    ASSERT_NE(other, nullptr);
    TCamp* owner = capital->Owner;
    TABitmap whole;
    for (TCamp* camp : {other, owner}) {
        SetOwner(*capital, camp);
        screen.Refresh();
        screen.Painter().Paint(screen.CurrentLook(), whole);
        EXPECT_TRUE(SamePixels(*screen.MapSprite->Picture, whole));
    }
}

TEST_F(StrategyScreenTest, GoldenMapAtTheStartOfANewGame) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    ASSERT_TRUE(PlayTo(2));
    SaveShot("1-prepare-phase.png");
    // Without the weather icons (the weather is rolled), the viewport is fixed by the
    // campaign's data: owners, alliances, the capital the map is centred on.
    Screen().ToggleWeather();
    const TABitmap& frame = Frame();
    TABitmap viewport(kViewportWidth, kViewportHeight);
    CopyPixels(viewport, 0, 0, frame, 0, 0, kViewportWidth, kViewportHeight);
    const std::string golden = std::string(TARVEX_TEST_DATA) + "/strategy_ui/new_game_map.png";
    if (std::getenv("TARVEX_UPDATE_GOLDEN") != nullptr) {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        ASSERT_TRUE(SavePng(viewport, golden));
    }
    std::ifstream file(golden, std::ios::binary);
    ASSERT_TRUE(file) << golden;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
    TABitmap expected;
    std::string error;
    ASSERT_TRUE(
        DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), expected, error))
        << error;
    EXPECT_TRUE(SamePixels(viewport, expected))
        << "regenerate with TARVEX_UPDATE_GOLDEN=1 after a reviewed change";
}

TEST_F(StrategyScreenTest, DraggingScrollsTheMapAndStopsAtTheEdges) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    ASSERT_TRUE(PlayTo(2));
    TStrategyScreen& screen = Screen();
    const int left = screen.MapLeft, top = screen.MapTop;
    ASSERT_LT(left, -60);
    // A drag of 50 right and 30 down moves the map and its layers with the pointer.
    MoveTo(400, 300);
    platform.PushMouse(TInputEvent::Kind::MouseDown, 400, 300);
    Frames(1);
    for (int step = 1; step <= 5; ++step) MoveTo(400 + 10 * step, 300 + 6 * step);
    EXPECT_EQ(screen.MapLeft, left + 50);
    EXPECT_EQ(screen.MapTop, std::min(0, top + 30));
    EXPECT_EQ(screen.MapSprite->X, screen.MapLeft);
    EXPECT_EQ(screen.RangeOverlay->Y, screen.MapTop);
    EXPECT_FALSE(screen.AreaHighlight->Visible);
    platform.PushMouse(TInputEvent::Kind::MouseUp, 450, 330);
    Frames(1);
    EXPECT_FALSE(screen.MapDragging);
    // Drags far past the top-left corner stop at 0, 0 ...
    const auto drag = [&](int x0, int y0, int x1, int y1) {
        MoveTo(x0, y0);
        platform.PushMouse(TInputEvent::Kind::MouseDown, x0, y0);
        Frames(1);
        MoveTo((x0 + x1) / 2, (y0 + y1) / 2);
        MoveTo(x1, y1);
        platform.PushMouse(TInputEvent::Kind::MouseUp, x1, y1);
        Frames(1);
    };
    for (int i = 0; i < 4; ++i) drag(10, 10, 700, 500);
    EXPECT_EQ(screen.MapLeft, 0);
    EXPECT_EQ(screen.MapTop, 0);
    // ... and past the bottom-right at the viewport's width and the bar's top.
    for (int i = 0; i < 4; ++i) drag(700, 500, 10, 10);
    EXPECT_EQ(screen.MapLeft, kViewportWidth - screen.MapWidth());
    EXPECT_EQ(screen.MapTop, 563 - screen.MapHeight());
    // Moving without a button held scrolls nothing.
    MoveTo(300, 300);
    EXPECT_EQ(screen.MapLeft, kViewportWidth - screen.MapWidth());
}

TEST_F(StrategyScreenTest, WeatherSwitchHidesTheIconsAndStaysPressed) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    ASSERT_TRUE(PlayTo(2));
    TStrategyScreen& screen = Screen();
    const TABitmap withIcons = *screen.MapSprite->Picture;
    Click(screen.WeatherButton->X + 10, screen.WeatherButton->Y + 10);
    EXPECT_FALSE(screen.ShowWeather);
    EXPECT_TRUE(screen.WeatherButton->Down);
    TMapLook look = screen.CurrentLook();
    ASSERT_FALSE(look.ShowWeather);
    TABitmap plain;
    screen.Painter().Paint(look, plain);
    EXPECT_TRUE(SamePixels(*screen.MapSprite->Picture, plain));
    EXPECT_FALSE(SamePixels(withIcons, plain));
    Click(screen.WeatherButton->X + 10, screen.WeatherButton->Y + 10);
    EXPECT_TRUE(screen.ShowWeather);
    EXPECT_FALSE(screen.WeatherButton->Down);
    EXPECT_TRUE(SamePixels(*screen.MapSprite->Picture, withIcons));
}

// The click map as a loose file beside the game.
void WriteLooseClickMap(const std::string& gameDir, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(gameDir + "/graph");
    std::ofstream(gameDir + "/graph/KWA_Map_C.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

TEST_F(StrategyScreenTest, AClickMapOfAnotherKindIsLoadedWholeAndAnswersTheSame) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    // The demo's click map written again as a BMP under the PNG's name.
    std::vector<uint8_t> bmp;
    EncodeBmp(*LoadPictureFile("KWA_Map_C.png"), bmp);
    WriteLooseClickMap(game_dir, bmp);
    ASSERT_TRUE(PlayTo(2));
    TStrategyScreen& screen = Screen();
    screen.MapLeft = screen.MapTop = 0;
    for (TArea* area : {Capital(), Slg()->World.FindAreaObj(SJ("パリ"))}) {
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(screen.AreaAtScreen(area->Rec->MapX - 6, area->Rec->MapY - 6), area->Index);
    }
}

TEST_F(StrategyScreenTest, AClickMapDamagedOnTheWayStopsTheLoadingWithItsError) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    // The header is sound; the rows break off half-way.
    std::vector<uint8_t> png;
    ASSERT_TRUE(TStgBitmap().UnmaskedBytes("KWA_Map_C.png", png));
    png.resize(png.size() / 2);
    WriteLooseClickMap(game_dir, png);
    EXPECT_FALSE(PlayTo(2, 150));
    // The mode waits with the screen half loaded, frame after frame, and says why once.
    ASSERT_NE(Slg(), nullptr);
    EXPECT_EQ(Slg()->SlgState, kSlgWorldReady);
    EXPECT_EQ(Screen().MapSprite, nullptr);
    const std::vector<std::string> log = RecentDebugLog();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) {
                                return line.find("KWA_Map_C.png") != std::string::npos;
                            }),
              1);
}

TEST_F(StrategyScreenTest, HitTestFindsTheAreaUnderThePaintPoint) {
    if (!HaveDemo()) GTEST_SKIP() << "no demo content built";
    ASSERT_TRUE(PlayTo(2));
    TStrategyScreen& screen = Screen();
    screen.MapLeft = screen.MapTop = 0;
    int found = 0;
    for (int a = kTheatreFirstArea; a < AreaCount; ++a) {
        const TAreaRec& rec = AreaTable[static_cast<size_t>(a)];
        if (rec.MapX < 6 || rec.MapY < 6) continue;
        // The click map is read 6 pixels right of and below the pointer.
        EXPECT_EQ(screen.AreaAtScreen(rec.MapX - 6, rec.MapY - 6), a) << rec.Name.Str();
        ++found;
    }
    EXPECT_GT(found, 50);
    EXPECT_EQ(screen.AreaAtScreen(-100, -100), -1);
}

}  // namespace

namespace {

// A small map whose tiles repeat over an odd period: the painter then reads the
// tiles pixel by pixel instead of its prepared hatching rows.
TEST(MapPainter, AgreesWithTheLiteralPassesForTilesOfAnyPeriod) {
    for (int tileHeight : {8, 9}) {
        TMapPictures pictures;
        pictures.Map.SetSize(40, 30);
        pictures.Index.SetSize(40, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                pictures.Map.SetPixel(
                    x, y, MakePixel(static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 8), 90));
                // Three surfaces split by a border column and row; the border is grey.
                const bool border = x == 20 || y == 15;
                pictures.Index.SetPixel(x, y, border ? MakePixel(60, 60, 60) : kAreaSurfaceColour);
            }
        pictures.Index.SetPixel(5, 20, MakePixel(60, 60, 60));
        pictures.Tile1.SetSize(5, tileHeight);
        pictures.Tile2.SetSize(3, 8);
        for (int y = 0; y < tileHeight; ++y)
            for (int x = 0; x < 5; ++x)
                pictures.Tile1.SetPixel(x, y, (x + y) % 3 == 0 ? 0xFFFFFF : 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 3; ++x)
                pictures.Tile2.SetPixel(x, y, x == y % 3 ? 0xFFFFFF : 0x0F0F0F);
        for (TABitmap& icon : pictures.Weather) icon.SetSize(4, 4);
        pictures.Port.SetSize(3, 3);
        TMapLook look;
        look.Areas.resize(90);
        const auto area = [&](int index, int x, int y, bool allied, bool neutral) {
            TMapAreaLook& a = look.Areas[static_cast<size_t>(index)];
            a = {x,      y,       true, true, MakePixel(static_cast<uint8_t>(index), 40, 200),
                 allied, neutral, 0,    -1,   -1};
        };
        area(80, 3, 3, true, false);
        area(81, 30, 3, false, true);
        area(82, 30, 25, true, true);
        area(83, 5, 20, true, false);  // on the border: fills nothing
        area(84, 10, 25, false, false);
        TMapPainter painter;
        painter.Load(pictures);
        TABitmap fused;
        painter.Paint(look, fused);
        EXPECT_TRUE(SamePixels(fused, PaintMapLiterally(painter.Pictures(), look))) << tileHeight;
    }
}

}  // namespace
