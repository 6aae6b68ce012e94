/*
 * Turns the world map into the binary area table and the area CSV, and cross-checks the hand-kept
 * tables against that map. Both builders walk map.areas and resolve links by position in it, so an
 * area's position must equal its index. The checker reads the tables in order of dependence,
 * remembering names as it goes so that later tables can be tested against earlier ones. Its
 * findings are added to a list as text instead of stopping at the first.
 */
#include "tools/campaign/campaign_data.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

#include "media/sjis.h"
#include "tools/campaign/campaign_csv.h"
#include "world/data_files.h"

namespace campaign {

// The position in this list is the number written to the records ("A1" is 0, "Af" is 2), so
// reordering it changes the generated data. The count 21 is repeated in ClimateIndex.
const char* const kClimateCodes[21] = {"A1", "A2",  "Af",  "Am",  "Aw",  "Bsk", "Bwk",
                                       "C1", "C2",  "C3",  "Cfa", "Cfb", "Csa", "Cwa",
                                       "D",  "Dfb", "Dfc", "Dsa", "Dwa", "Dwb", "Dwc"};

namespace {

// Matches the whole code, case included. An unknown code gives -1, which BuildAreaInfo would store
// as it is; AreaReferences is what reports it.
int ClimateIndex(const std::string& code) {
    for (int i = 0; i < 21; ++i) {
        if (code == kClimateCodes[i]) return i;
    }
    return -1;
}

// Adds no quoting, so a field holding a comma would be read back as two fields.
std::string Join(const std::vector<std::string>& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        out += fields[i];
    }
    return out;
}

}  // namespace

// Fills a full table of kMaxAreas records and returns its file image. Each area is placed by its
// index, which must be below kMaxAreas; entries without an area keep their zeros.
std::vector<uint8_t> BuildAreaInfo(const WorldMap& map) {
    // The records start all zero, as a fresh table of the game does.
    std::array<TAreaRec, kMaxAreas> records;
    std::memset(records.data(), 0, sizeof records);
    for (const AreaLayout& area : map.areas) {
        TAreaRec& r = records[static_cast<size_t>(area.index)];
        r.Name.Set(Utf8ToSjis(area.name));
        r.OwnerName.Set(Utf8ToSjis(area.owner));
        for (int s = 0; s < kSlotCount; ++s) r.SlotSpec[s].Set(Utf8ToSjis(area.slots[s]));
        r.NeighbourCount = static_cast<int32_t>(area.neighbours.size());
        r.IslandLinkCount = area.island_links;
        r.SeaNeighbourLast = area.sea_last;
        // Writes every slot, used or not. An area with two neighbours gets real data in slots 0
        // and 1, and from slot 2 on the name "-1", index and value -1 and a zero arrow. The
        // neighbour list must not exceed kNeighbourCount, since the stored count is its full size.
        for (int k = 0; k < kNeighbourCount; ++k) {
            const bool used = k < static_cast<int>(area.neighbours.size());
            r.NeighbourNames[k].Set(used ? Utf8ToSjis(map.areas[area.neighbours[k]].name) : "-1");
            r.NeighbourIndex[k] = used ? area.neighbours[k] : -1;
            r.NeighbourValue[k] = used ? 1 : -1;
            // Arrows are paired with neighbours by position, so the two lists must keep the same
            // order.
            r.Arrows[k].ArrowX = used ? area.arrows[k].x : 0;
            r.Arrows[k].ArrowPic = used ? area.arrows[k].picture : 0;
            r.Arrows[k].ArrowY = used ? area.arrows[k].y : 0;
        }
        for (int k = 0; k < kLandConnectCount; ++k) {
            const bool used = k < static_cast<int>(area.land_connect.size());
            r.LandConnect[k].Set(used ? Utf8ToSjis(map.areas[area.land_connect[k]].name) : "-1");
        }
        r.AreaWork = -1;
        r.MapX = area.paint.x;
        r.MapY = area.paint.y;
        // Areas numbered below kTheatreFirstArea have no place on the small map and store -1 for
        // it. BuildAreaData draws the same line.
        const bool theatre = area.index >= kTheatreFirstArea;
        r.MapX2 = theatre ? area.mini.x : -1;
        r.MapY2 = theatre ? area.mini.y : -1;
        r.AreaParam7 = area.port_mark.x;
        r.AreaParam8 = area.port_mark.y;
        r.ColdArea = area.cold ? 1 : 0;
        r.Weather = 0;
        r.Climate = ClimateIndex(area.climate);
    }
    const std::string image = WriteAreaInfoDat(records);
    return std::vector<uint8_t>(image.begin(), image.end());
}

// Writes the same map as text, in sections that each open with a tag line and close with #END.
// Distances appear only here, not in the binary records.
std::string BuildAreaData(const WorldMap& map) {
    std::ostringstream out;
    const int count = static_cast<int>(map.areas.size());
    out << "エリアデータ（生成物: content/campaign/world から作られる）。行の順がエリア番号。\n";
    out << "#AREAINFO,番号,名前,所属,塗りX,塗りY,小地図X,小地図Y,港X,港Y,枠X,枠Y,寒冷,"
           "スロット0,スロット1,スロット2,スロット3,スロット4,気候\n";
    for (const AreaLayout& a : map.areas) {
        const bool theatre = a.index >= kTheatreFirstArea;
        // The order must follow the header line above: twelve fields here, then the slots, then
        // the climate. A negative box_x1 stands for an area without a box, whose corner is written
        // as 0,0.
        std::vector<std::string> f = {std::to_string(a.index),
                                      a.name,
                                      a.owner,
                                      std::to_string(a.paint.x),
                                      std::to_string(a.paint.y),
                                      std::to_string(theatre ? a.mini.x : -1),
                                      std::to_string(theatre ? a.mini.y : -1),
                                      std::to_string(a.port_mark.x),
                                      std::to_string(a.port_mark.y),
                                      std::to_string(a.box_x1 >= 0 ? a.box_x0 : 0),
                                      std::to_string(a.box_x1 >= 0 ? a.box_y0 : 0),
                                      a.cold ? "1" : "0"};
        for (const std::string& slot : a.slots) f.push_back(slot);
        f.push_back(a.climate);
        out << Join(f) << "\n";
    }
    out << "#END\n";
    // Both sections are filled from the same distance table, so their rows are identical.
    for (const char* tag : {"#AREADIST", "#AIRDIST"}) {
        out << "\n" << tag << ",番号,名前,各エリアへの距離\n";
        for (const AreaLayout& a : map.areas) {
            out << a.index << "," << a.name;
            // One column per area in index order, which makes the table square: row i, column j is
            // the distance from area i to area j.
            for (int j = 0; j < count; ++j) out << "," << map.distance[a.index][j];
            out << "\n";
        }
        out << "#END\n";
    }
    out << "\n#LANDCONNECT,番号,名前,海峡を挟んだ陸地\n";
    for (const AreaLayout& a : map.areas) {
        out << a.index << "," << a.name;
        // Pads with "-1" up to a fixed number of columns, so a row's length doesn't depend on how
        // many links the area has.
        for (int k = 0; k < kMaxLandConnect; ++k) {
            out << ","
                << (k < static_cast<int>(a.land_connect.size()) ? map.areas[a.land_connect[k]].name
                                                                : "-1");
        }
        out << "\n";
    }
    out << "#END\n";
    out << "\n#AREAARROW,番号,名前,(隣接エリア,X,Y,矢印)×13\n";
    for (const AreaLayout& a : map.areas) {
        out << a.index << "," << a.name;
        // Each slot takes four fields, and an empty one is filled with -1,0,0,0 so that the
        // columns stay aligned. The picture comes last here, after x and y.
        for (int k = 0; k < kNeighbourCount; ++k) {
            if (k < static_cast<int>(a.neighbours.size())) {
                out << "," << map.areas[a.neighbours[k]].name << "," << a.arrows[k].x << ","
                    << a.arrows[k].y << "," << a.arrows[k].picture;
            } else {
                out << ",-1,0,0,0";
            }
        }
        out << "\n";
    }
    out << "#END\n";
    return out.str();
}

// Maps camp names to the colour in field 9, read as hexadecimal: "FF8000" becomes 0xFF8000. A
// missing section gives an empty map, and if a name occurs twice the later row wins.
std::map<std::string, uint32_t> CampColours(const std::string& camp_data) {
    std::map<std::string, uint32_t> colours;
    auto rows = SectionRows(TextLines(camp_data), "#CAMPINFO");
    if (!rows) return colours;
    for (const std::string& row : *rows) {
        std::vector<std::string> f = SplitCsvFields(row);
        // Short rows are skipped silently; TableChecker reports them, using the same minimum of
        // eleven fields.
        if (f.size() < 11) continue;
        colours[f[0]] = static_cast<uint32_t>(std::strtoul(f[9].c_str(), nullptr, 16));
    }
    return colours;
}

namespace {

// The position is the kind's number, which Arms relies on: 母 is 19 and 輸 is 21. Inserting a letter
// in the middle would break those tests.
constexpr const char* kKindLetters[22] = {"戦", "呂", "攻", "爆", "載", "艇", "送", "ミ",
                                          "装", "突", "対", "砲", "臼", "ロ", "内", "兵",
                                          "歩", "駆", "艦", "母", "潜", "輸"};
constexpr const char* kCategoryLetters[5] = {"陸", "海", "空", "ミ", "艇"};

// Compares whole strings, because each letter takes several bytes in UTF-8. The count must match
// the array passed in.
int LetterIndex(const std::string& letter, const char* const* letters, int count) {
    for (int i = 0; i < count; ++i) {
        if (letter == letters[i]) return i;
    }
    return -1;
}

// Accepts digits with an optional leading minus. Empty text, a lone "-", "+5" and " 5" are
// refused. It is needed beside atoi, which returns 0 for text that is no number and so hides the
// mistake.
bool IsInteger(const std::string& text) {
    if (text.empty()) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

// Runs the checks over one set of tables. It keeps references to the map, the tables and the
// problem list, so these must outlive it. The name maps filled by one step are read by later ones,
// and numbers in them are positions in the matching row list or in map_.areas.
class TableChecker {
  public:
    TableChecker(const WorldMap& map, const TableTexts& tables, std::vector<std::string>& problems)
        : map_(map), tables_(tables), problems_(problems) {
        for (const AreaLayout& a : map.areas) areas_[a.name] = a.index;
    }

    // The order matters. Arms looks up camps, Products needs camps and arms, Units needs both plus
    // the arms rows, and AreaReferences needs camps and installation types. Run earlier, a step
    // would report valid names as unknown.
    void Run() {
        Camps();
        Installations();
        Arms();
        Products();
        Units();
        AreaReferences();
    }

  private:
    void Problem(const std::string& text) { problems_.push_back(text); }

    // Returns the section's rows that have at least the given number of fields, so callers may
    // index up to columns - 1 without testing. A missing file or section is reported and gives an
    // empty list. A short row is reported and dropped, which moves the numbers of the rows after
    // it down by one.
    std::vector<std::vector<std::string>> Rows(const std::string& file, const std::string& tag,
                                               size_t columns) {
        std::vector<std::vector<std::string>> out;
        auto it = tables_.find(file);
        if (it == tables_.end()) {
            Problem(file + " is missing");
            return out;
        }
        auto rows = SectionRows(TextLines(it->second), tag);
        if (!rows) {
            Problem(file + ": section " + tag + " is missing or not closed");
            return out;
        }
        for (const std::string& row : *rows) {
            std::vector<std::string> f = SplitCsvFields(row);
            if (f.size() < columns) {
                Problem(file + " " + tag + ": row \"" + row.substr(0, 40) + "\" has " +
                        std::to_string(f.size()) + " fields, needs " + std::to_string(columns));
                continue;
            }
            // Field 0 is the name in most tables. The two exceptions keep their names elsewhere:
            // Arms checks the length of its own in field 4.
            if (Utf8ToSjis(f[0]).size() > 32 && tag != "#ARMINFO" && tag != "#BUTAIINFO") {
                Problem(file + " " + tag + ": name longer than 32 bytes: " + f[0]);
            }
            out.push_back(f);
        }
        return out;
    }

    void Camps() {
        camp_rows_ = Rows("CampData.csv", "#CAMPINFO", 11);
        for (size_t i = 0; i < camp_rows_.size(); ++i) {
            const auto& f = camp_rows_[i];
            // On a duplicate, emplace keeps the first row's number and returns false.
            if (!camps_.emplace(f[0], static_cast<int>(i)).second)
                Problem("camp named twice: " + f[0]);
            const uint32_t colour = static_cast<uint32_t>(std::strtoul(f[9].c_str(), nullptr, 16));
            // Zero also catches a colour that isn't hexadecimal at all, since strtoul then returns
            // 0.
            if (colour == 0x010101 || colour == 0 || colour == 0xFFFFFF)
                Problem("camp " + f[0] + ": unusable colour");
            // A capital of "-1" means the camp has none. Otherwise it must be a known area whose
            // owner is this very camp.
            if (f[10] != "-1") {
                auto area = areas_.find(f[10]);
                if (area == areas_.end()) {
                    Problem("camp " + f[0] + ": capital " + f[10] + " is no area");
                } else if (map_.areas[area->second].owner != f[0]) {
                    Problem("camp " + f[0] + ": capital " + f[10] + " belongs to someone else");
                }
            }
        }
        const char* fixed[] = {"ドイツ", "イギリス", "ソ連"};
        // These three must sit in rows 3, 4 and 5 in this order, so exactly three other camps come
        // before them.
        for (int k = 0; k < 3; ++k) {
            auto it = camps_.find(fixed[k]);
            if (it == camps_.end() || it->second != 3 + k) {
                Problem(std::string("camp ") + fixed[k] + " must be camp " + std::to_string(3 + k));
            }
        }
        if (camps_.size() > 31) Problem("more than 31 camps");
        for (const auto& f : Rows("CampData.csv", "#CAMPNEGO", 3)) {
            if (!camps_.count(f[0])) Problem("#CAMPNEGO: unknown camp " + f[0]);
            peace_[f[0]] = std::atoi(f[2].c_str());
            alliance_[f[0]] = std::atoi(f[1].c_str());
        }
        // A row holds the camp's name and one value per camp, so five camps need six fields. This
        // count comes from camps_, which must be complete by now.
        for (const auto& f : Rows("CampData.csv", "#CAMPRELATION", camps_.size() + 1)) {
            if (!camps_.count(f[0])) Problem("#CAMPRELATION: unknown camp " + f[0]);
            for (size_t k = 1; k <= camps_.size(); ++k) {
                const int v = std::atoi(f[k].c_str());
                // The text is tested as well as the value, because a word would read as 0 and pass
                // the range 0 to 100.
                if (!IsInteger(f[k]) || v < 0 || v > 100)
                    Problem("#CAMPRELATION: bad value in " + f[0]);
            }
        }
    }

    void Installations() {
        auto rows = Rows("InstData.csv", "#INSTINFO", 18);
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& f = rows[i];
            if (!types_.emplace(f[0], static_cast<int>(i)).second)
                Problem("installation type twice: " + f[0]);
            type_flags_[f[0]] = std::atoi(f[7].c_str());
            type_hp_[f[0]] = std::atoi(f[14].c_str());
            for (int c = 1; c <= 11; ++c) {
                if (!IsInteger(f[c]))
                    Problem("InstData " + f[0] + ": column " + std::to_string(c) + " is no number");
            }
            if (Utf8ToSjis(f[17]).size() > 40)
                Problem("InstData " + f[0] + ": hint longer than 40 bytes");
        }
        if (rows.size() > 30) Problem("more than 30 installation types");
        // The size test comes first, so rows[0] and rows[1] are read only if they exist.
        if (rows.size() < 2 || rows[0][0] != "空き地" || rows[1][0] != "-1") {
            Problem("InstData: rows 0 and 1 must be 空き地 and -1");
        }
        for (const char* name : {"海", "島", "港", "都市"}) {
            if (!types_.count(name)) Problem(std::string("InstData: type ") + name + " is missing");
        }
        // Indexing the maps adds a zero entry for a missing name, so a table without 海 gets this
        // message on top of the one above. Bit 2 of the flags marks a port; AreaReferences reads
        // the same bit, and the value 3 demanded of 港 includes it.
        if (type_hp_["海"] <= 0 || (type_flags_["海"] & 2))
            Problem("InstData: 海 needs structure points and no port");
        if (type_flags_["港"] != 3) Problem("InstData: 港 must be a shared port (flags 3)");
        // A second pass, so a type may be built from one that stands further down.
        for (const auto& f : rows) {
            if (f[12] != "なし" && !types_.count(f[12]))
                Problem("InstData " + f[0] + ": built from unknown " + f[12]);
        }
    }

    // Checks the weapons table in two passes: the first registers names and tests each row alone,
    // the second follows references, which may point to later rows. The development cost it stores
    // is used by Units.
    void Arms() {
        arms_rows_ = Rows("ArmsData.csv", "#ARMINFO", 34);
        std::set<int> kinds;
        int first_transport = -1;
        for (size_t i = 0; i < arms_rows_.size(); ++i) {
            const auto& f = arms_rows_[i];
            if (!arms_.emplace(f[4], static_cast<int>(i)).second)
                Problem("arms named twice: " + f[4]);
            if (Utf8ToSjis(f[4]).size() > 32) Problem("arms name longer than 32 bytes: " + f[4]);
            if (Utf8ToSjis(f[5]).size() > 15)
                Problem("arms short name longer than 15 bytes: " + f[5]);
            if (!camps_.count(f[1])) Problem("arms " + f[4] + ": unknown developer " + f[1]);
            if (LetterIndex(f[2], kCategoryLetters, 5) < 0)
                Problem("arms " + f[4] + ": bad category " + f[2]);
            const int kind = LetterIndex(f[3], kKindLetters, 22);
            if (kind < 0) Problem("arms " + f[4] + ": bad kind " + f[3]);
            if (LetterIndex(f[22], kKindLetters, 22) < 0)
                Problem("arms " + f[4] + ": bad carried kind " + f[22]);
            kinds.insert(kind);
            // Remembers only the first 輸 row, for the test of the row after it.
            if (kind == 21 && first_transport < 0) first_transport = static_cast<int>(i);
            if (std::atoi(f[21].c_str()) > 4) Problem("arms " + f[4] + ": carries more than 4");
            // A 母 row must carry at least one unit, and the kind it carries must be 載.
            if (kind == 19 && (std::atoi(f[21].c_str()) < 1 || f[22] != "載")) {
                Problem("carrier " + f[4] + " carries no carrier aircraft");
            }
            if (std::atoi(f[18].c_str()) < 1) Problem("arms " + f[4] + ": no strength");
            arms_dev_cost_[f[4]] = std::atoi(f[7].c_str());
            arms_kind_[f[4]] = kind;
        }
        for (const auto& f : arms_rows_) {
            if (f[25] != "-1" && !arms_.count(f[25]))
                Problem("arms " + f[4] + ": unknown predecessor " + f[25]);
            for (int c = 26; c <= 30; ++c) {
                if (f[c] != "-1" && !arms_.count(f[c]))
                    Problem("arms " + f[4] + ": unknown upgrade " + f[c]);
            }
        }
        if (kinds.size() != 22) Problem("not every one of the 22 weapon kinds has arms");
        // The bounds are tested before the next row is read. If the first 輸 is row 40, row 41 must
        // exist and be 輸 too.
        if (first_transport < 0 || first_transport + 1 >= static_cast<int>(arms_rows_.size()) ||
            arms_rows_[first_transport + 1][3] != "輸") {
            Problem("the first transport ship row must be followed by a second transport row");
        }
        // Rows count from 0, so row 63 exists only with at least 64 rows.
        if (arms_rows_.size() < 64)
            Problem("rows 51–53 and 62–63 of the arms table are expected to exist");
    }

    // A camp's list starts in field 1 and ends at the first "-1"; anything after that is ignored.
    void Products() {
        for (const auto& f : Rows("CampData.csv", "#CAMPPRODUCT", 2)) {
            if (!camps_.count(f[0])) Problem("#CAMPPRODUCT: unknown camp " + f[0]);
            bool ended = false;
            for (size_t k = 1; k < f.size(); ++k) {
                if (f[k] == "-1") {
                    // A "-1" in field 100 is accepted. In field 101 it still stops the loop but
                    // leaves ended false, as does a list without any "-1".
                    ended = k <= 100;
                    break;
                }
                if (!arms_.count(f[k])) Problem("#CAMPPRODUCT " + f[0] + ": unknown arms " + f[k]);
                products_[f[0]].insert(f[k]);
            }
            if (!ended)
                Problem("#CAMPPRODUCT " + f[0] +
                        ": the list needs a -1 within its first 100 entries");
        }
    }

    // Checks the starting units one by one, then a few conditions on the whole set. A row with
    // unknown arms or an unknown area is left early, because the later tests index tables with
    // those results.
    void Units() {
        auto rows = Rows("ButaiData.csv", "#BUTAIINFO", 24);
        int in_production = 0, at_sea = 0;
        std::set<std::string> camps_with_units;
        for (const auto& f : rows) {
            auto arms = arms_.find(f[3]);
            if (arms == arms_.end()) {
                Problem("unit " + f[18] + ": unknown arms " + f[3]);
                continue;
            }
            // 無所属 stands for a unit without a camp and is accepted although no camp row has that
            // name.
            if (f[19] != "無所属" && !camps_.count(f[19]))
                Problem("unit " + f[18] + ": unknown camp " + f[19]);
            // Recorded before the area is looked up, so a unit in a misspelt area still counts for
            // its camp.
            camps_with_units.insert(f[19]);
            auto area = areas_.find(f[20]);
            if (area == areas_.end()) {
                Problem("unit " + f[18] + ": unknown area " + f[20]);
                continue;
            }
            const AreaLayout& a = map_.areas[area->second];
            const int slot = std::atoi(f[21].c_str());
            // The range test guards the array access after it. Text that is no number reads as
            // slot 0.
            if (slot < 0 || slot > 4 || a.slots[slot] == "-1")
                Problem("unit " + f[18] + ": no installation in its slot");
            if (f[17] != "-1") ++in_production;
            // The number in arms_ is a position in arms_rows_, as Arms filled both from the same
            // rows.
            const bool sea_unit = arms_rows_[arms->second][2] == "海";
            // Areas below kTheatreFirstArea are treated as sea, so a unit there that isn't of
            // category 海 counts as cargo.
            if (a.index < kTheatreFirstArea && !sea_unit) ++at_sea;
            // Arms with a development cost may be used by a starting unit only if field 17 holds
            // something other than "-1", the same mark that counts it as in production.
            if (arms_dev_cost_[f[3]] > 0 && f[17] == "-1")
                Problem("unit " + f[18] + ": its arms is not developed yet");
        }
        if (in_production == 0) Problem("no starting unit is in production");
        if (at_sea == 0) Problem("no land unit starts at sea as cargo");
        for (const auto& [name, index] : camps_) {
            // The first three camps may own areas without having units.
            if (index < 3) continue;
            bool owns = false;
            for (const AreaLayout& a : map_.areas) owns = owns || a.owner == name;
            if (owns && !camps_with_units.count(name))
                Problem("camp " + name + " has areas but no units");
        }
    }

    // Tests the map against the tables, the reverse of the earlier steps: owners, climates and
    // installation types named by areas must exist.
    void AreaReferences() {
        for (const AreaLayout& a : map_.areas) {
            if (!camps_.count(a.owner)) Problem("area " + a.name + ": unknown owner " + a.owner);
            if (Utf8ToSjis(a.name).size() > 32)
                Problem("area name longer than 32 bytes: " + a.name);
            if (ClimateIndex(a.climate) < 0)
                Problem("area " + a.name + ": unknown climate " + a.climate);
            for (const std::string& slot : a.slots) {
                if (slot == "-1") continue;
                // The type is the part before the colon: "港:3" gives 港. Without a colon, find
                // returns npos and substr keeps the whole text.
                const std::string type = slot.substr(0, slot.find(':'));
                if (!types_.count(type))
                    Problem("area " + a.name + ": unknown installation type " + type);
                if (Utf8ToSjis(slot).size() > 32)
                    Problem("area " + a.name + ": slot text longer than 32 bytes");
            }
            // Ships based in a land area need its port's sea capacity.
            if (a.index >= kTheatreFirstArea && a.port_sea >= 0) {
                bool port = false;
                for (const std::string& slot : a.slots) {
                    const std::string type = slot.substr(0, slot.find(':'));
                    // The count test comes first so that looking up an unknown type doesn't add an
                    // entry to the map.
                    port = port || (type_flags_.count(type) && (type_flags_[type] & 2));
                }
                if (!port) Problem("area " + a.name + ": has a port sea zone but no port");
            }
        }
    }

    const WorldMap& map_;
    const TableTexts& tables_;
    std::vector<std::string>& problems_;
    // Areas map to their index, the other three to the row number in their table.
    std::map<std::string, int> areas_, camps_, types_, arms_;
    std::map<std::string, int> type_flags_, type_hp_, arms_dev_cost_, arms_kind_, peace_, alliance_;
    std::map<std::string, std::set<std::string>> products_;
    // Kept whole because later steps reach back into the rows by number.
    std::vector<std::vector<std::string>> camp_rows_, arms_rows_;
};

}  // namespace

// Adds to the list without clearing it, so an empty list afterwards means no problem was found.
void CheckTables(const WorldMap& map, const TableTexts& tables,
                 std::vector<std::string>& problems) {
    TableChecker(map, tables, problems).Run();
}

}  // namespace campaign
