// Screenshots of the scene, written as JPEG files into the save folder.

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "adv/adv_mode.h"
#include "media/log.h"
#include "media/picture_writer.h"
#include "shell/abmp_sprite.h"

namespace {

// A local static is built on first use, so the folder can be set or read even while other globals
// are still being initialised.
std::string& Folder() {
    static std::string folder = "Save";
    return folder;
}

// Each target pixel is the mean of the source pixels its area covers.
TABitmap Stretch(const TABitmap& source, int width, int height) {
    TABitmap out(width, height);
    if (source.Empty()) return out;
    for (int y = 0; y < height; ++y) {
        const int y0 = y * source.Height() / height;
        // At least one source row is taken, so enlarging repeats rows and the divisor below is
        // never zero. From 2 rows to 4, targets 0 and 1 both read row 0; from 480 to 120, target 1
        // averages rows 4 to 7.
        const int y1 = std::max(y0 + 1, (y + 1) * source.Height() / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * source.Width() / width;
            const int x1 = std::max(x0 + 1, (x + 1) * source.Width() / width);
            // A 32-bit sum has room for about 16.8 million source pixels of value 255 per target
            // pixel.
            uint32_t sum[3] = {};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const uint32_t p = source.Pixel(sx, sy);
                    sum[0] += p & 0xFF;
                    sum[1] += (p >> 8) & 0xFF;
                    sum[2] += (p >> 16) & 0xFF;
                }
            const uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
            out.SetPixel(x, y, (sum[0] / n) | (sum[1] / n) << 8 | (sum[2] / n) << 16);
        }
    }
    return out;
}

}  // namespace

bool IsAllowedScreenshotName(std::string_view name) {
    // Length is counted in bytes. With the character test below, dots, slashes and the lead bytes
    // of Shift-JIS characters all fail.
    if (name.empty() || name.size() > 32) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

void SetScreenshotFolder(std::string folder) {
    Folder() = std::move(folder);
}

const std::string& ScreenshotFolder() {
    return Folder();
}

bool TAdvMode::SaveScreenshot(const std::string& name, const std::string& suffix, int width,
                              int height, int quality) {
    // The name comes from a script or a line list and becomes part of a file name.
    if (!IsAllowedScreenshotName(name)) {
        LogError("screenshot name not allowed: " + name);
        return false;
    }
    const TABitmap& screen = Screen->BackBuffer;
    // A width or height of zero or less keeps the screen's own size.
    const TABitmap picture = width > 0 && height > 0 ? Stretch(screen, width, height) : screen;
    std::error_code ec;
    // Passing an error code keeps this call from throwing on a file system error. The result is
    // not looked at: success is decided by SaveJpeg alone.
    std::filesystem::create_directories(ScreenshotFolder(), ec);
    const std::string path = ScreenshotFolder() + "/SSS" + name + suffix + ".jpg";
    std::string error;
    if (!SaveJpeg(picture, path, quality, &error)) {
        LogError("screenshot not written: " + error);
        return false;
    }
    return true;
}
