#pragma once
// TStgBitmap: a picture by file name, with its transparency mask.
//
// Load looks for the loose file "graph\" + Name first (Name may carry a subfolder),
// then in Storage2 (Graph2Storage) and Storage (GraphStorage). A mask is a second
// picture named like the file with "_m" and the extension of its kind (".PNG",
// ".JPG", or ".BMP" for any other extension): white is transparent, black opaque.
// A loose picture takes only a loose mask (made grey first), an archive picture
// only a mask from the same archive. A picture without a mask whose name contains
// "PIC" gets an all-opaque transparency channel, so that it is drawn by the
// blending path. HasAlpha tells whether a transparency channel was applied;
// pixels: blue, green, red, transparency (0 opaque … 255 transparent).
//
// A decoded picture is kept in a small cache (picture_cache.h) while it is used, and
// every load hands out a copy of it: the caller may draw into its picture.
//
// A picture in neither place is replaced by a magenta placeholder of the size the
// caller asks for, with an "Err:" line naming it; a damaged picture raises
// TResourceError naming the file.

#include <string>
#include <string_view>
#include <vector>

#include "media/storage.h"
#include "platform/abitmap.h"

constexpr uint32_t kPlaceholderColour = MakePixel(255, 0, 255);
constexpr int kPlaceholderSize = 32;
constexpr int kPlaceholderMaxSide = 4096;

class TStgBitmap : public TABitmap {
  public:
    TStgBitmap();

    // Loads the picture with mask handling; false when it was not found and the
    // placeholder (placeholder_width × placeholder_height) was put in its place.
    bool Load(std::string_view name, int placeholder_width = kPlaceholderSize,
              int placeholder_height = kPlaceholderSize);
    // Loads the loose file or the member of Storage (never Storage2), without mask
    // and without the "PIC" rule.
    bool LoadPlain(std::string_view name, int placeholder_width = kPlaceholderSize,
                   int placeholder_height = kPlaceholderSize);

    // The file bytes Load would decode for `name` when it applies neither a mask nor
    // the "PIC" rule: the loose file, else the member of Storage2 or Storage. False
    // when one of them applies or the picture is nowhere (Load then does the rest).
    bool UnmaskedBytes(std::string_view name, std::vector<uint8_t>& bytes) const;

    TStorage* Storage;
    TStorage* Storage2;
    std::string Folder;

  private:
    // The archive a member named `name` is read from: Storage2 before Storage; null
    // when neither holds it.
    TStorage* ArchiveHolding(std::string_view name) const;
    void ShowPlaceholder(std::string_view name, int width, int height);
    // Takes a copy of the decoded picture the cache holds for `key` and `source`.
    bool TakeCached(const std::string& key, const std::string& source);
};

// The kind of picture a name stands for: 1 for ".PNG", 2 for ".JPG" (any letter
// case), otherwise 0 (Windows bitmap).
int PictureKind(std::string_view name);
// The name of the mask of picture `name`: its file name without folder, the
// extension replaced by "_m" and ".BMP", ".PNG" or ".JPG" for its kind.
std::string MaskNameFor(std::string_view name);

// Gives `picture` the transparency of `mask`: each pixel's transparency byte
// becomes the blue byte of the mask pixel at the same place (opaque where the
// mask is smaller).
void CombineWithMask(TABitmap& picture, const TABitmap& mask);

// Loads `name` with TStgBitmap::Load and draws all of it onto `target` at (x, y),
// each pixel blended by its own transparency t with weight w = t / 2 + 1:
// ((128 − w) × source + w × target) / 128 per colour byte.
void DrawPictureFile(TABitmap& target, int x, int y, std::string_view name);
