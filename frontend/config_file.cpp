#include "frontend/config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "media/font.h"
#include "media/log.h"
#include "media/sjis.h"
#include "script/read_labels.h"

std::array<int32_t, kConfigCount> Config{};
std::array<int32_t, kCGSeenCount> CGSeen{};
std::array<int32_t, kEventSeenCount> EventSeen{};
std::string MessageFontName = DefaultFontName();

namespace {

// A file larger than this is damaged: only its first part is read (the fixed part
// and many thousands of labels fit easily).
constexpr size_t kMaxConfigFileSize = 64u << 20;

struct TConfigFileState {
    std::string folder = ".";
    std::optional<std::array<int32_t, 3>> kept_volumes;
};

TConfigFileState& FileState() {
    static TConfigFileState state;
    return state;
}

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
    for (size_t i = 0; i < N && offset + 4 * i + 4 <= bytes.size(); ++i)
        values[i] = ReadLe32(bytes.data() + offset + 4 * i);
}

template <size_t N>
void WriteValues(std::vector<uint8_t>& bytes, size_t offset, const std::array<int32_t, N>& values) {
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

std::string ErrnoText() {
    return std::strerror(errno);
}

// Writes all of `bytes` to `fd`; false (errno set) on failure.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The whole of a regular file, at most `limit` bytes; false when it cannot be read.
bool ReadFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, size_t& size,
              std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText();
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return false;
    }
    size = static_cast<size_t>(st.st_size);
    bytes.resize(std::min(size, limit));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = ErrnoText();
            ::close(fd);
            return false;
        }
        if (n == 0) break;  // the file shrank meanwhile: take what is there
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    ::close(fd);
    return true;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

TSettingsParts ProgramSettings() {
    return {Config, CGSeen, EventSeen, MessageFontName, ReadLabels};
}

std::vector<uint8_t> EncodeSettings(const TSettingsParts& parts) {
    const std::string labels = parts.ReadLabels.Text();
    std::vector<uint8_t> bytes(kConfigFileHeadSize + labels.size(), 0);
    WriteValues(bytes, offsetof(TConfigFileHead, Config), parts.Config);
    WriteValues(bytes, offsetof(TConfigFileHead, CGSeen), parts.CGSeen);
    WriteValues(bytes, offsetof(TConfigFileHead, EventSeen), parts.EventSeen);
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

    std::array<int32_t, kConfigCount> config = parts.Config;
    ReadValues(bytes, offsetof(TConfigFileHead, Config), config);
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
    if (size >= kConfigFileHeadSize) {
        const auto* text = reinterpret_cast<const char*>(bytes.data() + kConfigFileHeadSize);
        parts.ReadLabels.SetText(std::string_view(text, size - kConfigFileHeadSize));
    }
    return faults;
}

void SetDefaultSettings(const TSettingsParts& parts) {
    parts.Config.fill(0);
    parts.CGSeen.fill(0);
    parts.EventSeen.fill(0);
    parts.MessageFontName = DefaultFontName();
}

void SetConfigFolder(std::string folder) {
    FileState().folder = folder.empty() ? "." : std::move(folder);
}

std::string ConfigFilePath() {
    return FileState().folder + "/Save/config.sav";
}

void LoadConfig() {
    DebugLog("LoadConfig");
    FileState().kept_volumes.reset();
    const std::string path = ConfigFilePath();
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        SetDefaultSettings(ProgramSettings());
        return;
    }
    std::vector<uint8_t> bytes;
    size_t size = 0;
    std::string error;
    if (!ReadFile(path, kMaxConfigFileSize, bytes, size, error)) {
        LogError("settings file " + path + " cannot be read (" + error + "); defaults used");
        SetDefaultSettings(ProgramSettings());
        return;
    }
    std::vector<std::string> faults = DecodeSettings(bytes, ProgramSettings());
    if (size > bytes.size())
        faults.push_back("file of " + std::to_string(size) + " bytes, only the first " +
                         std::to_string(bytes.size()) + " read");
    if (faults.empty()) return;
    std::string line = "settings file " + path + " is damaged: ";
    for (size_t i = 0; i < faults.size(); ++i) line += (i ? "; " : "") + faults[i];
    LogError(line);
}

bool SaveConfig() {
    DebugLog("SaveConfig");
    std::vector<uint8_t> bytes = EncodeSettings(ProgramSettings());
    if (const auto& kept = FileState().kept_volumes)
        for (int i = 0; i < 3; ++i) WriteLe32(bytes.data() + 4 * i, (*kept)[size_t(i)]);

    const std::string path = ConfigFilePath();
    const std::string folder = FileState().folder + "/Save";
    const std::string temp = path + ".tmp";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        const std::string reason = ErrnoText();
        DebugLog("EFCreateError");
        LogError("settings file " + temp + " cannot be created (" + reason + "); not saved");
        return false;
    }
    bool written = WriteAll(fd, bytes);
    std::string reason = written ? "" : ErrnoText();
    if (written && ::fsync(fd) != 0) {
        written = false;
        reason = ErrnoText();
    }
    if (::close(fd) != 0 && written) {
        written = false;
        reason = ErrnoText();
    }
    if (written && std::rename(temp.c_str(), path.c_str()) != 0) {
        written = false;
        reason = ErrnoText();
    }
    if (!written) {
        ::unlink(temp.c_str());
        LogError("settings file " + path + " not saved (" + reason + "); the old one is kept");
        return false;
    }
    SyncFolder(folder);
    return true;
}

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

bool GetSystemFlag(int index, int32_t& value) {
    if (!SystemFlagIndexOk(index)) return false;
    value = Config[static_cast<size_t>(kSystemFlagFirst + index)];
    return true;
}

bool SetSystemFlag(int index, int32_t value) {
    if (!SystemFlagIndexOk(index)) return false;
    Config[static_cast<size_t>(kSystemFlagFirst + index)] = value;
    return true;
}
