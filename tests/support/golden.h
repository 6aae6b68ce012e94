#pragma once
// Golden pictures, compared pixel for pixel: the text renders of tests-media
// (tests/data/text/) and the economy dialogs of tests-economy (tests/data/economy/).
// After a reviewed change of what they draw, regenerate them with
//   TARVEX_UPDATE_GOLDEN=1 build/tests/tests-<folder>
// and look at every changed file before committing it.

#include <png.h>

#include <cstdlib>
#include <string>

#include "media/picture_writer.h"
#include "platform/abitmap.h"

inline std::string GoldenPath(const std::string& name, const std::string& folder = "text") {
    return std::string(TARVEX_TEST_DATA) + "/" + folder + "/" + name + ".png";
}

// Compares `picture` with the golden file of tests/data/`folder`/, or rewrites the
// file when asked to. Returns an empty text on a match, else what differs.
inline std::string CompareWithGolden(const TABitmap& picture, const std::string& name,
                                     const std::string& folder = "text") {
    const std::string path = GoldenPath(name, folder);
    const char* update = std::getenv("TARVEX_UPDATE_GOLDEN");
    if (update && *update && std::string(update) != "0") {
        std::string error;
        return SavePng(picture, path, &error, true) ? "" : "cannot write " + path + ": " + error;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return "no golden " + path + " (run with TARVEX_UPDATE_GOLDEN=1 to make it)";
    image.format = PNG_FORMAT_BGRA;
    TABitmap golden(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, golden.Data(), 0, nullptr))
        return "unreadable golden " + path;
    if (golden.Width() != picture.Width() || golden.Height() != picture.Height())
        return "size differs from " + path;
    int differing = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            // The file keeps alpha = 255 − transparency.
            uint32_t g = golden.Pixel(x, y);
            uint32_t expected = (g & 0x00FFFFFF) | (255u - PixelTransparency(g)) << 24;
            if (expected != picture.Pixel(x, y)) {
                if (differing++ == 0) first_x = x, first_y = y;
            }
        }
    if (differing == 0) return "";
    return std::to_string(differing) + " pixels differ from " + path + ", the first at (" +
           std::to_string(first_x) + ", " + std::to_string(first_y) + ")";
}
