/*
 * Copies a running game into a save image and writes that image to disk, with an optional JPEG
 * beside it. CaptureSaveImage gathers the program-wide records, the world's installations and
 * units, the script's line state and the turn history, and makes the slot's description and time
 * text for the header. SaveGame runs the capture and the serialization in memory before it touches
 * the disk, so a capture that fails leaves the files of the slot as they were. Both answer nullopt
 * on success and otherwise the reason.
 */
#include "frontend/save_game.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <span>
#include <unordered_map>

#include "frontend/save_digest.h"
#include "frontend/save_extras.h"
#include "media/log.h"
#include "media/memory_stream.h"
#include "media/picture_writer.h"
#include "media/sjis.h"
#include "platform/common/safe_file.h"
#include "script/load_slot.h"
#include "script/script_vars.h"
#include "script/xcript.h"
#include "world/objects.h"
#include "world/scenario_date.h"
#include "world/tables.h"

// The text is in the machine's local time zone. A four-digit year gives 19 characters, well inside
// the 32 that SavedAt holds.
std::string SaveTimeText(int64_t seconds_since_epoch) {
    const std::time_t t = static_cast<std::time_t>(seconds_since_epoch);
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string LocalSaveTime() {
    return SaveTimeText(std::time(nullptr));
}

// Joins camp name, difficulty, date and phase with commas. A player camp index without a record
// gives an empty name, but the comma stays.
std::string SaveDescription() {
    const TCampRec* camp = CampRecAt(ScriptVars[kVarPlayerCampIndex]);
    const std::string_view name = camp != nullptr ? camp->Name.View() : std::string_view();
    // The date the strategy screen showed, not the scripts' seven-day calendar: the
    // slot must not tell the player a date the game never showed.
    const TScenarioDate shown = ShownDate(ScriptVars[kVarTurn]);
    char date[64];
    std::snprintf(date, sizeof date, "%2d%s%2d%s%2d%s", shown.Year, SJ("年").c_str(), shown.Month,
                  SJ("月").c_str(), shown.Day, SJ("日").c_str());
    const int32_t point = ScriptVars[kVarEventPoint];
    // Event points other than 1 and 3 give 17 blanks as the phase, so the last field is never
    // empty.
    const std::string phase = point == 1   ? SJ("軍備")
                              : point == 3 ? SJ("作戦")
                                           : std::string(17, ' ');
    return std::string(SjisCut(name, 8)) + "," +
           (ScriptVars[kVarHardMode] == 1 ? SJ("難") : SJ("易")) + "," + date + "," + phase;
}

// Only World is required. Without Files the save gets no digest, without Script the line state
// comes from SavedLineState, and without History that block is empty. After an error the image is
// partly filled and must not be written.
std::optional<std::string> CaptureSaveImage(const TSavedGameParts& parts, TSaveImage& image,
                                            const TSaveClock& clock) {
    if (parts.World == nullptr) return "there is no game to save";
    TWorld& world = *parts.World;
    image.Header = TSaveHeader{};
    image.Header.Description.Set(SjisCut(SaveDescription(), 36));
    image.Header.SavedAt.Set(clock());
    image.Header.Version1 = kSaveVersion1;
    image.Header.Version2 = kSaveVersion2;
    image.Header.Version3 = kSaveVersion3;

    image.GameState = GameStateRec;
    // The counts must equal the records pushed below, because the block sizes follow from them: 40
    // installations and 300 units without history make 1000852 + 21920 + 216000 = 1238772 bytes.
    image.GameState.SavedUnitCount = static_cast<int32_t>(world.AllButai.size());
    image.GameState.SavedInstCount = static_cast<int32_t>(world.AllInst.size());
    image.GameState.NextButaiId = NextButaiId;
    // A load lowers the program counter by one and the restore ends with the first
    // command that completes; saved before that, the file gets the counter it was
    // loaded with, so that saving and loading again lands on the same line.
    if (LoadSlot != 0) image.GameState.ProgramCounter = LoadedProgramCounter;
    // Packed into the image's copy, so it has to come after the assignment from GameStateRec,
    // which would overwrite it.
    if (auto error = PackSaveExtras(CaptureSaveExtras(world), image.GameState)) return error;
    if (parts.Files != nullptr) {
        const TScenarioDigest digest = ScenarioDigest(*parts.Files, image.GameState);
        std::memcpy(image.Header.DigestMark, kDigestMark.data(), kDigestMark.size());
        std::memcpy(image.Header.Digest, digest.data(), digest.size());
    }

    image.Scene = SceneState;
    image.Vars = ScriptVars;
    image.Areas = AreaTable;
    image.Camps = CampTable;
    // Must follow the copy of CampTable for the same reason; the live table is not written to.
    PackCampPlanning(world, image.Camps);
    image.Arms = ArmsTable;
    image.Insts.clear();
    for (const TInst* inst : world.AllInst) image.Insts.push_back(inst->Rec);
    image.Units.clear();
    // For each unit, its index in an installation's list (first) and its slot on a carrier
    // (second), gathered in one pass instead of searching the lists per unit.
    std::unordered_map<const TButai*, std::pair<int32_t, int32_t>> places;
    for (const TInst* inst : world.AllInst)
        for (size_t i = 0; i < inst->Units.size(); ++i)
            places[inst->Units[i]].first = static_cast<int32_t>(i);
    // Empty slots are skipped but still counted: with slots A, empty, B, unit B gets place 2.
    for (const TButai* unit : world.AllButai)
        for (size_t p = 0; p < unit->Carried.size(); ++p)
            if (unit->Carried[p] != nullptr)
                places[unit->Carried[p]].second = static_cast<int32_t>(p);
    for (const TButai* unit : world.AllButai) {
        TButaiRec saved = unit->Saved();
        auto found = places.find(unit);
        saved.BaseListPlace = -1;
        saved.CarriedPlace = -1;
        if (found != places.end()) {
            // A map entry starts as (0, 0), so a unit found only in a carrier's slot 2 holds (0,
            // 2). Testing Base and Carrier keeps that unused 0 from being saved as a real place;
            // the unit gets -1 and 2.
            if (unit->Base != nullptr) saved.BaseListPlace = found->second.first;
            if (unit->Carrier != nullptr) saved.CarriedPlace = found->second.second;
        }
        image.Units.push_back(saved);
    }
    if (parts.Script != nullptr) {
        parts.Script->CopyLineState(image.CondResults.data(), image.IfLines.data());
    } else {
        std::copy(std::begin(SavedLineState.CondResult), std::end(SavedLineState.CondResult),
                  image.CondResults.begin());
        std::copy(std::begin(SavedLineState.IfLine), std::end(SavedLineState.IfLine),
                  image.IfLines.begin());
    }
    image.History.clear();
    if (parts.History != nullptr) {
        const std::vector<uint8_t>& history = parts.History->Bytes();
        // Rounds down to whole turn records: 500 bytes keep 2 × 213 = 426, and the incomplete tail
        // of 74 is dropped.
        const size_t whole = history.size() / kSaveHistoryRecordSize * kSaveHistoryRecordSize;
        image.History.assign(history.begin(), history.begin() + static_cast<std::ptrdiff_t>(whole));
    }
    return std::nullopt;
}

std::optional<std::string> SaveGame(const TSavedGameParts& parts, const std::string& path,
                                    const TABitmap* thumbnail, const TSaveClock& clock) {
    auto image = NewSaveImage();
    if (auto error = CaptureSaveImage(parts, *image, clock)) return error;
    const std::string bytes = SerializeSaveImage(*image);
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has no parent folder to create. An existing folder is no error, which is
    // why ec is tested and not the return value.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) return path + ": cannot create its folder (" + ec.message() + ")";
    // A save is never listed with another game's picture: the picture goes first, and
    // whichever write fails, the slot is left without one rather than with the old
    // save's (or, when the save itself fails, the new game's beside the old save).
    const std::string picture = std::filesystem::path(path).replace_extension(".jpg").string();
    // A picture that cannot be written is logged and does not stop the save.
    if (thumbnail != nullptr) {
        std::string error;
        if (!SaveJpeg(*thumbnail, picture, 90, &error)) {
            LogError("save picture: " + error);
            std::filesystem::remove(picture, ec);
        }
    }
    std::string error;
    if (!WriteFileSafely(path,
                         std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                         &error)) {
        LogError("save: " + error);
        if (thumbnail != nullptr) std::filesystem::remove(picture, ec);
        return error;
    }
    return std::nullopt;
}
