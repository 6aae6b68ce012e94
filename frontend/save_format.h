#pragma once
// The save file: its header and the byte image of a saved game. All integers are
// 32-bit little-endian and the records are the game's own records, byte for byte:
//
//        0   136        header (TSaveHeader)
//      136   1280       GameStateRec
//     1416   48         SceneState
//     1464   16388      ScriptVars, #0 … #4096
//    17852   200 × 1592 the area table, all 200 records
//   336252   50 × 5632  the camp table, all 50 records
//   617852   500 × 636  the arms table, all 500 records
//   935852   I × 548    the record of every installation, in AllInst order
//     then   U × 720    the saved block of every unit, in AllButai order
//     then   13000      the IF result of every line record of the main script
//     then   13000 × 4  the IfLine of every line record
//     then   H × 213    the turn history, record t − 1 for turn t
//
// so a file is 1 000 852 + 548·I + 720·U + 213·H bytes long, with I and U the counts
// GameStateRec holds.
//
// ParseSaveImage checks only the structure (sizes, counts, header strings, the
// version); whether the contents fit a game folder is for the loader's checks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/game_state.h"
#include "script/scene_state.h"
#include "script/script_vars.h"
#include "world/records.h"
#include "world/short_string.h"

// The three version numbers of the format; a save loads only when its numbers are
// these ("030100").
constexpr int32_t kSaveVersion1 = 3;
constexpr int32_t kSaveVersion2 = 1;
constexpr int32_t kSaveVersion3 = 0;

// The scenario digest in the header's free bytes: a mark, then a 128-bit hash of the
// data and script files the saved game depends on (the rest of the field is zero). A
// save without the mark (written by another build) has no digest to compare.
constexpr std::array<uint8_t, 4> kDigestMark = {'T', 'v', 'D', '1'};
using TScenarioDigest = std::array<uint8_t, 32>;

struct TSaveHeader {
    TShortString<36> Description;
    TShortString<32> SavedAt;
    uint8_t Pad70[2];
    int32_t Version1;
    int32_t Version2;
    int32_t Version3;
    uint8_t DigestMark[4];
    uint8_t Digest[32];
    uint8_t Unused120[16];
};
static_assert(sizeof(TSaveHeader) == 136);
static_assert(offsetof(TSaveHeader, SavedAt) == 37);
static_assert(offsetof(TSaveHeader, Version1) == 72);
static_assert(offsetof(TSaveHeader, Version2) == 76);
static_assert(offsetof(TSaveHeader, Version3) == 80);
static_assert(offsetof(TSaveHeader, DigestMark) == 84);
static_assert(offsetof(TSaveHeader, Digest) == 88);

constexpr size_t kSaveHeaderOffset = 0;
constexpr size_t kSaveGameStateOffset = 136;
constexpr size_t kSaveSceneStateOffset = 1416;
constexpr size_t kSaveScriptVarsOffset = 1464;
constexpr size_t kSaveAreasOffset = 17852;
constexpr size_t kSaveCampsOffset = 336252;
constexpr size_t kSaveArmsOffset = 617852;
constexpr size_t kSaveInstsOffset = 935852;
constexpr size_t kSaveLineCount = 13000;
constexpr size_t kSaveInstSize = sizeof(TInstRec);
constexpr size_t kSaveUnitSize = sizeof(TButaiRec);
constexpr size_t kSaveHistoryRecordSize = 213;
// Every block but the installations, the units and the history.
constexpr size_t kSaveFixedSize = kSaveInstsOffset + kSaveLineCount * 5;
static_assert(kSaveFixedSize == 1000852);
static_assert(kSaveGameStateOffset + sizeof(TGameStateRec) == kSaveSceneStateOffset);
static_assert(kSaveSceneStateOffset + sizeof(TSceneState) == kSaveScriptVarsOffset);
static_assert(kSaveScriptVarsOffset + sizeof(TScriptVars) == kSaveAreasOffset);
static_assert(kSaveAreasOffset + kMaxAreas * sizeof(TAreaRec) == kSaveCampsOffset);
static_assert(kSaveCampsOffset + kMaxCamps * sizeof(TCampRec) == kSaveArmsOffset);
static_assert(kSaveArmsOffset + kMaxArms * sizeof(TArmsRec) == kSaveInstsOffset);

// More units than any game can hold: a count above it marks a damaged file.
constexpr int32_t kSaveUnitLimit = 20000;
// Installations: five per area.
constexpr int32_t kSaveInstLimit = kMaxAreas * kSlotCount;

// The file size the counts give.
size_t SaveFileSize(size_t insts, size_t units, size_t history_records);

// A saved game as it lies in the file.
struct TSaveImage {
    TSaveHeader Header{};
    TGameStateRec GameState{};
    TSceneState Scene{};
    TScriptVars Vars{};
    std::array<TAreaRec, kMaxAreas> Areas{};
    std::array<TCampRec, kMaxCamps> Camps{};
    std::array<TArmsRec, kMaxArms> Arms{};
    std::vector<TInstRec> Insts;
    std::vector<TButaiRec> Units;
    std::array<uint8_t, kSaveLineCount> CondResults{};
    std::array<int32_t, kSaveLineCount> IfLines{};
    std::vector<uint8_t> History;
};

// A zeroed image (it is too large for the stack).
std::unique_ptr<TSaveImage> NewSaveImage();

// The bytes of the file. GameState's unit and installation counts are taken as they
// stand: the writer sets them from Insts and Units first.
std::string SerializeSaveImage(const TSaveImage& image);

// Parses the bytes into `image`; the reason (English, for the player and the log)
// when they are no save file of this format.
std::optional<std::string> ParseSaveImage(std::string_view bytes, TSaveImage& image);

// Only the header (the first 136 bytes); nullopt when the file is shorter.
std::optional<TSaveHeader> ParseSaveHeader(std::string_view bytes);

// "030100" for this program; the three numbers "%0.2d" each.
std::string VersionString(const TSaveHeader& header);
std::string ProgramVersionString();
bool HasProgramVersion(const TSaveHeader& header);

// The header strings with their length bytes clamped to the field.
std::string HeaderDescription(const TSaveHeader& header);
std::string HeaderSavedAt(const TSaveHeader& header);
