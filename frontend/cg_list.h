#pragma once
// The gallery's content list, "CGLIST.csv" (a text file of the Text archive or the
// loose folder "text\"), read once at start-up, and the marks the story scripts set
// while the game is played: a picture was shown, a scene was reached.
//
// The file holds two sections, each a marker line and rows up to a line holding
// "#END" (markers compared without regard to Latin letter case):
//   #CGLIST   picture sets: 18 picture numbers ("-1" = none), then the display name
//   #EVELIST  scenes: key, script file, message list file, start label, display name
// Fields are split at commas and cut to 32 bytes. Reading never trusts the file: a
// row short of fields, rows beyond the list's capacity and a missing marker or
// "#END" are reported as "Err:" lines, and only whole rows are taken.
//
// The seen marks live in the settings file (CGSeen, EventSeen): picture field e of
// set r is CGSeen[r × 10 + e] (so a set with more than ten pictures shares marks with
// the next one, and marks past the table's end are never written); a scene's mark
// is a random number from 1 to 65535.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "media/string_list.h"

constexpr int kMaxCGSets = 40;
constexpr int kMaxScenes = 100;
constexpr int kCGPictureFields = 18;
constexpr int kCGFieldCount = kCGPictureFields + 1;
constexpr int kSceneFieldCount = 5;
constexpr int kCGFieldMaxBytes = 32;
constexpr int kCGMarksPerSet = 10;
constexpr const char* kCGNoPicture = "-1";

struct TCGRecord {
    std::array<std::string, kCGPictureFields> Pictures;  // picture numbers, "-1" = none
    std::string Name;                                    // display name (Shift-JIS)
};

struct TEventRecord {
    std::string Key;     // GALLERYEND's argument; base of the thumbnail and screenshot names
    std::string Script;  // scene script file
    std::string List;    // message line list file
    std::string Label;   // start label
    std::string Name;    // display name (Shift-JIS)
};

struct TCGListData {
    std::array<TCGRecord, kMaxCGSets> CGList;
    int CGCount = 0;
    // Picture fields, over the loaded sets, that name a picture: the denominator of
    // the picture completion figure.
    int CGPictureCount = 0;
    std::array<TEventRecord, kMaxScenes> EventList;
    int EventCount = 0;
};

// The program-wide list, empty until LoadCGList.
extern TCGListData GalleryList;

// Parses the lines of "CGLIST.csv" into `list` (emptied first). Answers the faults
// found (without the "Err:" prefix), empty for a sound file.
std::vector<std::string> ParseCGList(const TStringList& lines, TCGListData& list);

// Reads "CGLIST.csv" into GalleryList; every fault is logged as an "Err:" line. A
// missing file leaves the gallery empty (noted in the developer log only).
void LoadCGList();

// The integer a picture field names; false for "-1" and for a field that is not an
// integer (such a field matches no picture).
bool CGPictureNumber(std::string_view field, int32_t& number);

// Marks in `cg_seen` every picture field of the loaded sets that names picture
// `picture`; answers whether one matched.
bool MarkPictureSeenIn(const TCGListData& list, int32_t picture, std::span<int32_t> cg_seen);
// Marks in `event_seen` every loaded scene whose key is `key`, each with its own
// random number from 1 to 65535; answers whether one matched.
bool MarkSceneSeenIn(const TCGListData& list, std::string_view key, std::span<int32_t> event_seen);

// The same on GalleryList and the program-wide settings, which are then saved when
// an entry matched. Every scene mode calls them for its background commands and
// GALLERYEND.
void MarkPictureSeen(int32_t picture);
void MarkSceneSeen(std::string_view key);

// The completion figures: seen / total × 100, written "%2.2f" (or "100" when all are
// seen) and followed by "%". Nothing to see counts as nothing seen: "0.00%".
std::string CompletionText(int seen, int total);
// Picture sets: the non-zero marks among the first ten of each loaded set.
int SeenPictureCount(const TCGListData& list, std::span<const int32_t> cg_seen);
// Scenes: the loaded scenes with a non-zero mark.
int SeenSceneCount(const TCGListData& list, std::span<const int32_t> event_seen);
