#pragma once
// The player's settings and the progress that outlives a game, kept in the settings
// file "Save/config.sav" of the game folder: 32 setting integers, the gallery's
// seen marks, the message font's name and the script labels already read.
//
// File layout (little-endian, no header):
//   0     128 bytes  Config, 32 × int32
//   128  1600 bytes  CGSeen, 400 × int32
//   1728  400 bytes  EventSeen, 100 × int32
//   2128   33 bytes  MessageFontName: a length byte and up to 32 bytes
//   2161  the rest   ReadLabels as text, each line ended by CR LF
//
// Reading never trusts the file: every part is taken only as far as the file holds
// it, a length byte over 32 is not followed, and a value outside its range is
// replaced by its default (0); either fault is reported as one "Err:" line. A short
// file leaves the parts it does not hold as they were. Writing goes to a temporary
// file in the same folder that is then renamed over the old one, so a failed write
// leaves the old file whole.
//
// The player's settings and gallery marks are never lost to a fault: a file that is
// there but cannot be read (no permission, an I/O error, not a regular file, too
// large) is never replaced in that run, and a damaged one that was read and repaired
// is kept beside the new one as "config.sav.bad".

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "media/string_list.h"

constexpr int kConfigCount = 32;
constexpr int kCGSeenCount = 400;
constexpr int kEventSeenCount = 100;
constexpr int kFontNameMaxBytes = 32;
constexpr int kSystemFlagCount = 12;

// Indexes of Config.
constexpr int kVoiceVolume = 0;       // 0 … 32767, 0 = voices off
constexpr int kMusicVolume = 1;       // 0 … 32767, 0 = music off
constexpr int kEffectVolume = 2;      // 0 … 32767, 0 = effects off
constexpr int kTextSpeed = 4;         // 0 … 10
constexpr int kVoiceWait = 5;         // 0/1: automatic advance waits for the voice
constexpr int kEffectsOn = 6;         // 0/1: screen animations play (0 ends them at once)
constexpr int kSkipRead = 7;          // 0/1: text already read may be skipped
constexpr int kFullScreen = 8;        // 0/1: full screen at 1024 × 600
constexpr int kSystemFlagFirst = 20;  // 20 … 31: the scripts' system flags

constexpr int32_t kMaxVolumeSetting = 32767;
constexpr int32_t kMaxTextSpeed = 10;

// The fixed part of the file, byte for byte.
#pragma pack(push, 1)
struct TConfigFileHead {
    int32_t Config[kConfigCount];
    int32_t CGSeen[kCGSeenCount];
    int32_t EventSeen[kEventSeenCount];
    uint8_t MessageFontName[1 + kFontNameMaxBytes];  // length byte, then the name
};
#pragma pack(pop)
static_assert(offsetof(TConfigFileHead, Config) == 0);
static_assert(offsetof(TConfigFileHead, CGSeen) == 128);
static_assert(offsetof(TConfigFileHead, EventSeen) == 1728);
static_assert(offsetof(TConfigFileHead, MessageFontName) == 2128);
static_assert(sizeof(TConfigFileHead) == 2161);
constexpr size_t kConfigFileHeadSize = sizeof(TConfigFileHead);

// The parts of the settings file, wherever they live: the program-wide ones
// (ProgramSettings), or a test's own.
struct TSettingsParts {
    std::array<int32_t, kConfigCount>& Config;
    std::array<int32_t, kCGSeenCount>& CGSeen;
    std::array<int32_t, kEventSeenCount>& EventSeen;
    std::string& MessageFontName;  // Shift-JIS
    TStringList& ReadLabels;
};

// --- the program-wide settings (ReadLabels lives with the script interpreter) ---
extern std::array<int32_t, kConfigCount> Config;
extern std::array<int32_t, kCGSeenCount> CGSeen;
extern std::array<int32_t, kEventSeenCount> EventSeen;
extern std::string MessageFontName;
TSettingsParts ProgramSettings();

// --- the file's bytes ---
// The file image of `parts`. A font name longer than 32 bytes is cut there, at a
// character boundary.
std::vector<uint8_t> EncodeSettings(const TSettingsParts& parts);
// Reads a file image into `parts` (see the top of this file). Answers the faults
// found, empty for a sound file.
std::vector<std::string> DecodeSettings(std::span<const uint8_t> bytes,
                                        const TSettingsParts& parts);
// What a missing file gives: Config, CGSeen and EventSeen all 0, the default font.
// ReadLabels is left as it is.
void SetDefaultSettings(const TSettingsParts& parts);

// The settings the game ships with for a new player: the missing file's defaults
// with music, effects and voice at about 70 %, animations on and text speed 1.
void SetShippedSettings(const TSettingsParts& parts);

// The name of the shipped settings file, which lies beside the archives.
inline constexpr const char* kShippedSettingsName = "default_config.sav";

// --- the file ---
// The settings file is `folder` + "/Save/config.sav" ("." by default: the program
// runs in its game folder). Forgets what the last LoadConfig found.
void SetConfigFolder(std::string folder);
std::string ConfigFilePath();

// A new player's first run: when there is no settings file, the shipped one at
// `shipped_path` is copied there (creating "Save"). A player's own file, even one
// that cannot be read, is never replaced; a missing or damaged shipped file copies
// nothing. Answers whether a copy was made; failures give an "Err:" line.
bool InstallShippedSettings(const std::string& shipped_path);

// Reads the settings file into the program-wide settings; a missing or unreadable
// file gives the defaults, a damaged one its readable parts; faults give an "Err:"
// line.
void LoadConfig();
// Writes the program-wide settings to the settings file (creating "Save" when it is
// missing). If the file cannot be created, "EFCreateError" is logged and the old
// file stays as it was; answers false on any failure, which is logged, and when the
// file could not be read at start.
bool SaveConfig();

// For a run without a sound output device: the three volumes read 0 while the
// program runs, but the settings file keeps the ones it was read with (a run
// without sound does not silence the next one). A volume the player sets above 0
// during the run is saved as set. Called after LoadConfig; the next LoadConfig ends
// it.
void SilenceVolumesForThisRun();

// --- the scripts' twelve system flags, Config[20 + index] ---
// False for an index outside 0 … 11: nothing is read or written, and the caller,
// which knows what asked, reports it.
bool GetSystemFlag(int index, int32_t& value);
bool SetSystemFlag(int index, int32_t value);
