/*
 * Maps slot numbers to save files and back, lists the saves on disk, finds a free number, deletes
 * a save with its picture and shrinks a screen to a thumbnail. Nothing is cached: the folder is
 * looked at again on each call, so a list from ScanSaves ages as soon as files change. A save and
 * its picture share one name and differ in the extension, which is how one is found from the
 * other.
 */
#include "frontend/save_slots.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "frontend/config_file.h"
#include "frontend/save_format.h"
#include "frontend/save_game.h"
#include "platform/abitmap.h"
#include "platform/common/safe_file.h"

namespace fs = std::filesystem;

// Saves live beside the configuration file, so they move with its path.
std::string SaveFolder() {
    return fs::path(ConfigFilePath()).parent_path().string();
}

std::string SlotFilePath(int number) {
    char name[32];
    // Pads to three digits, so 7 gives "Tarvex007.sav". SlotNumberOf accepts exactly three, so a
    // number above 999 would make a file that ScanSaves passes over.
    std::snprintf(name, sizeof name, "Tarvex%03d.sav", number);
    return (fs::path(SaveFolder()) / name).string();
}

std::string SlotPicturePath(const std::string& save_path) {
    return fs::path(save_path).replace_extension(".jpg").string();
}

namespace {

// The slot number of a file name "TarvexNNN.sav", or -1.
int SlotNumberOf(const std::string& name) {
    // 13 is 6 for the prefix, 3 digits and 4 for the extension. The comparison is case-sensitive.
    if (name.size() != 13 || name.compare(0, 6, "Tarvex") != 0 || name.compare(9, 4, ".sav") != 0)
        return -1;
    int n = 0;
    for (size_t i = 6; i < 9; ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

}  // namespace

std::vector<TSaveEntry> ScanSaves() {
    // The folder is listed once; a slot counts when its file is a regular file.
    std::vector<std::pair<int, TSaveEntry>> found;
    // A folder that cannot be opened gives an empty list instead of an exception.
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(SaveFolder(), ec)) {
        const int number = SlotNumberOf(entry.path().filename().string());
        std::error_code file_ec;
        if (number < 0 || !entry.is_regular_file(file_ec)) continue;
        // Only the header is read, through the file layer: a FIFO or device put in
        // place of the file meanwhile is refused without waiting on it.
        const TFileRead read =
            ReadFileStartSafely(entry.path().string(), TFileKind::Save, sizeof(TSaveHeader));
        const auto header = ParseSaveHeader(
            std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()));
        TSaveEntry save;
        save.Path = SlotFilePath(number);
        // A file whose header cannot be parsed is still listed, without label and version, so the
        // player can see and delete it.
        if (header) {
            save.Label = HeaderDescription(*header) + "," + HeaderSavedAt(*header);
            save.Version = VersionString(*header);
        }
        struct stat status {};
        if (::stat(entry.path().c_str(), &status) == 0) save.Modified = status.st_mtim.tv_sec;
        save.Date = SaveTimeText(save.Modified);
        found.emplace_back(number, std::move(save));
    }
    // The folder gives its entries in no fixed order. Equal times, which count in whole seconds,
    // fall back to the lower slot number to keep the list stable.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.second.Modified != b.second.Modified) return a.second.Modified > b.second.Modified;
        return a.first < b.first;
    });
    std::vector<TSaveEntry> saves;
    for (auto& [number, save] : found) saves.push_back(std::move(save));
    return saves;
}

std::optional<int> FreeSlotNumber() {
    for (int n = 0; n < kSaveSlotCount; ++n) {
        std::error_code ec;
        // Looks at the name itself without following links, so a link to a missing file counts as
        // taken.
        if (!fs::exists(fs::symlink_status(SlotFilePath(n), ec))) return n;
    }
    return std::nullopt;
}

bool DeleteSave(const std::string& save_path, std::string* error) {
    std::error_code ec;
    fs::remove(save_path, ec);
    // Removing a file that is already gone sets no error and counts as deleted.
    if (ec) {
        if (error) *error = "cannot delete " + save_path + ": " + ec.message();
        return false;
    }
    // The result is ignored: many saves may have no picture, and the save itself is gone by now.
    fs::remove(SlotPicturePath(save_path), ec);
    return true;
}

void MakeSaveThumbnail(const TABitmap& screen, TABitmap& thumbnail) {
    constexpr int kWidth = 130, kHeight = 100;
    thumbnail.SetSize(kWidth, kHeight);
    // An empty screen still leaves a bitmap of the full thumbnail size.
    if (screen.Empty()) return;
    // Each pixel is the mean of the screen pixels it covers.
    for (int y = 0; y < kHeight; ++y) {
        const int y0 = y * screen.Height() / kHeight;
        const int y1 = std::max(y0 + 1, (y + 1) * screen.Height() / kHeight);
        for (int x = 0; x < kWidth; ++x) {
            // For a screen 1024 wide, column 0 covers pixels 0 to 6 and column 1 covers 7 to 14.
            // On a screen narrower than the thumbnail, the max below keeps at least one pixel per
            // column, so `n` is never zero.
            const int x0 = x * screen.Width() / kWidth;
            const int x1 = std::max(x0 + 1, (x + 1) * screen.Width() / kWidth);
            uint32_t sum[3] = {};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const uint32_t p = screen.Pixel(sx, sy);
                    sum[0] += PixelBlue(p);
                    sum[1] += PixelGreen(p);
                    sum[2] += PixelRed(p);
                }
            const uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
            thumbnail.SetPixel(
                x, y,
                MakePixel(static_cast<uint8_t>(sum[2] / n), static_cast<uint8_t>(sum[1] / n),
                          static_cast<uint8_t>(sum[0] / n)));
        }
    }
}
