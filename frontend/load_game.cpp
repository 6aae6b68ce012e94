/*
 * Turns a save file into the running world in two phases. StageSave parses the bytes into a
 * private image, reads the game's data files into private tables and checks the one against the
 * other, stopping at the first complaint. CommitStagedSave then writes the globals and the world,
 * and has no way to refuse, so whatever it relies on must be checked in the first phase. LoadGame
 * runs both phases; CheckSaveFile runs the first and throws the result away.
 */
#include "frontend/load_game.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "frontend/save_digest.h"
#include "frontend/save_extras.h"
#include "media/memory_stream.h"
#include "media/resource_error.h"
#include "platform/common/safe_file.h"
#include "script/load_slot.h"
#include "script/script_file_name.h"
#include "script/script_vars.h"
#include "world/objects.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"
#include "world/world_loader.h"
#include "world/world_restore.h"

namespace {

// The cursor limit is exclusive (0..8191), the turn and request limits are inclusive. The refusal
// texts spell the ranges out as figures, so a changed limit needs its text changed too.
constexpr int32_t kListCursorLimit = 8192;
constexpr int32_t kTurnLimit = 9999;
constexpr int32_t kRequestCodeLimit = 21;

// Empties the staging tables, made the first time. Tables handed in again are
// emptied in place: they are over a megabyte, and a fresh copy costs its pages again.
void RenewWorldData(std::unique_ptr<TWorldData>& data) {
    if (!data) {
        data = NewWorldData();
        return;
    }
    // Only the object is ended and built anew; its memory and the pointer to it stay. After this
    // the tables are in their initial state, with nothing left from an earlier staging.
    std::destroy_at(data.get());
    std::construct_at(data.get());
}

std::string N(int64_t n) {
    return std::to_string(n);
}

template <int Capacity>
bool Damaged(const TShortString<Capacity>& s) {
    // The length is stored beside the text and comes from the save, so a value above the capacity
    // cannot belong to a string this field holds.
    return s.Length > Capacity;
}

// Names of a staged table, first index of each.
template <typename TRec, size_t Size, typename TName>
std::unordered_map<std::string, int> NameIndex(const std::array<TRec, Size>& table, int count,
                                               TName name) {
    std::unordered_map<std::string, int> index;
    // emplace leaves a name already present alone, so with A, B, A the name A keeps index 0. The
    // key is its own std::string, made while the record copy that `name` answers is still alive.
    for (int i = 0; i < count; ++i) index.emplace(std::string(name(table[i]).View()), i);
    return index;
}

// Lookups from name to table index for one check run; an unknown name gives -1.
struct TStagedNames {
    std::unordered_map<std::string, int> Areas, Camps, Arms, InstTypes;
    int Find(const std::unordered_map<std::string, int>& names, std::string_view name) const {
        auto found = names.find(std::string(name));
        return found == names.end() ? -1 : found->second;
    }
};

std::optional<std::string> CheckHeaderAndState(const TSaveImage& image, const TWorldData& data,
                                               TWorldFileSource& source) {
    const TGameStateRec& state = image.GameState;
    // A counter equal to the line count is accepted, because the commit steps it back by one and
    // so lands on the last line.
    if (state.ProgramCounter < 0 || state.ProgramCounter > static_cast<int32_t>(kSaveLineCount))
        return "the script position " + N(state.ProgramCounter) + " is outside the script";
    // The last slot, kAddedListSlot, is included. Empty slots are passed over once their length
    // has been tested.
    for (int i = 0; i <= kAddedListSlot; ++i) {
        const TShortString16& name = state.AddedScripts[i];
        if (name.Length > kAddedScriptNameBytes) return "an appended script name is damaged";
        if (name.Empty()) continue;
        // The name comes from the save, so it must pass this test before it is used to open
        // anything.
        if (!IsAllowedScriptFileName(name.View()))
            return "the appended script name \"" + std::string(name.View()) + "\" is not allowed";
        std::optional<std::string> bytes;
        try {
            // Reading the script shows that it exists; the bytes are dropped. A resource error is
            // treated like an empty answer, as a missing script.
            bytes = source.ReadBytes(name.View());
        } catch (const TResourceError&) {
        }
        if (!bytes)
            return "the appended script " + std::string(name.View()) + " is missing from the game";
    }
    if (state.ListCursor < 0 || state.ListCursor >= kListCursorLimit)
        return "the message line position " + N(state.ListCursor) + " is outside 0..8191";
    // Starting from -1 lets a save without units pass with a next id of 0. With 41 as the largest
    // id the next must be at least 42, or a new unit would share its id with an old one.
    int64_t largest_id = -1;
    for (const TButaiRec& unit : image.Units) largest_id = std::max<int64_t>(largest_id, unit.Id);
    if (state.NextButaiId < 0 || state.NextButaiId <= largest_id)
        return "the next unit id " + N(state.NextButaiId) + " is not above the largest id " +
               N(largest_id);
    (void)data;
    return std::nullopt;
}

std::optional<std::string> CheckVars(const TSaveImage& image, const TWorldData& data,
                                     const TStagedNames& names) {
    const TScriptVars& v = image.Vars;
    const int areas = data.Tables.AreaCount;
    const int camps = data.Tables.CampCount;
    // CampCount comes from the game's data, so a save naming a camp beyond that table is refused.
    if (v[kVarPlayerCampIndex] < 0 || v[kVarPlayerCampIndex] >= camps)
        return "the player camp " + N(v[kVarPlayerCampIndex]) + " is not a camp of the game";
    const int32_t point = v[kVarEventPoint];
    if (point != 1 && point != 3)
        return "the game was saved at event point " + N(point) +
               ", where play cannot go on (only the Prepare and Command phases can be resumed)";
    if (v[kVarTurn] < 0 || v[kVarTurn] > kTurnLimit)
        return "the turn " + N(v[kVarTurn]) + " is outside 0..9999";
    if (v[kVarHardMode] != 0 && v[kVarHardMode] != 1)
        return "the difficulty " + N(v[kVarHardMode]) + " is neither 0 nor 1";
    for (int a = 0; a < areas; ++a) {
        const TAreaRec& area = image.Areas[a];
        const int owner = names.Find(names.Camps, area.OwnerName.View());
        // The owner is stored three times: as a name, as an index and in the script variables. If
        // the name belongs to camp 2, both numbers must be 2 as well, or the script and the world
        // would disagree about who holds the area.
        if (owner < 0 || area.OwnerIndex != owner || v[kVarAreaOwner + a] != owner)
            return "the owner of area " + N(a) + " (" + area.Name.Str() + ") does not agree";
    }
    return std::nullopt;
}

std::optional<std::string> CheckAreas(const TSaveImage& image, const TWorldData& data) {
    const int areas = data.Tables.AreaCount;
    for (int a = 0; a < areas; ++a) {
        const TAreaRec& r = image.Areas[a];
        // Every refusal for this area starts with its number and name, so the message leads to the
        // damaged record.
        const std::string which = "area " + N(a) + " (" + r.Name.Str() + "): ";
        if (Damaged(r.Name) || Damaged(r.OwnerName)) return which + "a name is damaged";
        for (const TString32& s : r.SlotSpec)
            if (Damaged(s)) return which + "a slot name is damaged";
        for (const TString32& s : r.NeighbourNames)
            if (Damaged(s)) return which + "a neighbour name is damaged";
        for (const TString32& s : r.LandConnect)
            if (Damaged(s)) return which + "a land connection is damaged";
        if (r.NeighbourCount < 0 || r.NeighbourCount > kNeighbourCount)
            return which + "neighbour count " + N(r.NeighbourCount) + " is outside 0..13";
        if (r.IslandLinkCount < 0 || r.IslandLinkCount > kNeighbourCount)
            return which + "island link count " + N(r.IslandLinkCount) + " is outside 0..13";
        // An index rather than a count, so its range is one lower than the two above: -1..12
        // instead of 0..13.
        if (r.SeaNeighbourLast < -1 || r.SeaNeighbourLast >= kNeighbourCount)
            return which + "last sea neighbour " + N(r.SeaNeighbourLast) + " is outside -1..12";
        for (int32_t index : r.NeighbourIndex)
            if (index >= areas) return which + "neighbour index " + N(index) + " is unknown";
        if (r.Weather < 0 || r.Weather >= kWeatherCount)
            return which + "weather " + N(r.Weather) + " is outside 0..4";
        if (r.Climate < -1 || r.Climate >= kClimateCount)
            return which + "climate " + N(r.Climate) + " is outside -1..20";
    }
    return std::nullopt;
}

std::optional<std::string> CheckCamps(const TSaveImage& image, const TWorldData& data) {
    const int camps = data.Tables.CampCount;
    for (int c = 0; c < camps; ++c) {
        const TCampRec& r = image.Camps[c];
        const std::string which = "camp " + N(c) + " (" + r.Name.Str() + "): ";
        // Camps are referred to by their place in the table, as the owner check does, so a record
        // carrying another index would point to the wrong camp.
        if (r.Index != c) return which + "its index " + N(r.Index) + " is not its place";
        if (Damaged(r.Name) || Damaged(r.CapitalName)) return which + "a name is damaged";
        for (const TString32& s : r.ProductNames)
            if (Damaged(s)) return which + "a product name is damaged";
        // Only the columns of camps in use are tested; what stands behind them in the record does
        // not matter. Both 0 and 100 are allowed.
        for (int o = 0; o < camps; ++o)
            if (r.Relations[o] < 0 || r.Relations[o] > 100)
                return which + "relation " + N(r.Relations[o]) + " is outside 0..100";
        for (const TCampRequest& request : r.Requests)
            if (request.Code < -1 || request.Code > kRequestCodeLimit)
                return which + "production request " + N(request.Code) + " is unknown";
    }
    return std::nullopt;
}

std::optional<std::string> CheckArms(const TSaveImage& image, const TWorldData& data) {
    const int arms = data.Tables.ArmsCount;
    const int areas = data.Tables.AreaCount;
    for (int i = 0; i < arms; ++i) {
        const TArmsRec& r = image.Arms[i];
        const std::string which = "arms " + N(i) + " (" + r.Name.Str() + "): ";
        // The same rule as for camps: the record's index has to be its place, because arms are
        // looked up by position.
        if (r.Index != i) return which + "its index " + N(r.Index) + " is not its place";
        if (Damaged(r.Name) || Damaged(r.ShortName) || Damaged(r.DeveloperName) ||
            Damaged(r.PicName) || Damaged(r.Predecessor))
            return which + "a name is damaged";
        for (const TString32& s : r.Upgrades)
            if (Damaged(s)) return which + "an upgrade name is damaged";
        if (r.Category < 0 || r.Category >= kCategoryCount)
            return which + "category " + N(r.Category) + " is outside 0..4";
        if (r.Kind < 0 || r.Kind >= kKindCount) return which + "kind " + N(r.Kind) + " is unknown";
        if (r.CarryKind < 0 || r.CarryKind >= kKindCount)
            return which + "carried kind " + N(r.CarryKind) + " is unknown";
        if (r.DevState < 0 || r.DevState > 2)
            return which + "development state " + N(r.DevState) + " is outside 0..2";
        // Area and slot count only in development state 2; in the other states they may hold
        // anything.
        if (r.DevState == 2 &&
            (r.DevArea < 0 || r.DevArea >= areas || r.DevSlot < 0 || r.DevSlot >= kSlotCount))
            return which + "it is developed at an unknown place";
        // The capacity may not exceed the number of places a unit has for carried ones.
        if (r.CarryCapacity < 0 || r.CarryCapacity > kCarriedCount)
            return which + "carry capacity " + N(r.CarryCapacity) + " is outside 0..4";
        if (r.MaxStrength < 0) return which + "negative full strength";
    }
    return std::nullopt;
}

std::optional<std::string> CheckInsts(const TSaveImage& image, const TWorldData& data,
                                      const TStagedNames& names) {
    // The installations a world built from these data files has, in their order.
    std::vector<std::pair<int, int>> places;
    // Goes through the data files' areas and slots in order and notes each slot whose type is
    // known. Known types in slots 1 and 3 of area 0 and in slot 0 of area 1 give (0,1), (0,3),
    // (1,0).
    for (int a = 0; a < data.Tables.AreaCount; ++a)
        for (int s = 0; s < kSlotCount; ++s) {
            const TSlotEntry entry = SplitSlotEntry(data.Tables.Areas[a].SlotSpec[s].View());
            if (names.Find(names.InstTypes, entry.Type) >= 0) places.emplace_back(a, s);
        }
    // The counts must agree first, since the loop below uses one index for both lists, and so does
    // the commit when it copies the records onto the world's installations.
    if (places.size() != image.Insts.size())
        return "the save holds " + N(static_cast<int64_t>(image.Insts.size())) +
               " installations, the game's data " + N(static_cast<int64_t>(places.size()));
    for (size_t i = 0; i < places.size(); ++i) {
        const TInstRec& r = image.Insts[i];
        const std::string which =
            "installation " + N(static_cast<int64_t>(i)) + " (" + r.InstName.Str() + "): ";
        if (r.AreaIndex != places[i].first || r.SlotIndex != places[i].second)
            return which + "it stands in another place than the game's data put it";
        if (Damaged(r.TypeName) || Damaged(r.InstName) || Damaged(r.OwnerName) ||
            Damaged(r.UpgradeFrom) || Damaged(r.InstText) || Damaged(r.Description))
            return which + "a name is damaged";
        for (const TString32& s : r.UpgradeTo)
            if (Damaged(s)) return which + "an upgrade name is damaged";
        if (names.Find(names.InstTypes, r.TypeName.View()) < 0)
            return which + "its type " + r.TypeName.Str() + " is unknown";
        // The target is looked at only while building time is left.
        if (r.BuildLeft > 0 && (r.BuildTarget < 0 || r.BuildTarget >= data.Tables.InstTypeCount))
            return which + "it is being built into an unknown type " + N(r.BuildTarget);
        if (r.HP < 0) return which + "negative structure points";
        // A development is stored as kActivityDeveloping plus the arms index, so with 50 arms the
        // valid values end at kActivityDeveloping + 49.
        const bool developing = r.Activity >= kActivityDeveloping &&
                                r.Activity < kActivityDeveloping + data.Tables.ArmsCount;
        if (r.Activity != 0 && r.Activity != kActivityProducing && !developing)
            return which + "unknown activity " + N(r.Activity);
    }
    return std::nullopt;
}

std::optional<std::string> CheckLinesAndHistory(const TSaveImage& image, const TWorldData& data) {
    for (size_t i = 0; i < kSaveLineCount; ++i) {
        // The results are bytes holding 0 or 1.
        if (image.CondResults[i] > 1)
            return "the IF result of script line " + N(static_cast<int64_t>(i)) + " is damaged";
        // A link is either -1 or the number of a script line, the line count itself excluded.
        if (image.IfLines[i] < -1 || image.IfLines[i] >= static_cast<int32_t>(kSaveLineCount))
            return "the IF link of script line " + N(static_cast<int64_t>(i)) + " is damaged";
    }
    const size_t records = image.History.size() / kSaveHistoryRecordSize;
    // At turn 5 at most five records may exist. The max keeps a negative turn from becoming a huge
    // number in the unsigned comparison.
    if (records > static_cast<size_t>(std::max(0, image.Vars[kVarTurn])))
        return "the turn history holds more turns than were played";
    for (size_t t = 0; t < records; ++t) {
        const uint8_t* owners = image.History.data() + t * kSaveHistoryRecordSize + 13;
        // All kMaxAreas bytes are tested, including those beyond the areas in use, so these must
        // name a valid camp too. They are unsigned and need no lower limit.
        for (int a = 0; a < kMaxAreas; ++a)
            if (owners[a] >= data.Tables.CampCount)
                return "the turn history of turn " + N(static_cast<int64_t>(t + 1)) +
                       " names an unknown camp";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckSaveImage(const TSaveImage& image, const TWorldData& data,
                                          TWorldFileSource& source) {
    const TWorldTables& t = data.Tables;
    TStagedNames names;
    names.Areas = NameIndex(image.Areas, t.AreaCount, [](const TAreaRec& r) { return r.Name; });
    names.Camps = NameIndex(image.Camps, t.CampCount, [](const TCampRec& r) { return r.Name; });
    names.Arms = NameIndex(image.Arms, t.ArmsCount, [](const TArmsRec& r) { return r.Name; });
    // The type names come from the game's data, the other three indexes from the save itself.
    names.InstTypes =
        NameIndex(t.InstTypes, t.InstTypeCount, [](const TInstRec& r) { return r.TypeName; });
    // The order matters: areas and camps come before the variables, so the owner names compared
    // there are already known to be whole, and the variables come before the history, which is
    // measured against the turn.
    if (auto e = CheckHeaderAndState(image, data, source)) return e;
    if (auto e = CheckAreas(image, data)) return e;
    if (auto e = CheckCamps(image, data)) return e;
    if (auto e = CheckVars(image, data, names)) return e;
    if (auto e = CheckArms(image, data)) return e;
    if (auto e = CheckInsts(image, data, names)) return e;
    TUnitCheckTables tables;
    // The unit check reaches the tables through these functions. They refer to the locals and the
    // image here, so they are valid only during this call. An arms index out of range gives nil.
    tables.ArmsAt = [&](int index) -> const TArmsRec* {
        return index >= 0 && index < t.ArmsCount ? &image.Arms[index] : nullptr;
    };
    tables.AreaKnown = [&](std::string_view name) { return names.Find(names.Areas, name) >= 0; };
    tables.CampKnown = [&](std::string_view name) { return names.Find(names.Camps, name) >= 0; };
    tables.AreaCount = t.AreaCount;
    if (auto e = CheckSavedUnits(image.Units, tables)) return e;
    if (auto e = CheckLinesAndHistory(image, data)) return e;
    // Unpacked here just to find an error while refusing is still possible; the commit unpacks the
    // extras again to apply them.
    const TUnpackedExtras extras = UnpackSaveExtras(image.GameState, t.AreaCount, t.CampCount);
    if (extras.Error) return extras.Error;
    return CheckCampPlanning(image.Camps, t.CampCount, t.ArmsCount);
}

TLoadResult StageSave(std::string_view bytes, TWorldFileSource& source,
                      bool accept_changed_scenario, TStagedSave& staged) {
    // The image needs no emptying: a parse that succeeds writes every part of it.
    if (!staged.Image) staged.Image = NewSaveImage();
    // A save that carries no digest mark has nothing to compare and counts as matching.
    staged.DigestMatches = true;
    // Parsing comes first, so a file that is no usable save is refused before the data files are
    // read.
    if (auto error = ParseSaveImage(bytes, *staged.Image)) return {TLoadStatus::Refused, *error};
    RenewWorldData(staged.Data);
    // The data files are hashed for the scenario digest as they are read.
    TDigestingSource digesting(source);
    // The tables are read anew from the data files, so the save is checked against the game as it
    // is now and not against the world being played.
    if (auto error = LoadWorldData(digesting, *staged.Data))
        return {TLoadStatus::Refused, "the game's data cannot be read: " + error->Text()};
    // The plain source is passed, not the digesting one: scripts read here to see whether they
    // exist must not enter the digest.
    if (auto error = CheckSaveImage(*staged.Image, *staged.Data, source))
        return {TLoadStatus::Refused, *error};
    const TSaveHeader& header = staged.Image->Header;
    if (std::memcmp(header.DigestMark, kDigestMark.data(), kDigestMark.size()) == 0) {
        const TScenarioDigest digest = digesting.Finish(staged.Image->GameState);
        staged.DigestMatches = std::memcmp(header.Digest, digest.data(), digest.size()) == 0;
    }
    // By now the image has passed all checks, so this is a question to the caller rather than a
    // refusal. Staging again with accept_changed_scenario answers Loaded, and DigestMatches still
    // tells that the data differ.
    if (!staged.DigestMatches && !accept_changed_scenario) {
        return {TLoadStatus::ScenarioChanged,
                "the game's data or scripts have changed since this game was saved"};
    }
    return {TLoadStatus::Loaded, ""};
}

// Must be given a staged save for which StageSave answered Loaded; nothing is checked again. The
// order of the steps counts, as later ones build on the tables and objects set by earlier ones.
void CommitStagedSave(TStagedSave& staged, TWorld& world, TMemoryStream* history) {
    TSaveImage& image = *staged.Image;
    CommitWorldTables(*staged.Data);
    SetUpNewWorld(world, *staged.Data);
    // The new world is set up from the data files, and units it starts with would otherwise stand
    // beside the saved ones.
    RemoveAllUnits(world);
    // The saved tables go in after the set-up, so that they replace the starting values and not
    // the other way round.
    AreaTable = image.Areas;
    CampTable = image.Camps;
    ArmsTable = image.Arms;
    NoteWorldNamesChanged();
    // Derived from the arms table just replaced, so it is searched for again: the first arms of
    // the transport ship kind, or -1 when there is none.
    TransportArmsIndex = -1;
    for (int i = 0; i < ArmsCount; ++i) {
        if (ArmsTable[i].Kind == kKindTransportShip) {
            TransportArmsIndex = i;
            break;
        }
    }
    // Matching by position is right because CheckInsts has compared the number, the order and the
    // places with the same data files.
    for (size_t i = 0; i < world.AllInst.size(); ++i) world.AllInst[i]->Rec = image.Insts[i];
    // Follows the copying, as the records just written are what the links have to agree with; the
    // units are restored into the relinked world.
    RelinkWorld(world);
    RestoreUnits(world, image.Units);
    // Set after the units are restored, so the saved counter stands whatever restoring them did to
    // it.
    NextButaiId = image.GameState.NextButaiId;
    // Every area's grade, capacities and unit counts follow from what stands in it.
    for (int i = 0; i < AreaCount; ++i)
        if (TArea* area = world.AreaAt(i)) RecountArea(*area);

    GameStateRec = image.GameState;
    // The saved position is kept as it was, while the running counter goes back one line: 120
    // becomes 119, and 0 stays 0.
    LoadedProgramCounter = image.GameState.ProgramCounter;
    GameStateRec.ProgramCounter = std::max(0, GameStateRec.ProgramCounter - 1);
    SceneState = image.Scene;
    ScriptVars = image.Vars;
    std::copy(image.CondResults.begin(), image.CondResults.end(), SavedLineState.CondResult);
    std::copy(image.IfLines.begin(), image.IfLines.end(), SavedLineState.IfLine);
    // A caller without a history stream passes nil, and the saved turn history is then dropped.
    if (history != nullptr) history->Assign(image.History.data(), image.History.size());
    const TUnpackedExtras extras = UnpackSaveExtras(image.GameState, AreaCount, CampCount);
    // When the save has no extras the defaults are applied, so that nothing from the game played
    // before stays behind.
    ApplySaveExtras(extras.Extras ? *extras.Extras : TSaveExtras{}, world);
    UnpackCampPlanning(image.Camps, world);
}

std::optional<std::string> ReadSaveFile(const std::string& path, std::string& bytes) {
    TFileRead read = ReadFileSafely(path, TFileKind::Save);
    // On failure `bytes` is left as it was and the answer is the reader's message.
    if (!read.Ok()) return read.error;
    bytes.assign(read.bytes.begin(), read.bytes.end());
    return std::nullopt;
}

namespace {

std::string_view View(const TFileRead& read) {
    // Nothing is copied, so the read result must live as long as the view; the callers below keep
    // it in a local for the whole call.
    return {reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()};
}

}  // namespace

TLoadResult LoadGame(const std::string& path, TWorld& world, TMemoryStream* history,
                     TWorldFileSource& source, bool accept_changed_scenario) {
    const TFileRead read = ReadFileSafely(path, TFileKind::Save);
    if (!read.Ok()) return {TLoadStatus::Refused, read.error};
    TStagedSave staged;
    TLoadResult result = StageSave(View(read), source, accept_changed_scenario, staged);
    // Any other status leaves the world and the history untouched. A changed scenario is not
    // committed either; the caller has to call again and accept it.
    if (result.Status == TLoadStatus::Loaded) CommitStagedSave(staged, world, history);
    return result;
}

TLoadResult CheckSaveFile(const std::string& path, TWorldFileSource& source,
                          bool accept_changed_scenario) {
    const TFileRead read = ReadFileSafely(path, TFileKind::Save);
    if (!read.Ok()) return {TLoadStatus::Refused, read.error};
    // The staging is local and ends with the call. A caller checking many saves can keep one
    // TStagedSave and use StageSave directly, which reuses the image and the tables.
    TStagedSave staged;
    // Goes through the same staging as LoadGame, so for the same file, data and flag both give the
    // same status.
    return StageSave(View(read), source, accept_changed_scenario, staged);
}
