#pragma once
// A tiny world for the world fuzz targets: each target replaces one of its files
// with the fuzz input, loads the rest from here, and when the load succeeds sets
// the world up and runs the everyday operations over it. A load may fail; it must
// never crash, and a world it accepts must be safe to use.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "media/log.h"
#include "media/sjis.h"
#include "media/string_list.h"
#include "world/data_files.h"
#include "world/operations.h"
#include "world/vocabulary.h"
#include "world/world_loader.h"

namespace world_fuzz {

inline const std::string& AreaData() {
    return SJ(R"(#AREAINFO
0,Void,Out,-1,-1,-1,-1,-1,-1,-1,-1,0,-1,-1,-1,-1,-1,A1
1,Home,Blue,1,2,3,4,5,6,7,8,0,City:Capital,港:Port,Airfield:Field,-1,-1,Cfb
2,Sea,Neutral,1,2,3,4,5,6,7,8,0,海:Sea,-1,-1,-1,-1,Cfb
3,Isle,Red,1,2,3,4,5,6,7,8,1,島,港:Port2,-1,-1,-1,Af
#END
#AREADIST
0,Void,0,9,9,9
1,Home,9,0,1,2
2,Sea,9,1,0,1
3,Isle,9,2,1,0
#END
#AIRDIST
1,Home,9,0,1,2
#END
#LANDCONNECT
1,Home,Isle,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1
#END
#AREAARROW
1,Home,Sea,1,2,3,-1,0,0,0,-1,0,0,0,-1,0,0,0,-1,0,0,0,-1,0,0,0,-1,0,0,0,-1,0,0,0,-1,0,0,0,-1,0,0,0,-1,0,0,0,-1,0,0,0,-1,0,0,0
#END
)");
}

inline const std::string& CampData() {
    return SJ(R"(#CAMPINFO
Reserve,1,1,1,100,100,0,0,0,FF,-1
Neutral,0,0,0,100,100,0,0,0,FF00,-1
Out,0,0,0,100,100,0,0,0,FF0000,-1
Blue,3000,2000,500,100,80,0,0,0,D06030,Home
Red,2500,1500,300,120,90,0,0,0,3030D0,Isle
#END
#CAMPNEGO
Blue,1,0
Red,2,0
Out,0,8
#END
#CAMPPRODUCT
Blue,Rifles,Carrier,Jet,-1
#END
#CAMPRELATION
Blue,50,50,50,100,10
#END
)");
}

inline const std::string& InstData() {
    return SJ(R"(#INSTINFO
空き地,0,0,0,0,0,0,0,0,0,0,1,-1,-,0,0,0,-
-1,0,0,0,0,0,0,0,0,0,0,0,-1,-,0,0,0,-
海,0,0,0,0,0,0,0,0,0,0,1,-1,-,9999,0,0,-
島,1,0,5,0,2,0,0,0,0,0,1,-1,-,100,0,0,-
港,1,5,5,0,4,10,3,0,500,500,2,空き地,-,200,0,0,-
City,1,50,20,5,3,5,0,1,0,0,0,-1,-,500,0,0,-
Airfield,4,0,0,0,3,5,4,4,600,400,2,空き地,-,100,0,0,-
#END
)");
}

inline const std::string& ArmsData() {
    return SJ(R"(#ARMINFO
1,Blue,陸,兵,Rifles,Rifles,a,0,100,50,1,10,30,5,20,5,0,0,10,2,0,0,兵,10,1,-1,Jet,-1,-1,-1,-1,1,1,1,10
2,Blue,空,載,Jet,Jet,b,100,300,100,3,20,80,60,10,30,20,0,12,3,0,0,載,60,3,Rifles,-1,-1,-1,-1,-1,1,4,1
3,Blue,海,母,Carrier,Carrier,c,0,2000,1500,3,80,30,40,0,20,30,20,100,8,0,6,載,30,1,-1,-1,-1,-1,-1,-1,3,2,0,80
4,Blue,海,輸,Transport,Trans,d,0,300,300,1,5,20,0,0,0,0,0,1,3,0,0,兵,10,0,-1,-1,-1,-1,-1,-1,1,2,0,5
5,Blue,海,輸,AirTransport,ATrans,e,0,300,300,1,5,20,0,0,0,0,0,1,3,0,0,載,10,0,-1,-1,-1,-1,-1,-1,1,2,0,5
#END
)");
}

inline const std::string& ButaiData() {
    return SJ(R"(#BUTAIINFO
0,-1,-1,Rifles,-,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,U1,Blue,Home,0,0,100
0,-1,-1,Jet,-,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,4,0.5,U2,Blue,Home,2,0,90
0,-1,-1,Carrier,-,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,U3,Blue,Sea,0,0,100
0,-1,-1,Jet,-,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,U4,Red,Sea,0,0,100
0,-1,-1,Rifles,-,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,U5,無所属,Isle,0,0,100
#END
)");
}

// The area image: Home and Isle border the sea zone, which they name last. Built
// once: it is over 300 kB.
inline const std::string& AreaInfo() {
    static const std::string image = [] {
        std::array<TAreaRec, kMaxAreas> areas{};
        const char* names[] = {"Void", "Home", "Sea", "Isle"};
        const std::vector<std::vector<int>> links = {{}, {3, 2}, {3, 1}, {1, 2}};
        for (int i = 0; i < 4; ++i) {
            TAreaRec& a = areas[i];
            for (int k = 0; k < kNeighbourCount; ++k) {
                a.NeighbourNames[k].Set("-1");
                a.NeighbourIndex[k] = -1;
            }
            for (int n : links[i]) {
                const int k = a.NeighbourCount++;
                a.NeighbourNames[k].Set(names[n]);
                a.NeighbourIndex[k] = n;
                a.NeighbourValue[k] = 1;
            }
            a.SeaNeighbourLast = a.NeighbourCount - 1;
        }
        return WriteAreaInfoDat(areas);
    }();
    return image;
}

// Serves the tiny world with one file replaced by `replacement`.
class TSource : public TWorldFileSource {
  public:
    TSource(std::string_view replaced, std::string_view replacement)
        : replaced_(replaced), replacement_(replacement) {}
    std::optional<std::vector<std::string>> ReadTextLines(std::string_view name) override {
        std::optional<std::string> bytes = ReadBytes(name);
        if (!bytes) return std::nullopt;
        TStringList list;
        list.SetText(*bytes);
        return list.Lines();
    }
    std::optional<std::string> ReadBytes(std::string_view name) override {
        if (name == replaced_) return std::string(replacement_);
        if (name == kAreaInfoFile) return AreaInfo();
        if (name == kAreaDataFile) return AreaData();
        if (name == kCampDataFile) return CampData();
        if (name == kInstDataFile) return InstData();
        if (name == kArmsDataFile) return ArmsData();
        if (name == kButaiDataFile) return ButaiData();
        return std::nullopt;
    }

  private:
    std::string_view replaced_;
    std::string_view replacement_;
};

// A starting unit stands where its row put it: off the map only at "A_EXIT", and
// without a base only when its slot is -1 or holds no installation (both load).
inline bool PlacedAsItsRowSays(const TButai& unit) {
    if (unit.Area == nullptr) return unit.AreaName.View() == ExitAreaName();
    if (unit.Base != nullptr) return true;
    const int slot = unit.SlotIndex;
    return slot < 0 || slot >= kSlotCount || unit.Area->Slots[size_t(slot)] == nullptr;
}

// Uses every part of an accepted world the way play does. Units of a new world must
// stand where their rows put them; a restored one places them as its save says.
inline void Exercise(TWorld& world, bool newWorld = true) {
    for (int i = 0; i < AreaCount; ++i) {
        TArea& area = *world.AreaObjects[i];
        if (area.Owner == nullptr) std::abort();
        for (TInst* inst : area.Slots) {
            if (inst == nullptr) std::abort();
            (void)UnderAirborneAttack(*inst);
        }
        RecountArea(area);
        (void)AreaIntegrity(area);
        (void)HasRoom(area, 4);
        (void)StrongestCamp(area);
        (void)HasSeaAccess(area);
        for (int c = 0; c < CampCount; ++c) {
            (void)AirfieldSlot(area, *world.CampObjects[c]);
            (void)HasHostileStaying(area, *world.CampObjects[c]);
        }
        (void)NeighbourValue(*area.Rec, (i + 1) % AreaCount);
    }
    for (int a = 0; a < CampCount; ++a) {
        for (int b = 0; b < CampCount; ++b)
            (void)CampRelation(*world.CampObjects[a], *world.CampObjects[b]);
        for (int k = 0; k < ArmsCount; ++k) (void)CanProduce(*world.CampObjects[a], k);
    }
    const TButaiList units = world.AllButai;
    for (TButai* unit : units) {
        if (unit->Arms == nullptr) std::abort();
        if (newWorld && !PlacedAsItsRowSays(*unit)) std::abort();
        (void)UnitPower(*unit);
        (void)RepairEstimate1(*unit);
        (void)Replenish(*unit);
        for (TButai* other : units) {
            if (other != unit && CarrierPlaces(*unit) > 0) (void)LoadCarrier(*unit, *other);
        }
    }
    for (TButai* unit : units) {
        if (RestoreFromTransport(*unit)) (void)ConvertToAircraftTransport(*unit);
    }
    if (!world.AllButai.empty()) DeleteUnit(world.AllButai.front());
    if (!world.AllButai.empty()) RemoveUnit(world.AllButai.back());
    if (!world.AllInst.empty() && world.AllInst.front()->Area != nullptr) {
        (void)NewUnit(*world.AllInst.front(), 0);
    }
}

inline std::vector<std::string> SplitLines(std::string_view bytes) {
    TStringList list;
    list.SetText(bytes);
    return list.Lines();
}

// The tiny world's data, read once (a run only sets a world up from it).
inline const TWorldData& TinyWorldData() {
    static const std::unique_ptr<TWorldData> data = [] {
        std::unique_ptr<TWorldData> loaded = NewWorldData();
        TSource plain("", "");
        if (LoadWorldData(plain, *loaded)) std::abort();
        return loaded;
    }();
    return *data;
}

// The loader's steps for the tiny world with one file replaced, arranged so that a
// run repeats only what depends on its input: the files before the replaced one
// are read once, those after it are split into lines once, and the staging copy
// of the tables (over a megabyte) is allocated once and reused.
class TStagedLoad {
  public:
    explicit TStagedLoad(std::string_view file) : file_(file) {
        using TReader =
            std::optional<TWorldLoadError> (*)(const std::vector<std::string>&, TWorldData&);
        struct TStep {
            const char* File;
            TReader Read;
            const std::string& Text;
        };
        // The order LoadWorldData reads the files in.
        const TStep steps[] = {{kAreaDataFile, ReadAreaDataCsv, AreaData()},
                               {kCampDataFile, ReadCampDataCsv, CampData()},
                               {kInstDataFile, ReadInstDataCsv, InstData()},
                               {kArmsDataFile, ReadArmsDataCsv, ArmsData()},
                               {kButaiDataFile, ReadButaiDataCsv, ButaiData()}};
        before_ = NewWorldData();
        staging_ = NewWorldData();
        bool after = file_ == kAreaInfoFile;
        if (!after && ReadAreaInfoDat(AreaInfo(), *before_)) std::abort();
        for (const TStep& step : steps) {
            if (after) {
                later_.push_back({step.Read, SplitLines(step.Text)});
            } else if (file_ == step.File) {
                own_ = step.Read;
                after = true;
            } else if (step.Read(SplitLines(step.Text), *before_)) {
                std::abort();
            }
        }
        if (!after) std::abort();  // not one of the world's files
    }

    // Reads `input` as the replaced file and the rest of the tiny world after it;
    // without an error, Data() is the world's data.
    std::optional<TWorldLoadError> Load(std::string_view input) {
        *staging_ = *before_;
        std::optional<TWorldLoadError> error =
            own_ ? own_(SplitLines(input), *staging_) : ReadAreaInfoDat(input, *staging_);
        for (const auto& [read, lines] : later_) {
            if (error) break;
            error = read(lines, *staging_);
        }
        return error;
    }
    const TWorldData& Data() const { return *staging_; }

  private:
    std::string file_;
    std::optional<TWorldLoadError> (*own_)(const std::vector<std::string>&, TWorldData&) =
        nullptr;  // nil for the area image, which is read as bytes
    std::unique_ptr<TWorldData> before_;
    std::unique_ptr<TWorldData> staging_;
    std::vector<std::pair<decltype(own_), std::vector<std::string>>> later_;
};

// Loads the tiny world with `file` replaced by the fuzz input, as StartNewWorld
// does.
inline int Run(const char* file, const uint8_t* data, size_t size) {
    static bool ready = [] {
        SetErrorLogFile("");
        SetErrorsToStandardError(false);
        // The tiny world itself must load through the game's own path, or the target
        // fuzzes nothing.
        TSource plain("", "");
        TWorld world;
        if (StartNewWorld(world, plain)) std::abort();
        return true;
    }();
    (void)ready;
    static TStagedLoad load(file);
    if (auto error = load.Load(std::string_view(reinterpret_cast<const char*>(data), size))) {
        if (error->Text().empty()) std::abort();
        return 0;
    }
    TWorld world;
    CommitWorldTables(load.Data());
    SetUpNewWorld(world, load.Data());
    Exercise(world);
    return 0;
}

}  // namespace world_fuzz
