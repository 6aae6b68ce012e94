#pragma once
// Turning a canvas into the files the game loads. The file format follows the
// extension as the game's loader reads it (.png PNG, .jpg JPEG, anything else BMP).

#include <string>
#include <vector>

#include "tools/artgen/canvas.h"

namespace artgen {

enum class Transparency {
    kOpaque,  // every pixel drawn; uncovered parts become black
    kKey,     // uncovered parts become the key colour, pure green (0, 255, 0)
    kMask,    // a second picture <base>_m.<EXT> beside it: white see-through, black opaque
    kKeyAndMask,
};

class Writer {
  public:
    explicit Writer(std::string folder) : folder_(std::move(folder)) {}
    // Writes `name` (and its mask) into the folder; throws std::runtime_error on failure.
    void Write(const Canvas& canvas, const std::string& name, Transparency transparency) const;
    const std::string& Folder() const { return folder_; }

    // Keeps a reduced copy of every written picture and saves them side by side as one
    // PNG, to look at a whole group while working on it.
    void KeepPreviews() { previews_ = true; }
    void SavePreviewSheet(const std::string& path) const;

  private:
    std::string folder_;
    bool previews_ = false;
    mutable std::vector<Canvas> previews_kept_;
};

// The mask's file name for a picture: "Ic_AFoo.png" → "Ic_AFoo_m.PNG".
std::string MaskName(const std::string& picture_name);

}  // namespace artgen
