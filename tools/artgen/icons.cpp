#include "tools/artgen/icons.h"

#include <stdexcept>

#include "media/picture_writer.h"
#include "tools/artgen/canvas.h"
#include "tools/artgen/laid_out_pictures.h"

namespace artgen {

namespace {

void WriteIcon(const std::string& path, int size) {
    Canvas c(size, size);
    // A thin margin, so that desktops that round or shade icons keep the whole ring.
    const float half = size / 2.0f;
    Emblem(c, half, half, half * 0.94f);
    std::string error;
    if (!SavePng(c.ToBitmap(), path, &error, /*keep_transparency=*/true))
        throw std::runtime_error(error);
}

}  // namespace

void GenerateIcons(const std::string& folder) {
    for (int size : {48, 128, 256})
        WriteIcon(folder + "/tarvex-" + std::to_string(size) + ".png", size);
    WriteIcon(folder + "/AppIcon.png", 64);
}

}  // namespace artgen
