#pragma once
// Japanese labels for the generated map pictures, drawn with the system's Gothic font
// (IPA Gothic through fontconfig).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/abitmap.h"

namespace campaign {

class LabelFont {
  public:
    LabelFont();
    ~LabelFont();
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;

    // False when no Japanese font could be opened; labels are then left out.
    bool Ready() const;
    const std::string& Error() const { return error_; }

    // Width in pixels of a UTF-8 text at the given pixel height.
    int Measure(const std::string& utf8, int height);
    // Draws a UTF-8 text with its top-left at (x, y), blending by glyph coverage;
    // `outline` (when not negative) is drawn one pixel around every glyph first.
    void Draw(TABitmap& target, const std::string& utf8, int x, int y, int height, uint32_t colour,
              int64_t outline = -1);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

}  // namespace campaign
