// Every picture of the packed archives decodes through the game's own loader, the
// names the program asks for are where its lookup finds them, and a contact sheet of
// all pictures is written beside the build for a look by eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content_archives.h"
#include "media/font.h"
#include "media/game_storages.h"
#include "media/picture_writer.h"
#include "media/sjis.h"
#include "media/stg_bitmap.h"
#include "media/text_draw.h"

namespace content {
namespace {

namespace fs = std::filesystem;

// Opens the packed archives before each test and closes them after it, so no test depends on what
// an earlier one left open.
class PackedContent : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(fs::path(TARVEX_GAME_DIR) / "Graph.nsr"))
            GTEST_SKIP() << "no packed archives in " << TARVEX_GAME_DIR;
        // A non-empty result is reported as a failure but does not stop the test, so the body
        // still runs and shows which names are affected.
        EXPECT_TRUE(OpenGameArchives(TARVEX_GAME_DIR).empty());
    }
    // GoogleTest calls this after a skipped SetUp too, so the close also runs when nothing was
    // opened.
    void TearDown() override { CloseGameArchives(); }
};

// Expects a three-letter extension: the last six characters must be "_M", a dot and the extension.
// "abc_m.png" has nine characters, so the two at index 3 are compared and match. A bare "_M.PNG"
// is too short to count.
bool IsMask(const std::string& name) {
    std::string upper = UpperLatin(name);
    return upper.size() > 6 && upper.compare(upper.size() - 6, 2, "_M") == 0;
}

bool IsPicture(const std::string& name) {
    std::string upper = UpperLatin(name);
    auto dot = upper.rfind('.');
    std::string ext = dot == std::string::npos ? "" : upper.substr(dot);
    return ext == ".PNG" || ext == ".JPG" || ext == ".BMP";
}

// One contact-sheet cell: the picture reduced over a checkerboard, its name below.
void DrawCell(TABitmap& sheet, int x0, int y0, const TStgBitmap& picture, const std::string& name) {
    const int cw = 200, ch = 150;
    // The leading 1.0 keeps small pictures at their own size. A 1024x600 picture gets min(1,
    // 0.195, 0.25) = 0.195 and fills the cell's width but only about 117 of its 150 rows.
    float scale = std::min({1.0f, float(cw) / picture.Width(), float(ch) / picture.Height()});
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            uint32_t back =
                ((x / 8 + y / 8) % 2) ? MakePixel(190, 190, 190) : MakePixel(140, 140, 140);
            // Cell pixels outside the reduced picture keep the checkerboard.
            uint32_t p = back;
            int sx = int(x / scale), sy = int(y / scale);
            if (sx < picture.Width() && sy < picture.Height()) {
                uint32_t src = picture.Pixel(sx, sy);
                // Keyed pictures show the key colour as see-through, as the game draws them.
                bool key = !picture.HasAlpha && (src & 0xFFFFFF) == 0x00FF00;
                // Transparency runs from 0 for opaque to 255 for see-through, the reverse of
                // alpha, so mix weights the source by 255 - t. The key colour counts only when the
                // picture has no alpha of its own.
                int t = picture.HasAlpha ? PixelTransparency(src) : key ? 255 : 0;
                auto mix = [t](int s, int b) { return uint8_t((s * (255 - t) + b * t) / 255); };
                p = MakePixel(mix(PixelRed(src), PixelRed(back)),
                              mix(PixelGreen(src), PixelGreen(back)),
                              mix(PixelBlue(src), PixelBlue(back)));
            }
            sheet.SetPixel(x0 + x, y0 + y, p);
        }
    TFont font;
    font.Name = DefaultFontName();
    font.Height = 12;
    font.Color = MakePixel(240, 240, 230);
    DrawTextSmooth(sheet, x0, y0 + ch + 2, name, font);
}

TEST_F(PackedContent, EveryPictureDecodesThroughTheLoaderAndAppearsOnTheSheet) {
    std::vector<std::string> names;
    // Names are gathered from both archives but loaded by name alone, so a name present in both
    // gets two cells showing the same lookup result.
    for (const std::string& archive : {std::string("Graph"), std::string("Graph2")})
        for (const Member& m : ContentArchives::Get().Members(archive))
            if (IsPicture(m.name) && !IsMask(m.name)) names.push_back(m.name);
    // Without this an empty list would pass the loop below unchecked and give a sheet of height
    // zero.
    ASSERT_FALSE(names.empty());
    const int columns = 8, cw = 204, ch = 170;
    // The row count is rounded up: 17 names give (17 + 7) / 8 = 3 rows, so the last, partly filled
    // row still fits.
    TABitmap sheet(columns * cw, int((names.size() + columns - 1) / columns) * ch);
    sheet.Fill(MakePixel(30, 32, 28));
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(SjisToUtf8(names[i]));
        TStgBitmap picture;
        // An exception ends the test here and no sheet is written. A load that merely returns
        // false is recorded, and the loop goes on to the next picture.
        ASSERT_NO_THROW(EXPECT_TRUE(picture.Load(names[i])));
        EXPECT_FALSE(picture.Empty());
        // Picture 9 lands in column 1, row 1, at (204, 170). The cell pitch exceeds the 200x150
        // picture area by 4 across and 20 down, which leaves room for the name.
        DrawCell(sheet, int(i % columns) * cw, int(i / columns) * ch, picture, names[i]);
    }
    std::string error;
    EXPECT_TRUE(SavePng(sheet, TARVEX_CONTENT_SHEET, &error)) << error;
}

// One line of a required-names.txt. The grid defaults to 1x1, so a picture listed without one
// passes the divisibility checks at any size.
struct Requirement {
    std::string lookup, name;
    int cols = 1, rows = 1;
    std::string where;
};

// Lines hold a lookup kind, a name and an optional grid such as "picture units.png 4x2", split at
// white space, so a name cannot contain a space. Blank lines and lines starting with # are passed
// over.
std::vector<Requirement> ReadRequirements() {
    std::vector<Requirement> all;
    // Every content folder may list what it must provide (art/, campaign/ …).
    for (const auto& dir : fs::directory_iterator(fs::path(TARVEX_SOURCE_DIR) / "content")) {
        fs::path list = dir.path() / "required-names.txt";
        if (!fs::exists(list)) continue;
        std::ifstream in(list);
        std::string line;
        // The count advances in the loop header, so skipped lines are counted too and the reported
        // position matches the file.
        for (int number = 1; std::getline(in, line); ++number) {
            if (line.empty() || line[0] == '#') continue;
            std::stringstream words(line);
            Requirement r;
            std::string cut;
            words >> r.lookup >> r.name >> cut;
            if (!cut.empty()) std::sscanf(cut.c_str(), "%dx%d", &r.cols, &r.rows);
            r.where = list.string() + ":" + std::to_string(number);
            // The lists are in UTF-8 while the lookups take Shift-JIS, so the name is converted
            // once here and turned back only for messages.
            r.name = Utf8ToSjis(r.name);
            all.push_back(r);
        }
    }
    return all;
}

// The top byte is masked off before comparing, so only the colour decides. A pixel one step away,
// such as 0x01FF00, is not counted.
int CountPixels(const TABitmap& picture, uint32_t rgb) {
    int n = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) n += (picture.Pixel(x, y) & 0xFFFFFF) == rgb;
    return n;
}

TEST_F(PackedContent, RequestedNamesAreWhereTheLookupFindsThem) {
    auto requirements = ReadRequirements();
    ASSERT_FALSE(requirements.empty());
    for (const Requirement& r : requirements) {
        SCOPED_TRACE(r.where + " " + SjisToUtf8(r.name));
        if (r.lookup == "sound") {
            EXPECT_TRUE(SoundStorage.Contains(r.name));
        } else if (r.lookup == "text") {
            EXPECT_TRUE(TextStorage.Contains(r.name));
        } else if (r.lookup == "plain") {
            // Stricter than "picture": a copy found only in Graph2 does not satisfy this lookup.
            EXPECT_TRUE(GraphStorage.Contains(r.name)) << "must be in Graph.nsr";
        } else if (r.lookup == "picture") {
            EXPECT_TRUE(GraphStorage.Contains(r.name) || Graph2Storage.Contains(r.name));
            TStgBitmap picture;
            if (!picture.Load(r.name)) continue;
            // Each column must get a whole number of pixels: a width of 480 over 4 columns gives
            // cells of 120, while 482 leaves 2 over and fails.
            EXPECT_EQ(picture.Width() % r.cols, 0) << "cells cut off: width " << picture.Width();
            EXPECT_EQ(picture.Height() % r.rows, 0) << "cells cut off: height " << picture.Height();
        } else if (r.lookup == "keyed" || r.lookup == "keyed-black") {
            // Drawn with the key colour: only exact pixels are see-through.
            TStgBitmap picture;
            // A failed load here ends the whole test, so requirements after this one go unchecked
            // in that run.
            ASSERT_TRUE(picture.Load(r.name));
            EXPECT_FALSE(picture.HasAlpha) << "a mask would replace the key";
            uint32_t key = r.lookup == "keyed" ? 0x00FF00 : 0x000000;
            EXPECT_GT(CountPixels(picture, key), 0) << "no exact key pixel";
        } else {
            // A misspelt lookup kind fails instead of letting its line pass unchecked.
            ADD_FAILURE() << "unknown lookup " << r.lookup;
        }
    }
}

TEST_F(PackedContent, MaskedCharacterPicturesAreSeeThroughAroundTheFigure) {
    // The scene's first character picture must hide nothing; a figure covers the
    // middle of its picture but not the corners.
    TStgBitmap empty;
    ASSERT_TRUE(empty.Load("Std00000.jpg"));
    ASSERT_TRUE(empty.HasAlpha);
    // Samples a grid of every 37th pixel in both directions rather than the whole picture.
    for (int y = 0; y < empty.Height(); y += 37)
        for (int x = 0; x < empty.Width(); x += 37)
            ASSERT_EQ(PixelTransparency(empty.Pixel(x, y)), 255) << x << "," << y;
    TStgBitmap figure;
    ASSERT_TRUE(figure.Load("std01000.jpg"));
    ASSERT_TRUE(figure.HasAlpha);
    EXPECT_EQ(PixelTransparency(figure.Pixel(4, 4)), 255);
    // The fixed row 400 means the figure picture has to be taller than that, with the body
    // crossing its middle column there.
    EXPECT_EQ(PixelTransparency(figure.Pixel(figure.Width() / 2, 400)), 0);
}

// The winter scene writes no text of its own: its title card is in its picture, at
// the top left, light letters on a dark band that reads over the snow sky.
TEST_F(PackedContent, TheWinterPictureCarriesItsTitleCard) {
    TStgBitmap winter;
    ASSERT_TRUE(winter.Load("pic00012.jpg"));
    int dark = 0, light = 0, all = 0;
    for (int y = 34; y < 96; ++y)
        for (int x = 30; x < 350; ++x) {
            const uint32_t p = winter.Pixel(x, y);
            // Weights 3, 6 and 1 add up to 10, so the brightness stays within 0 to 255.
            const int l = (PixelRed(p) * 3 + PixelGreen(p) * 6 + PixelBlue(p)) / 10;
            dark += l < 90;
            light += l > 190;
            ++all;
        }
    // Comparing products avoids rounding from integer division. The area is 320x62 = 19840 pixels,
    // so more than 5952 must be dark and more than 992 light.
    EXPECT_GT(dark * 100, all * 30) << "a dark band behind the title";
    EXPECT_GT(light * 100, all * 5) << "light letters on it";
}

}  // namespace
}  // namespace content
