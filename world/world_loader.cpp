/*
 * Starts a new game in two stages: the data files are first parsed into a TWorldData copy, and the
 * program-wide tables and the world are touched after every reader has succeeded. StartNewWorld
 * runs both stages and stops at the first error. The objects built by SetUpNewWorld keep pointers
 * into CampTable and AreaTable, so the tables must be committed before it runs. Its steps also
 * build on each other: areas look up their owners among the camps, ports and capitals change slots
 * the areas created, and units come last because they attach to areas, slots and camps.
 */
#include "world/world_loader.h"

#include "media/game_storages.h"
#include "media/log.h"
#include "media/resource_error.h"
#include "media/sjis.h"
#include "media/stg_memory_stream.h"
#include "media/stg_string_list.h"
#include "world/operations.h"
#include "world/vocabulary.h"

std::optional<std::vector<std::string>> TGameWorldSource::ReadTextLines(std::string_view name) {
    TStgStringList list;
    if (!list.Load(name)) return std::nullopt;
    return list.Lines();
}

std::optional<std::string> TGameWorldSource::ReadBytes(std::string_view name) {
    TStgMemoryStream stream(&TextStorage, "Text\\", TFileKind::Text);
    if (!stream.Load(name)) return std::nullopt;
    // The size is passed explicitly, so zero bytes inside the binary file survive the copy into
    // the string.
    return std::string(reinterpret_cast<const char*>(stream.Data()), stream.Size());
}

namespace {

// Folds both ways a read can fail, an empty result and a thrown TResourceError, into one: the
// caller gets nullopt and finds the reason in `error`. The 0 and -1 fill the line and column,
// since the failure concerns the whole file.
template <typename TRead>
auto Fetch(const char* name, TRead read, std::optional<TWorldLoadError>& error)
    -> decltype(read()) {
    try {
        auto contents = read();
        if (!contents) error = TWorldLoadError{name, 0, -1, "the file is missing"};
        return contents;
    } catch (const TResourceError& failure) {
        error =
            TWorldLoadError{name, 0, -1, std::string("the file cannot be read: ") + failure.what()};
        return std::nullopt;
    }
}

}  // namespace

std::optional<TWorldLoadError> LoadWorldData(TWorldFileSource& source, TWorldData& data) {
    std::optional<TWorldLoadError> error;
    const auto dat = Fetch(
        kAreaInfoFile, [&] { return source.ReadBytes(kAreaInfoFile); }, error);
    if (!dat) return error;
    // The assignment is the test: a reader's success stores nullopt in `error`, so the variable is
    // empty again before the next fetch.
    if ((error = ReadAreaInfoDat(*dat, data))) return error;

    using TReader =
        std::optional<TWorldLoadError> (*)(const std::vector<std::string>&, TWorldData&);
    // The array order is the reading order and decides which problem is reported first. All
    // readers fill the same `data`, so a later one can see what earlier ones stored; keep that in
    // mind before reordering.
    const std::pair<const char*, TReader> csv_files[] = {{kAreaDataFile, ReadAreaDataCsv},
                                                         {kCampDataFile, ReadCampDataCsv},
                                                         {kInstDataFile, ReadInstDataCsv},
                                                         {kArmsDataFile, ReadArmsDataCsv},
                                                         {kButaiDataFile, ReadButaiDataCsv}};
    for (const auto& file : csv_files) {
        const char* name = file.first;
        const auto lines = Fetch(
            name, [&] { return source.ReadTextLines(name); }, error);
        if (!lines) return error;
        if ((error = file.second(*lines, data))) return error;
    }
    return std::nullopt;
}

void CommitWorldTables(const TWorldData& data) {
    WorldTables = data.Tables;
    // With 40 starting units the next id is 40. This avoids clashes as long as the starting units'
    // own ids stay below their count.
    NextButaiId = static_cast<int32_t>(data.Units.size());
    NoteWorldNamesChanged();
}

namespace {

void CreateCamps(TWorld& world) {
    for (int i = 0; i < CampCount; ++i) {
        auto* camp = new TCamp;
        camp->Mode = world.Mode;
        camp->World = &world;
        camp->Rec = &CampTable[i];
        camp->Index = i;
        world.CampObjects[i] = camp;
    }
}

void CreateAreas(TWorld& world) {
    for (int i = 0; i < AreaCount; ++i) {
        auto* area = new TArea;
        area->Mode = world.Mode;
        area->World = &world;
        area->Index = i;
        area->Rec = &AreaTable[i];
        world.AreaObjects[i] = area;
        // The owner is found by name among the camp objects, which is why CreateCamps has to run
        // first.
        SetOwner(*area, world.CampAt(FindCamp(area->Rec->OwnerName.View())));
        area->Rec->AreaWork = -1;
        for (int j = 0; j < kSlotCount; ++j) {
            // The slot text is split into type and own name, and just the name is written back.
            // The type is therefore taken from `entry` from here on, and a second run over the
            // same table would find names where it expects full entries.
            const TSlotEntry entry = SplitSlotEntry(area->Rec->SlotSpec[j].View());
            area->Rec->SlotSpec[j].Set(entry.OwnName);
            const int type = FindInstType(entry.Type);
            if (type < 0) continue;  // refused by the loader; kept safe anyway
            auto* inst = new TInst;
            inst->Mode = world.Mode;
            world.AllInst.push_back(inst);
            inst->ListIndex = static_cast<int32_t>(world.AllInst.size() - 1);
            inst->Area = area;
            // The type row is copied, so later changes to this installation leave the type table
            // and its siblings alone.
            inst->Rec = InstTypeTable[type];
            inst->Rec.InstName.Set(entry.OwnName);
            inst->Rec.OwnerName.Set(area->Rec->OwnerName.View());
            inst->Rec.BuildLeft = 0;
            inst->AreaIndex = inst->Rec.AreaIndex = i;
            inst->SlotIndex = inst->Rec.SlotIndex = j;
            area->Slots[j] = inst;
        }
    }
}

}  // namespace

// A coastal area's port (flags exactly 3) is also shown in the sea area its last
// neighbour names, in that area's first free slot.
void ShareCoastalPorts(TWorld& world) {
    for (int i = 0; i < AreaCount; ++i) {
        TArea& a = *world.AreaObjects[i];
        const int used = UsedNeighbourCount(*a.Rec);
        if (used == 0 || a.Rec->Name.View() == SJ("アメリカ")) continue;
        TArea* sea = PortSeaZone(a);
        if (sea == nullptr) continue;
        int free_slot = -1;
        // Slot 0 is passed over in both searches, and the loop condition stops at the first hit:
        // with slots 1 and 2 taken and 3 empty, the result is 3.
        for (int k = 1; k < kSlotCount && free_slot < 0; ++k) {
            if (SlotTypeIs(*sea, k, EmptySlotTypeName())) free_slot = k;
        }
        int port_slot = -1;
        for (int l = 1; l < kSlotCount && port_slot < 0; ++l) {
            if (a.Slots[l] != nullptr && a.Slots[l]->Rec.InstFlags == kInstFlagsSharedPort)
                port_slot = l;
        }
        if (port_slot < 0) continue;
        if (free_slot < 0) {
            DebugLog("no free slot in " + sea->Rec->Name.Str() + " for the port of " +
                     a.Rec->Name.Str());
            continue;
        }
        // Both areas now point at the same installation object, so its units and condition are
        // common to them, while its Area and AreaIndex still name the coastal area. SlotShared
        // marks the borrowed slot.
        sea->Slots[free_slot] = a.Slots[port_slot];
        sea->SlotShared[free_slot] = 1;
    }
}

namespace {

void BoostCapitals(TWorld& world) {
    for (int c = 3; c < CampCount; ++c) {
        const std::string_view capital = CampTable[c].CapitalName.View();
        if (capital == "-1") continue;
        TArea* area = world.FindAreaObj(capital);
        if (area == nullptr || area->Slots[0] == nullptr || IsIslandArea(*area)) continue;
        TInstRec& rec = area->Slots[0]->Rec;
        // Income is raised on top of the type's value, 15 becoming 25, whereas the next three
        // fields are overwritten whatever the type says.
        rec.Income2 += 10;
        rec.Capacity = 2;
        rec.InstClass = 1;
        rec.InstFlags = kInstFlagCapital;
    }
}

void CreateStartingUnits(TWorld& world, const TWorldData& data) {
    for (const TButaiRec& record : data.Units) AdoptUnit(world, record);
    for (TButai* unit : world.AllButai) {
        TArea* area = nullptr;
        if (unit->AreaName.View() != ExitAreaName()) {
            area = world.FindAreaObj(unit->AreaName.View());
            SetArea(*unit, area);
            // An aircraft assigned to a carrier keeps its own form at sea; other units that are
            // not of the sea category become troop transports there.
            const bool carried_aircraft =
                unit->Arms->Kind == kKindCarrierAircraft && unit->CarrierId != -1;
            if (area != nullptr && IsSeaArea(*area) && unit->Arms->Category != kCategorySea &&
                !carried_aircraft) {
                ConvertToTroopTransport(*unit, true);
            }
        }
        if (unit->SlotIndex != -1) {
            // Slot -1 means no base and skips this block. Another index outside the slots, or a
            // unit without an area, reaches SetBase with a null base instead of reading past the
            // array.
            TInst* base = area != nullptr && unit->SlotIndex >= 0 && unit->SlotIndex < kSlotCount
                              ? area->Slots[unit->SlotIndex]
                              : nullptr;
            SetBase(*unit, base);
        }
        if (unit->CampName.View() != NoCampName()) {
            SetCamp(*unit, world.FindCampObj(unit->CampName.View()));
        } else {
            SetCamp(*unit, world.CampAt(1));
        }
    }
}

}  // namespace

void SetUpNewWorld(TWorld& world, const TWorldData& data) {
    world.Clear();
    CreateCamps(world);
    CreateAreas(world);
    ShareCoastalPorts(world);
    BoostCapitals(world);
    CreateStartingUnits(world, data);
}

std::optional<TWorldLoadError> StartNewWorld(TWorld& world, TWorldFileSource& source) {
    std::unique_ptr<TWorldData> data = NewWorldData();
    if (auto error = LoadWorldData(source, *data)) return error;
    CommitWorldTables(*data);
    SetUpNewWorld(world, *data);
    return std::nullopt;
}
