#include "frontend/config_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

#include "dialogs/player_notice.h"
#include "media/font.h"
#include "media/log.h"
#include "media/sjis.h"
#include "platform/common/safe_file.h"
#include "script/read_labels.h"

std::array<int32_t, kConfigCount> Config{};
std::array<int32_t, kCGSeenCount> CGSeen{};
std::array<int32_t, kEventSeenCount> EventSeen{};
std::string MessageFontName = DefaultFontName();

namespace {

// True when `path` is a plain file (not a link) that already holds exactly `bytes`.
bool HoldsExactly(const std::string& path, std::span<const uint8_t> bytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) return false;
    const TFileRead held = ReadFileSafely(path, TFileKind::Text);
    return held.Ok() && std::ranges::equal(held.bytes, bytes);
}

// What the last LoadConfig found.
enum class TFileStanding {
    Sound,       // read whole, or missing: it may be replaced
    Repaired,    // read, but damaged: kept as "config.sav.bad" before it is replaced
    Unreadable,  // there, but not readable: never replaced this run
};

struct TConfigFileState {
    std::string folder = ".";
    // Voice, music and effect volume as they were before SilenceVolumesForThisRun; empty when the
    // run was not silenced.
    std::optional<std::array<int32_t, 3>> kept_volumes;
    TFileStanding standing = TFileStanding::Sound;
    std::vector<uint8_t> damaged_bytes;  // while standing is Repaired
    bool player_told = false;            // of a failed save, once a run
};

// A static inside the function is built on first use, so a call made while other globals are still
// being set up finds it ready.
TConfigFileState& FileState() {
    static TConfigFileState state;
    return state;
}

// Puts the value together by shifts, so the result does not depend on the machine's byte order:
// bytes 44, 1, 0, 0 give 300. The casts to unsigned come first so that a high top byte is not
// shifted into a sign bit.
int32_t ReadLe32(const uint8_t* p) {
    const uint32_t v =
        uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return static_cast<int32_t>(v);
}

void WriteLe32(uint8_t* p, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// Reads the values of one part that the file holds whole; the others stay as they were.
template <size_t N>
void ReadValues(std::span<const uint8_t> bytes, size_t offset, std::array<int32_t, N>& values) {
    // A value is read only if all four of its bytes are there: from 10 bytes at offset 0 come two
    // values, and the third keeps what it had.
    for (size_t i = 0; i < N && offset + 4 * i + 4 <= bytes.size(); ++i)
        values[i] = ReadLe32(bytes.data() + offset + 4 * i);
}

template <size_t N>
void WriteValues(std::vector<uint8_t>& bytes, size_t offset, const std::array<int32_t, N>& values) {
    // Has no bounds check of its own; the buffer must already cover the whole head, as
    // EncodeSettings sizes it.
    for (size_t i = 0; i < N; ++i) WriteLe32(bytes.data() + offset + 4 * i, values[i]);
}

struct TRange {
    int index;
    int32_t max;
};
// The settings with a range; every one of them starts at 0, which is also its default.
constexpr TRange kRanges[] = {
    {kVoiceVolume, kMaxVolumeSetting},
    {kMusicVolume, kMaxVolumeSetting},
    {kEffectVolume, kMaxVolumeSetting},
    {kTextSpeed, kMaxTextSpeed},
    {kVoiceWait, 1},
    {kEffectsOn, 1},
    {kSkipRead, 1},
    {kFullScreen, 1},
};

// Settings are saved as a screen closes and at shutdown, where no dialog can be
// shown: the next screen that can shows the notice, once a run.
void TellThePlayer(const std::string& headline, const std::string& error) {
    TConfigFileState& state = FileState();
    if (state.player_told) return;
    // Set before the notice is posted and cleared only by SetConfigFolder, so repeated failures do
    // not pile up notices.
    state.player_told = true;
    PostNotice(FileFailureNotice(headline, error));
}

}  // namespace

TSettingsParts ProgramSettings() {
    // The parts refer to the globals, so DecodeSettings and SetDefaultSettings change the
    // program's settings through them.
    return {Config, CGSeen, EventSeen, MessageFontName, ReadLabels};
}

std::vector<uint8_t> EncodeSettings(const TSettingsParts& parts) {
    // Fetched first because its length decides the size of the buffer.
    const std::string labels = parts.ReadLabels.Text();
    std::vector<uint8_t> bytes(kConfigFileHeadSize + labels.size(), 0);
    WriteValues(bytes, offsetof(TConfigFileHead, Config), parts.Config);
    WriteValues(bytes, offsetof(TConfigFileHead, CGSeen), parts.CGSeen);
    WriteValues(bytes, offsetof(TConfigFileHead, EventSeen), parts.EventSeen);
    // The name is stored as a length byte and then its characters, with the rest of the field left
    // at zero: a name of 9 bytes puts 9 in font[0] and fills bytes 1 to 9. The cut keeps it inside
    // the field.
    const std::string_view name = SjisCut(parts.MessageFontName, kFontNameMaxBytes);
    uint8_t* font = bytes.data() + offsetof(TConfigFileHead, MessageFontName);
    font[0] = static_cast<uint8_t>(name.size());
    std::memcpy(font + 1, name.data(), name.size());
    std::memcpy(bytes.data() + kConfigFileHeadSize, labels.data(), labels.size());
    return bytes;
}

std::vector<std::string> DecodeSettings(std::span<const uint8_t> bytes,
                                        const TSettingsParts& parts) {
    std::vector<std::string> faults;
    const size_t size = bytes.size();
    if (size < kConfigFileHeadSize)
        faults.push_back("only " + std::to_string(size) + " of the " +
                         std::to_string(kConfigFileHeadSize) + " bytes of the fixed part");

    // A working copy that starts from the present values: settings missing from a short file keep
    // them, and a value out of range is put right before it reaches the caller.
    std::array<int32_t, kConfigCount> config = parts.Config;
    ReadValues(bytes, offsetof(TConfigFileHead, Config), config);
    // Only values that came from the file are checked, so 10 bytes allow complaints about settings
    // 0 and 1 alone. The division by 4 relies on Config standing at the very start of the head.
    const size_t config_values_read = std::min<size_t>(kConfigCount, size / 4);
    for (const TRange& r : kRanges) {
        if (static_cast<size_t>(r.index) >= config_values_read) continue;
        const int32_t v = config[static_cast<size_t>(r.index)];
        if (v >= 0 && v <= r.max) continue;
        faults.push_back("setting " + std::to_string(r.index) + " is " + std::to_string(v) +
                         ", not 0 to " + std::to_string(r.max));
        config[static_cast<size_t>(r.index)] = 0;
    }
    parts.Config = config;
    ReadValues(bytes, offsetof(TConfigFileHead, CGSeen), parts.CGSeen);
    ReadValues(bytes, offsetof(TConfigFileHead, EventSeen), parts.EventSeen);

    const size_t font_at = offsetof(TConfigFileHead, MessageFontName);
    if (size > font_at) {
        // Three outcomes: a length over the limit gives the default font, a name that is whole in
        // the file is taken, and one running past the end leaves the present name.
        const size_t length = bytes[font_at];
        if (length > kFontNameMaxBytes) {
            faults.push_back("font name length " + std::to_string(length) + " over " +
                             std::to_string(kFontNameMaxBytes));
            parts.MessageFontName = DefaultFontName();
        } else if (font_at + 1 + length <= size) {
            parts.MessageFontName.assign(reinterpret_cast<const char*>(&bytes[font_at + 1]),
                                         length);
        }
    }
    // Labels begin only behind a complete head; a shorter file leaves ReadLabels untouched, and
    // one of exactly the head's size empties it.
    if (size >= kConfigFileHeadSize) {
        const auto* text = reinterpret_cast<const char*>(bytes.data() + kConfigFileHeadSize);
        parts.ReadLabels.SetText(std::string_view(text, size - kConfigFileHeadSize));
    }
    return faults;
}

// ReadLabels is left as it is; only the numbers and the font name go back.
void SetDefaultSettings(const TSettingsParts& parts) {
    parts.Config.fill(0);
    parts.CGSeen.fill(0);
    parts.EventSeen.fill(0);
    parts.MessageFontName = DefaultFontName();
}

void SetShippedSettings(const TSettingsParts& parts) {
    SetDefaultSettings(parts);
    // Adding 5 before the integer division rounds to the nearest step: a maximum of 15 would give
    // 110 / 10 = 11.
    constexpr int32_t kSeventyPercent = (kMaxVolumeSetting * 7 + 5) / 10;
    for (int i : {kVoiceVolume, kMusicVolume, kEffectVolume}) parts.Config[i] = kSeventyPercent;
    parts.Config[kEffectsOn] = 1;
    parts.Config[kTextSpeed] = 1;
}

// Copies a file and leaves the settings in memory alone, so it has to run before LoadConfig to
// count in the same run.
bool InstallShippedSettings(const std::string& shipped_path) {
    const std::string path = ConfigFilePath();
    // Anything but Missing stops the copy, so a player's file that exists but cannot be read is
    // not overwritten.
    if (ReadFileSafely(path, TFileKind::Text).status != TReadStatus::Missing) return false;
    const TFileRead shipped = ReadFileSafely(shipped_path, TFileKind::Text);
    if (shipped.status == TReadStatus::Missing) return false;
    if (!shipped.Ok()) {
        LogError("shipped settings cannot be read: " + Utf8ToSjis(shipped.error));
        return false;
    }
    // Only a sound file is handed on: a damaged one would greet the player with errors.
    std::array<int32_t, kConfigCount> config{};
    std::array<int32_t, kCGSeenCount> cg_seen{};
    std::array<int32_t, kEventSeenCount> event_seen{};
    std::string font;
    TStringList labels;
    // Decoding into the locals tests the file without disturbing the program's settings.
    if (!DecodeSettings(shipped.bytes, {config, cg_seen, event_seen, font, labels}).empty() ||
        shipped.bytes.size() < kConfigFileHeadSize) {
        LogError("shipped settings " + Utf8ToSjis(shipped_path) + " are damaged; not used");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(FileState().folder + "/Save", ec);
    std::string error;
    if (!WriteFileSafely(path, shipped.bytes, &error)) {
        LogError("shipped settings not copied: " + Utf8ToSjis(error));
        return false;
    }
    return true;
}

void SetConfigFolder(std::string folder) {
    // Another folder is another file: what was found about the old one does not hold.
    FileState() = TConfigFileState{};
    FileState().folder = folder.empty() ? "." : std::move(folder);
}

std::string ConfigFilePath() {
    return FileState().folder + "/Save/config.sav";
}

void LoadConfig() {
    DebugLog("LoadConfig");
    TConfigFileState& state = FileState();
    // Findings of an earlier load are dropped before any return. This includes the kept volumes,
    // so silencing has to come after loading.
    state.kept_volumes.reset();
    state.standing = TFileStanding::Sound;
    state.damaged_bytes.clear();
    const std::string path = ConfigFilePath();
    TFileRead read = ReadFileSafely(path, TFileKind::Text);
    if (read.status == TReadStatus::Missing) {
        SetDefaultSettings(ProgramSettings());
        return;
    }
    if (read.status == TReadStatus::Failed) {
        // The player's settings and gallery marks are in there: the defaults are used
        // for this run, and the file is left for the player to mend.
        state.standing = TFileStanding::Unreadable;
        LogError("settings file cannot be read: " + Utf8ToSjis(read.error) +
                 "; defaults used, and the file is not replaced this run");
        SetDefaultSettings(ProgramSettings());
        return;
    }
    const std::vector<std::string> faults = DecodeSettings(read.bytes, ProgramSettings());
    if (faults.empty()) return;
    state.standing = TFileStanding::Repaired;
    // The bytes as read are kept, since decoding has already replaced the bad values in memory and
    // the next save would lose them.
    state.damaged_bytes = std::move(read.bytes);
    std::string line = "settings file " + Utf8ToSjis(path) + " is damaged: ";
    for (size_t i = 0; i < faults.size(); ++i) line += (i ? "; " : "") + faults[i];
    LogError(line + "; it is kept as config.sav.bad when the settings are next saved");
}

bool SaveConfig() {
    DebugLog("SaveConfig");
    TConfigFileState& state = FileState();
    const std::string path = ConfigFilePath();
    if (state.standing == TFileStanding::Unreadable) {
        LogError("settings file " + Utf8ToSjis(path) +
                 " could not be read at start; not replaced, the settings are not saved");
        TellThePlayer(SJ("設定ファイルを読めず、保存しません。"),
                      path + ": could not be read; it is left as it was");
        return false;
    }
    std::vector<uint8_t> bytes = EncodeSettings(ProgramSettings());
    // A volume still at the 0 this run was silenced to keeps the file's value; one the
    // player moved in the settings screen is the player's choice and is saved.
    if (const auto& kept = state.kept_volumes)
        for (int i = 0; i < 3; ++i)
            if (Config[size_t(i)] == 0) WriteLe32(bytes.data() + 4 * i, (*kept)[size_t(i)]);

    std::error_code ec;
    std::filesystem::create_directories(state.folder + "/Save", ec);
    std::string error;
    if (state.standing == TFileStanding::Repaired) {
        // The damaged file may hold more than the repair could read: it is not lost.
        if (!WriteFileSafely(path + ".bad", state.damaged_bytes, &error)) {
            LogError("damaged settings file not kept: " + Utf8ToSjis(error) +
                     "; it is not replaced, the settings are not saved");
            TellThePlayer(SJ("設定を保存できませんでした。"), error);
            return false;
        }
        state.standing = TFileStanding::Sound;
        state.damaged_bytes.clear();
    }
    // Writing the same bytes again would cost a sync and change nothing: a scene marks
    // a gallery picture each time it shows it, seen before or not.
    if (HoldsExactly(path, bytes)) return true;
    TWriteStage failed_at{};
    if (!WriteFileSafely(path, bytes, &error, &failed_at)) {
        if (failed_at == TWriteStage::Create) DebugLog("EFCreateError");
        LogError("settings not saved: " + Utf8ToSjis(error));
        TellThePlayer(SJ("設定を保存できませんでした。"), error);
        return false;
    }
    return true;
}

// Call it once, after LoadConfig: a second call would remember the zeros as the player's volumes.
void SilenceVolumesForThisRun() {
    FileState().kept_volumes =
        std::array<int32_t, 3>{Config[kVoiceVolume], Config[kMusicVolume], Config[kEffectVolume]};
    Config[kVoiceVolume] = Config[kMusicVolume] = Config[kEffectVolume] = 0;
}

namespace {
bool SystemFlagIndexOk(int index) {
    return index >= 0 && index < kSystemFlagCount;
}
}  // namespace

// A bad index leaves `value` unchanged, so the caller must look at the answer before using it.
bool GetSystemFlag(int index, int32_t& value) {
    if (!SystemFlagIndexOk(index)) return false;
    value = Config[static_cast<size_t>(kSystemFlagFirst + index)];
    return true;
}

// Changes the value in memory only; it reaches the file with the next SaveConfig.
bool SetSystemFlag(int index, int32_t value) {
    if (!SystemFlagIndexOk(index)) return false;
    Config[static_cast<size_t>(kSystemFlagFirst + index)] = value;
    return true;
}
