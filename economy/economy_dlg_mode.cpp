/*
 * Carries the life cycle and the drawing helpers shared by the economy dialogs. State drives it:
 * the first UpdateFrame calls the derived class's Build, later frames just run, and once Close has
 * marked the dialog finished the next frame writes ResultBase + ResultArg to the parent and frees
 * the dialog. The helpers load pictures into the dialog's own image list and draw text and numbers
 * onto sprite pictures, after which Changed requests a repaint.
 */
#include "economy/economy_dlg_mode.h"

#include <array>
#include <cstdio>

#include "dialogs/dialog_sprites.h"
#include "media/sjis.h"
#include "media/text_draw.h"
#include "shell/abmp_sprite.h"
#include "shell/picture_source.h"

TEconomyDlgMode::TEconomyDlgMode(TMode* owner) : TMode(owner) {
    // Build is put off to the first frame because a virtual call from this constructor would not
    // reach the derived class's override.
    State = kEconomyStateBuild;
}

void TEconomyDlgMode::UpdateFrame(TObject* Sender, int LagCount) {
    TMode::UpdateFrame(Sender, LagCount);
    if (State == kEconomyStateBuild) {
        Build();
        State = kEconomyStateRunning;
        if (Screen != nullptr) Screen->Dirty = true;
    } else if (State == kStateFinished) {
        // The code and the dirty flag go out before Free, since both are reached through members
        // of this object.
        if (Parent != nullptr) Parent->ResultCode = ResultBase + ResultArg;
        if (Screen != nullptr) Screen->Dirty = true;
        Free();
    }
}

void TEconomyDlgMode::RightClick(TModeSprite* Sprite) {
    TMode::RightClick(Sprite);
    Close();
}

void TEconomyDlgMode::Close() {
    // Only marks the dialog, so the calling handler can finish with its members intact. A dialog
    // closed before its first frame skips Build altogether.
    if (State != kStateFinished) State = kStateFinished;
}

void TEconomyDlgMode::AddDimmer() {
    AddDialogBackdrop(*this);
}

TModeSprite* TEconomyDlgMode::AddPicture(const std::string& name, int x, int y, int z,
                                         bool visible) {
    // The file extension decides: .png pictures are drawn with the colour key, others such as .jpg
    // without it.
    const bool keyed = name.ends_with(".png");
    return AddSprite(new TModeSprite, LoadImage(name), x, y, z, 255, keyed, visible);
}

TButtonSprite* TEconomyDlgMode::AddButton(const std::string& name, int x, int y, int z) {
    return AddStripButton(name, x, y, z, false);
}

TModeSprite* TEconomyDlgMode::AddCanvas(int w, int h, int x, int y, int z, bool visible) {
    auto canvas = std::make_unique<TABitmap>(w, h);
    canvas->HasAlpha = true;
    canvas->Fill(MakePixel(0, 0, 0, 255));
    // The image list takes ownership of the bitmap; the sprite is given only its index.
    const int index = Images.Add(std::move(canvas));
    return AddSprite(new TModeSprite, index, x, y, z, 255, false, visible);
}

void TEconomyDlgMode::DrawDigits(TABitmap& target, int x, int y, std::string_view text, bool red) {
    // A reference to the member, so the index loaded below is remembered: each digit strip is
    // loaded at its first use, and a negative index means not loaded yet.
    int& strip = red ? red_digits_ : digits_;
    if (strip < 0) strip = LoadImage(red ? "Mj14r.png" : "Mj14.png");
    if (const TABitmap* picture = Images.Get(strip)) DrawNumber(target, x, y, text, *picture);
}

void TEconomyDlgMode::DrawComparison(TABitmap& target, int x, int y, int32_t a, int32_t b) {
    const TFont font = DialogFont(14);
    DrawDigits(target, x, y, Format3(a), false);
    DrawTextSharp(target, x + 32, y, SJ("⇒"), font);
    DrawDigits(target, x + 48, y, Format3(b), false);
    DrawTextSharp(target, x + 80, y, "(", font);
    // Widened to 64 bits before subtracting, so the difference cannot overflow. For a = 80 and b =
    // 95 the line reads 80⇒95(15), each number padded to three places.
    DrawDigits(target, x + 92, y, Format3(int64_t{b} - a), false);
    DrawTextSharp(target, x + 124, y, ")", font);
}

void TEconomyDlgMode::DrawArmsValues(TABitmap& target, const TArmsRec* before,
                                     const TArmsRec& arms) {
    const auto values = [](const TArmsRec& a) {
        return std::array<int32_t, 8>{a.Attack[0], a.Attack[1], a.Attack[2], a.Attack[3],
                                      a.Attack[4], a.Defense,   a.Mobility,  a.Range};
    };
    const auto now = values(arms);
    for (size_t i = 0; i < now.size(); ++i) {
        // The order of the array fixes the lines on the sheet, 18 pixels apart: the first attack
        // value at y 171, defense (index 5) at 261, range (index 7) at 297.
        const int y = 171 + 18 * static_cast<int>(i);
        if (before == nullptr) {
            DrawDigits(target, 176, y, Format3(now[i]), false);
        } else {
            DrawComparison(target, 88, y, values(*before)[i], now[i]);
        }
    }
}

// Puts the file's picture back in place of whatever was drawn on it, keeping the sprite's alpha,
// colour key and visibility.
void TEconomyDlgMode::Reload(TModeSprite* sprite, const std::string& name) {
    if (sprite == nullptr) return;
    SetSpritePicture(sprite, name, -1, -1, -1, sprite->Alpha, sprite->ColorKey, sprite->Visible);
}

void TEconomyDlgMode::Changed() {
    if (Screen != nullptr) Screen->Dirty = true;
}

void TEconomyDlgMode::Enable(TButtonSprite* button, bool enabled) {
    if (button != nullptr) button->SetEnabled(enabled);
}

TFont DialogFont(int height, uint32_t colour) {
    TFont font;
    font.Height = height;
    font.Color = colour;
    return font;
}

std::unique_ptr<TABitmap> PictureCell(const std::string& name, int cols, int cell) {
    const std::unique_ptr<TStgBitmap> sheet = LoadPictureFile(name);
    // A sheet 400 wide with 4 columns gives cells 100 wide; a column count of zero or less takes
    // the whole width and avoids dividing by zero.
    const int w = cols > 0 ? sheet->Width() / cols : sheet->Width();
    auto picture = std::make_unique<TABitmap>();
    CutCell(*sheet, cell, 0, w, sheet->Height(), *picture);
    picture->HasAlpha = sheet->HasAlpha;
    return picture;
}

void DrawHalfSize(TABitmap& target, int x, int y, const TABitmap& picture) {
    // Keeps every second pixel without averaging. Odd sizes round down: a width of 25 gives 12,
    // and the last column read is 22.
    TABitmap half(picture.Width() / 2, picture.Height() / 2);
    half.HasAlpha = picture.HasAlpha;
    for (int j = 0; j < half.Height(); ++j) {
        for (int i = 0; i < half.Width(); ++i) half.SetPixel(i, j, picture.Pixel(2 * i, 2 * j));
    }
    DrawPicture(target, x, y, half);
}

std::string Format3(int64_t value) {
    char text[24];
    // Three is a minimum width, not a limit: 7 gets two leading spaces, 1234 is printed whole. The
    // buffer holds any 64-bit value with its sign.
    std::snprintf(text, sizeof text, "%3lld", static_cast<long long>(value));
    return text;
}

std::string Format6(int64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%6lld", static_cast<long long>(value));
    return text;
}
