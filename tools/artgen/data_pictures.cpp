/*
 * Turns rows of the game's weapon, installation and camp data into icon strips, weapon pictures,
 * flags, emblems and a sheet of camp names. GenerateDataPictures is the entry point: Section reads
 * and splits the rows, small helpers choose a shape or colour from a row's fields, and drawing
 * functions paint a fresh Canvas that goes to the Writer under a name usually built from the row.
 * Button icons share IconStrip, which paints the four faces and asks a callback for the symbol.
 * The order of rows matters for camps, whose index picks the design and the cell on the name
 * sheet.
 */
#include "tools/artgen/data_pictures.h"

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "media/sjis.h"
#include "tools/artgen/labels.h"
#include "tools/artgen/palette.h"
#include "tools/artgen/pictograms.h"
#include "tools/artgen/widgets.h"

namespace artgen {
namespace {

// The rows of one "#TAG" section of a game data file, fields split at commas and
// blanks, converted to UTF-8.
std::vector<std::vector<std::string>> Section(const std::string& path, const std::string& tag) {
    // Binary mode hands the Shift-JIS bytes to the converter unchanged. It also leaves carriage
    // returns in place on Windows, so they are removed from each line below.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::string text = SjisToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
    std::stringstream lines(text);
    std::vector<std::vector<std::string>> rows;
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!inside) {
            // The tag may stand anywhere in the line, and that line is not returned as a row. If
            // the tag never appears, the result is empty rather than an error.
            inside = line.find(tag) != std::string::npos;
            continue;
        }
        if (line.find("#END") != std::string::npos) break;
        // Starting with one empty field means that even a blank line yields a row with a field 0.
        // Empty fields between commas are kept, so column numbers stay fixed: "a,,b" gives three
        // fields.
        std::vector<std::string> fields{""};
        for (char c : line) {
            // Only commas separate fields, even inside quotes; blanks, tabs and quotes are
            // dropped, so "A B", 5 becomes AB and 5. Testing single bytes cannot split a
            // character, since the bytes of a multi-byte UTF-8 character are all 0x80 or above.
            if (c == ',')
                fields.emplace_back();
            else if (c != ' ' && c != '\t' && c != '"')
                fields.back() += c;
        }
        rows.push_back(fields);
    }
    return rows;
}

// The position in this table is the kind number that Silhouette and the picture backgrounds test,
// so reordering it changes the drawings. For example, 潜 is 20, the submarine.
const char* const kKindLetters[22] = {"戦", "呂", "攻", "爆", "載", "艇", "送", "ミ",
                                      "装", "突", "対", "砲", "臼", "ロ", "内", "兵",
                                      "歩", "駆", "艦", "母", "潜", "輸"};

// An unknown or empty letter falls back to kind 0 and is drawn as an aircraft.
int KindIndex(const std::string& letter) {
    for (int i = 0; i < 22; ++i)
        if (letter == kKindLetters[i]) return i;
    return 0;
}

// A silhouette of weapon kind `kind` in the square (x, y, s).
void Silhouette(Canvas& c, int kind, float x, float y, float s, Colour ink) {
    // Shapes are given in fractions of the square, with v running downwards, so the same numbers
    // serve the 32-pixel icon and the 100-pixel picture.
    auto P = [&](float u, float v) { return Point{x + u * s, y + v * s}; };
    auto poly = [&](std::initializer_list<Point> uv) {
        std::vector<Point> pts;
        for (Point p : uv) pts.push_back(P(p.x, p.y));
        c.FillPolygon(pts, ink);
    };
    auto disc = [&](float u, float v, float r) {
        c.FillEllipse(x + u * s, y + v * s, r * s, r * s, ink);
    };
    auto line = [&](float u0, float v0, float u1, float v1, float w) {
        c.Line(P(u0, v0), P(u1, v1), w * s, ink);
    };
    if (kind <= 6) {  // aircraft seen from above, nose up
        // The span is half the wing, measured from the centre line at 0.5, so 0.46 reaches from
        // 0.04 to 0.96. The sweep moves only the wing tips towards the tail, which gives kind 1
        // its strongly swept wing.
        float span = kind == 3 || kind == 6 ? 0.46f : 0.4f, sweep = kind == 1 ? 0.25f : 0.04f;
        float body = kind == 6 || kind == 5 ? 0.07f : 0.05f;
        poly({{0.5f - body, 0.12f},
              {0.5f + body, 0.12f},
              {0.5f + body * 0.7f, 0.9f},
              {0.5f - body * 0.7f, 0.9f}});
        poly({{0.5f, 0.36f},
              {0.5f + span, 0.46f + sweep},
              {0.5f + span, 0.54f + sweep},
              {0.5f, 0.52f},
              {0.5f - span, 0.54f + sweep},
              {0.5f - span, 0.46f + sweep}});
        poly({{0.5f, 0.78f}, {0.68f, 0.86f}, {0.68f, 0.9f}, {0.32f, 0.9f}, {0.32f, 0.86f}});
        if (kind == 3 || kind == 6)
            for (float u : {0.3f, 0.7f}) disc(u, 0.44f, 0.05f);
        // The two short strokes sit at 0.1 and 0.9, exactly the wing tips for this kind's span of
        // 0.4; they must move if the span changes.
        if (kind == 5) line(0.1f, 0.5f, 0.1f, 0.62f, 0.04f), line(0.9f, 0.5f, 0.9f, 0.62f, 0.04f);
        if (kind == 4) line(0.3f, 0.95f, 0.7f, 0.95f, 0.04f);
        return;
    }
    switch (kind) {
        case 7:  // missile
            poly({{0.15f, 0.55f}, {0.75f, 0.45f}, {0.9f, 0.5f}, {0.75f, 0.55f}});
            poly({{0.15f, 0.55f}, {0.25f, 0.35f}, {0.32f, 0.5f}});
            poly({{0.15f, 0.55f}, {0.25f, 0.72f}, {0.32f, 0.56f}});
            break;
        case 8:
        case 9:
        case 14:
        case 16:  // tracked vehicles
            // These four kinds share one hull and five wheels, and the tests below add what sets
            // each apart.
            poly({{0.1f, 0.55f}, {0.9f, 0.55f}, {0.82f, 0.75f}, {0.18f, 0.75f}});
            for (int i = 0; i < 5; ++i) disc(0.22f + i * 0.14f, 0.72f, 0.06f);
            if (kind == 8) {
                poly({{0.3f, 0.4f}, {0.66f, 0.4f}, {0.7f, 0.55f}, {0.26f, 0.55f}});
                line(0.6f, 0.46f, 0.95f, 0.44f, 0.05f);
            }
            if (kind == 9) {
                poly({{0.2f, 0.45f}, {0.7f, 0.45f}, {0.8f, 0.55f}, {0.15f, 0.55f}});
                line(0.7f, 0.5f, 0.98f, 0.48f, 0.06f);
            }
            if (kind == 14) {
                poly({{0.9f, 0.55f}, {0.98f, 0.45f}, {0.82f, 0.55f}});
                line(0.05f, 0.85f, 0.95f, 0.85f, 0.03f);
            }
            if (kind == 16) poly({{0.15f, 0.42f}, {0.6f, 0.42f}, {0.6f, 0.55f}, {0.15f, 0.55f}});
            break;
        case 10:  // AA gun
            poly({{0.25f, 0.65f}, {0.75f, 0.65f}, {0.7f, 0.78f}, {0.3f, 0.78f}});
            line(0.45f, 0.62f, 0.78f, 0.2f, 0.05f);
            line(0.55f, 0.64f, 0.88f, 0.24f, 0.05f);
            break;
        case 11:
        case 12:  // gun, mortar
            disc(0.4f, 0.7f, 0.13f);
            // Kind 11 gets a long, thin, low barrel and kind 12 a short, thick, steep one, both
            // from the same wheel.
            line(0.4f, 0.66f, kind == 11 ? 0.92f : 0.62f, kind == 11 ? 0.42f : 0.22f,
                 kind == 11 ? 0.06f : 0.12f);
            line(0.4f, 0.7f, 0.1f, 0.82f, 0.05f);
            break;
        case 13:  // rocket launcher truck
            poly({{0.08f, 0.55f}, {0.92f, 0.55f}, {0.92f, 0.72f}, {0.08f, 0.72f}});
            poly({{0.72f, 0.4f}, {0.92f, 0.4f}, {0.92f, 0.55f}, {0.72f, 0.55f}});
            for (int i = 0; i < 3; ++i)
                line(0.12f, 0.5f - i * 0.08f, 0.62f, 0.32f - i * 0.08f, 0.05f);
            for (float u : {0.22f, 0.5f, 0.8f}) disc(u, 0.75f, 0.08f);
            break;
        case 15:  // infantry
            disc(0.45f, 0.22f, 0.1f);
            poly({{0.3f, 0.2f}, {0.6f, 0.2f}, {0.45f, 0.12f}});
            poly({{0.35f, 0.32f}, {0.56f, 0.32f}, {0.6f, 0.62f}, {0.32f, 0.62f}});
            line(0.38f, 0.62f, 0.3f, 0.92f, 0.09f);
            line(0.54f, 0.62f, 0.62f, 0.92f, 0.09f);
            line(0.3f, 0.7f, 0.72f, 0.1f, 0.04f);
            break;
        default: {  // ships: 17 destroyer, 18 battleship, 19 carrier, 20 submarine, 21 transport
            // The submarine has its own low hull and leaves here, before the surface hull that the
            // other ships share is drawn.
            if (kind == 20) {
                poly({{0.05f, 0.6f}, {0.95f, 0.6f}, {0.85f, 0.7f}, {0.12f, 0.7f}});
                poly({{0.42f, 0.45f}, {0.56f, 0.45f}, {0.6f, 0.6f}, {0.4f, 0.6f}});
                break;
            }
            poly({{0.03f, 0.55f}, {0.97f, 0.55f}, {0.88f, 0.72f}, {0.1f, 0.72f}});
            if (kind == 19) {
                poly({{0.0f, 0.48f}, {1.0f, 0.48f}, {1.0f, 0.55f}, {0.0f, 0.55f}});
                poly({{0.65f, 0.3f}, {0.75f, 0.3f}, {0.75f, 0.48f}, {0.65f, 0.48f}});
            }
            if (kind == 17 || kind == 18) {
                poly({{0.4f, 0.38f}, {0.6f, 0.38f}, {0.62f, 0.55f}, {0.38f, 0.55f}});
                line(0.5f, 0.38f, 0.5f, 0.18f, 0.03f);
                int turrets = kind == 18 ? 2 : 1;
                // Turrets are placed in pairs from both ends inwards: the first pair at 0.2 and
                // 0.8, the battleship's second at 0.3 and 0.7.
                for (int i = 0; i < turrets; ++i) {
                    disc(0.2f + i * 0.1f, 0.52f, 0.05f);
                    disc(0.8f - i * 0.1f, 0.52f, 0.05f);
                }
                line(0.2f, 0.5f, 0.05f, 0.48f, 0.03f);
            }
            if (kind == 21) {
                poly({{0.62f, 0.4f}, {0.8f, 0.4f}, {0.8f, 0.55f}, {0.62f, 0.55f}});
                for (float u : {0.25f, 0.45f})
                    line(u, 0.55f, u, 0.25f, 0.03f), line(u, 0.25f, u + 0.12f, 0.4f, 0.02f);
            }
        }
    }
}

// This is the left-to-right order of the cells in an icon strip.
constexpr ButtonState kStates[4] = {ButtonState::kNormal, ButtonState::kHover,
                                    ButtonState::kPressed, ButtonState::kDisabled};

// Each cell is 40 pixels wide, and the callback gets an x 4 pixels inside it plus the shift for
// that state, so a 32-pixel symbol has equal side margins before the shift. For the third cell
// that is 84 plus the shift. Drawing is not clipped to the cell, so the callback must keep within
// it.
void IconStrip(Canvas& c, const std::function<void(Canvas&, float, Colour)>& draw) {
    for (int k = 0; k < 4; ++k) {
        DrawButtonFace(c, k * 40, 0, k * 40 + 40, 40, kStates[k]);
        draw(c, k * 40 + 4 + ButtonShift(kStates[k]), ButtonInk(kStates[k]));
    }
}

std::string InstPictogram(const std::string& type) {
    auto has = [&](const char* word) { return type.find(word) != std::string::npos; };
    // The first match wins, so the order of these tests is part of the result: 造船工場 contains both
    // 造船 and 工場 and becomes an anchor. A name that matches nothing gets the plain building.
    if (has("港") || has("造船")) return "anchor";
    if (has("飛行") || has("航空")) return "plane";
    if (has("工場")) return "produce";
    if (has("研究")) return "develop";
    if (has("建設")) return "build";
    if (has("空き地")) return "none";
    if (has("海")) return "sea";
    if (has("島")) return "island";
    if (has("油")) return "oil";
    if (has("ロケット") || has("ミサイル")) return "rocket";
    if (has("要塞") || has("砦")) return "fort";
    return "building";
}

void InstIcon(Canvas& c, float x, Colour ink, const std::string& type) {
    std::string p = InstPictogram(type);
    if (p == "sea") {
        for (int i = 0; i < 3; ++i) c.Line({x + 4, 12.0f + i * 8}, {x + 28, 12.0f + i * 8}, 2, ink);
    } else if (p == "island") {
        c.FillEllipse(x + 16, 27, 12, 6, ink);
        c.Line({x + 16, 24}, {x + 19, 9}, 2, ink);
        for (float a : {-1.0f, 1.0f}) c.Line({x + 19, 9}, {x + 19 + a * 8, 13}, 2, ink);
        c.Line({x + 2, 33}, {x + 30, 33}, 1.5f, ink);
    } else if (p == "oil") {
        c.Line({x + 8, 32}, {x + 16, 4}, 2, ink);
        c.Line({x + 24, 32}, {x + 16, 4}, 2, ink);
        c.Line({x + 11, 22}, {x + 21, 22}, 1.5f, ink);
        c.Line({x + 13, 13}, {x + 19, 13}, 1.5f, ink);
        c.FillRect(int(x + 4), 31, int(x + 28), 34, ink);
    } else if (p == "rocket") {
        c.FillPolygon({{x + 16, 3}, {x + 21, 12}, {x + 21, 28}, {x + 11, 28}, {x + 11, 12}}, ink);
        c.FillPolygon({{x + 11, 20}, {x + 5, 32}, {x + 11, 28}}, ink);
        c.FillPolygon({{x + 21, 20}, {x + 27, 32}, {x + 21, 28}}, ink);
    } else if (p == "fort") {
        c.FillRect(int(x + 4), 14, int(x + 28), 32, ink);
        for (int i = 0; i < 4; ++i) c.FillRect(int(x + 4 + i * 7), 9, int(x + 8 + i * 7), 14, ink);
        // The gate uses a fixed dark colour instead of the state's ink, and it must follow the
        // wall or the wall would cover it.
        c.FillRect(int(x + 13), 22, int(x + 19), 32, pal::kOliveDark);
    } else if (p == "building") {
        c.FillRect(int(x + 6), 14, int(x + 26), 32, ink);
        c.FillPolygon({{x + 3, 15}, {x + 16, 5}, {x + 29, 15}}, ink);
        for (int i = 0; i < 3; ++i)
            c.FillRect(int(x + 9 + i * 6), 20, int(x + 12 + i * 6), 30, pal::kOliveDark);
    } else if (p == "none") {
        c.Line({x + 4, 28}, {x + 28, 28}, 2, ink);
        for (int i = 0; i < 4; ++i)
            c.Line({x + 6 + i * 6.0f, 28}, {x + 8 + i * 6.0f, 22}, 1.5f, ink);
    } else {
        // The remaining names from InstPictogram have no drawing here, so a new name there needs
        // either a branch above or a pictogram of that name.
        DrawPictogram(c, p, x, 4, 32, ink);
    }
}

// A camp flag in one of five plain designs (chosen by the camp's row), 64 × 48.
void Flag(Canvas& c, int x, Colour colour, int design, bool hover) {
    const Colour light = pal::kParchment, dark = Scale(colour, 0.6f);
    c.FillRect(x, 0, x + 64, 48, colour);
    // The remainder lets the designs repeat down the list: row 7 gets design 2. Remainder 4 falls
    // to the default case.
    switch (design % 5) {
        case 0:
            c.FillRect(x, 16, x + 64, 32, dark);
            c.Star(x + 32, 24, 12, 5, 5, light);
            break;
        case 1:
            c.FillRect(x + 21, 0, x + 43, 48, light);
            c.FillEllipse(x + 32, 24, 7, 7, colour);
            break;
        case 2:
            c.FillRect(x + 16, 0, x + 24, 48, light);
            c.FillRect(x, 20, x + 64, 28, light);
            break;
        case 3:
            c.FillRect(x, 0, x + 64, 12, dark);
            c.FillRect(x, 36, x + 64, 48, dark);
            // The smaller disc in the flag's own colour covers the middle of the light one and
            // leaves a ring 4 pixels wide.
            c.FillEllipse(x + 32, 24, 10, 10, light);
            c.FillEllipse(x + 32, 24, 6, 6, colour);
            break;
        default:
            c.FillPolygon({{float(x), 48}, {float(x), 36}, {x + 64.0f, 0}, {x + 64.0f, 12}}, light);
            c.Star(x + 14, 12, 7, 3, 5, light);
    }
    // The frame comes last because the bands run to the edges and would paint over it.
    c.Frame(x, 0, x + 64, 48, pal::kInk, hover ? 2 : 1);
}

// An empty field gives a middle grey. Text that does not begin with a hex number makes std::stoul
// throw, which stops the generation unless a caller catches it.
Colour CampColour(const std::string& hex) {
    // Windows colour values: the hex digits read BBGGRR.
    uint32_t v = uint32_t(std::stoul(hex.empty() ? "808080" : hex, nullptr, 16));
    // The low byte is red, so 0000FF becomes pure red, the reverse of what Hex would make of the
    // same digits.
    return Colour{float(v & 0xFF), float((v >> 8) & 0xFF), float((v >> 16) & 0xFF)};
}

// Short names by camp name, from content/art/camp-short-names.txt.
std::map<std::string, std::string> ShortNames(const std::string& source_folder) {
    std::map<std::string, std::string> names;
    // A missing file is no error: the loop reads nothing, the map stays empty and the camps keep
    // their full names.
    std::ifstream in(source_folder + "/camp-short-names.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        auto tab = line.find('\t');
        // Everything after the first tab is the short name. Lines without a tab are ignored, and a
        // repeated camp name takes the last entry.
        if (tab != std::string::npos) names[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return names;
}

}  // namespace

// An empty path skips that group of pictures. A path that is given but cannot be read makes
// Section throw, by which time earlier groups have already been written.
void GenerateDataPictures(const Writer& out, const std::string& source_folder,
                          const std::string& arms_csv, const std::string& inst_csv,
                          const std::string& camp_csv) {
    // Always present: the empty production place and the vacant lot.
    Canvas null_icon(160, 40);
    // The callback draws nothing, which leaves just the four button faces.
    IconStrip(null_icon, [](Canvas&, float, Colour) {});
    out.Write(null_icon, "Ic_ANull.png", Transparency::kKey);
    // The set merges repeated types, so each icon is written once, and seeding it here provides
    // the vacant lot even without installation data.
    std::set<std::string> types{"空き地"};
    if (!inst_csv.empty())
        for (const auto& row : Section(inst_csv, "#INSTINFO"))
            if (!row.empty() && row[0] != "-1" && !row[0].empty()) types.insert(row[0]);
    for (const std::string& type : types) {
        Canvas c(160, 40);
        IconStrip(c, [&](Canvas& cv, float x, Colour ink) { InstIcon(cv, x - 4, ink, type); });
        out.Write(c, "Ic_B" + type + ".png", Transparency::kKey);
    }
    if (!arms_csv.empty()) {
        std::set<std::string> done;
        for (const auto& row : Section(arms_csv, "#ARMINFO")) {
            // The size test must come first, because columns 3 and 6 are read after it. The insert
            // stands last so that only usable names are recorded; when several rows name the same
            // picture, the first one decides the kind drawn.
            if (row.size() < 7 || row[6].empty() || row[6] == "-1" || !done.insert(row[6]).second)
                continue;
            int kind = KindIndex(row[3]);
            Canvas icon(160, 40);
            IconStrip(icon, [&](Canvas& cv, float x, Colour ink) {
                Silhouette(cv, kind, x, 4, 32, ink);
            });
            out.Write(icon, "Ic_A" + row[6] + ".png", Transparency::kKey);
            Canvas picture(128, 96);
            picture.VerticalGradient(0, 0, 128, 96, Hex(0x8ea4b0), Hex(0xd8d4c0));
            // Ships and kind 5 get water from row 64, kinds 8 to 16 get ground from row 70, and
            // the rest keep plain sky. Ships must be tested first, since they also satisfy the
            // second test. At this size a surface ship's hull spans rows 55 to 72, across the
            // waterline.
            if (kind >= 17 || kind == 5)
                picture.FillRect(0, 64, 128, 96, Hex(0x3a5468));
            else if (kind >= 8)
                picture.FillRect(0, 70, 128, 96, Hex(0x7a7050));
            // A left edge of 14 centres the 100-pixel square in the width of 128.
            Silhouette(picture, kind, 14, 0, 100, pal::kSteelDark);
            picture.Frame(0, 0, 128, 96, pal::kInk);
            out.Write(picture, "Il_A" + row[6] + ".jpg", Transparency::kOpaque);
        }
    }
    if (!camp_csv.empty()) {
        auto camps = Section(camp_csv, "#CAMPINFO");
        const auto short_names = ShortNames(source_folder);
        // The sheet holds 32 cells of 36 × 10 pixels, one under another, and a camp's row index is
        // its cell number.
        Canvas names(36, 320);
        for (size_t i = 0; i < camps.size(); ++i) {
            const auto& row = camps[i];
            // A skipped row, even a blank line, still uses up its index, so its cell stays empty
            // and later camps keep their own designs and cells.
            if (row.empty() || row[0].empty()) continue;
            // The colour is in the tenth column; a shorter row passes an empty string and gets the
            // grey.
            Colour colour = CampColour(row.size() > 9 ? row[9] : "");
            Canvas flag(256, 48);
            // Four copies of the flag stand side by side and differ only in the second, the hover
            // state, which has the thicker frame.
            for (int k = 0; k < 4; ++k) Flag(flag, k * 64, colour, int(i), k == 1);
            out.Write(flag, "IC_N" + row[0] + ".png", Transparency::kOpaque);
            // Only the first nine rows get an emblem. The coloured disc of radius 9.5 on the dark
            // one of 11 leaves a rim of 1.5 pixels; odd rows then carry a ring and even rows a
            // star.
            if (i < 9) {
                Canvas emblem(24, 24);
                emblem.FillEllipse(12, 12, 11, 11, pal::kInk);
                emblem.FillEllipse(12, 12, 9.5f, 9.5f, colour);
                if (i % 2)
                    emblem.Ring(12, 12, 5, 2, pal::kParchment);
                else
                    emblem.Star(12, 12, 6, 2.5f, 5, pal::kParchment);
                out.Write(emblem, "Ic_NM" + row[0] + ".png", Transparency::kMask);
            }
            // Rows from 32 on would fall below the 320-pixel sheet. They still get a flag.
            if (i < 32) {
                // On the empty sheet this keeps the full camp colour and sets the coverage to 0.6,
                // so the background strip stays partly transparent behind the label.
                names.FillRect(0, int(i) * 10, 36, int(i) * 10 + 10, colour, 0.6f);
                auto found = short_names.find(row[0]);
                const std::string& label = found == short_names.end() ? row[0] : found->second;
                // The cell is 36 pixels wide: a longer name is drawn smaller until it fits.
                TextStyle style{10, Hex(0xffffff), false, true, pal::kInk, Align::kCentre};
                while (style.height > 6 && LabelWidth(label, style) > 34) --style.height;
                // The label is centred on x = 18, and half of the height it gave up is added
                // above: at height 7 it starts 1.5 pixels down in its cell. Shrinking ends at
                // height 6, even for a name that is still too wide.
                DrawLabel(names, 18, i * 10.0f + (10 - style.height) / 2.0f, label, style);
            }
        }
        // The sheet is written once, after the loop has filled the cells of all the camps.
        out.Write(names, "Campname_s.jpg", Transparency::kMask);
    }
}

}  // namespace artgen
