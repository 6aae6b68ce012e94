/*
 * Shows a timed line of text at the bottom left of the root mode. Show redraws one reused picture
 * and replaces the sprite; Update, called with the same clock, removes the sprite when the time is
 * up.
 */
#include "shell/window_notice.h"

#include <algorithm>
#include <memory>

#include "media/font.h"
#include "media/text_draw.h"
#include "shell/abmp_sprite.h"
#include "shell/mode.h"

namespace {

constexpr int kNoticeHeight = 24;
constexpr int kNoticeMargin = 8;
constexpr int kNoticeZ = 1001;  // over the hint box

TFont NoticeFont() {
    TFont font;
    font.Height = 14;
    font.Color = MakePixel(240, 232, 200);
    return font;
}

}  // namespace

TWindowNotice::TWindowNotice(TMode& root) : root_(root) {}

void TWindowNotice::Show(const std::string& sjis_text, uint32_t now) {
    const TFont font = NoticeFont();
    // The text gets 8 pixels on each side, and the box is at most 1024 - 16 = 1008 wide.
    const int width = std::min(1024 - 2 * kNoticeMargin, TextWidth(sjis_text, font) + 16);
    // The list slot is taken once and reused, so repeated notices don't grow the image list.
    if (picture_index_ < 0)
        picture_index_ = root_.Images.Add(std::make_unique<TABitmap>(width, kNoticeHeight));
    TABitmap* picture = root_.Images.Get(picture_index_);
    picture->SetSize(width, kNoticeHeight);
    picture->Fill(MakePixel(24, 28, 20));
    DrawFrame(*picture, 0, 0, MakePixel(150, 140, 100), kNoticeHeight - 1, width - 1);
    DrawTextSmooth(*picture, 8, (kNoticeHeight - font.Height) / 2, sjis_text, font);
    // The old sprite goes first, so a new notice replaces one still showing and restarts its time.
    if (sprite_) root_.RemoveSprite(sprite_);
    sprite_ = root_.AddSpriteBitmap(picture, kNoticeMargin, 600 - kNoticeMargin - kNoticeHeight,
                                    kNoticeZ, 230, false, true);
    text_ = sjis_text;
    until_ = now + kNoticeMs;
    if (root_.Screen) root_.Screen->Dirty = true;
}

void TWindowNotice::Update(uint32_t now) {
    // The signed difference keeps the comparison right when now + kNoticeMs wraps past the 32-bit
    // maximum.
    if (!sprite_ || static_cast<int32_t>(now - until_) < 0) return;
    root_.RemoveSprite(sprite_);
    sprite_ = nullptr;
    text_.clear();
    if (root_.Screen) root_.Screen->Dirty = true;
}

bool TWindowNotice::Visible() const {
    return sprite_ != nullptr;
}
