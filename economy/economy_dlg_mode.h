#pragma once
// What the economy dialogs share. Each is a child of the strategy mode that builds its
// screen on its first frame (State 1), runs (2) until a start or a right-click, and
// then (99) hands back ResultBase + ResultArg on its next frame and frees itself. A
// right-click closes every economy dialog without starting anything; the code is
// handed back then too.
//
// Detail panels draw their numbers with the digit pictures "Mj14.png" and, for a cost
// the camp cannot pay, "Mj14r.png"; list rows use red text for what the camp cannot
// afford.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "media/font.h"
#include "shell/mode.h"
#include "world/records.h"

// Result codes the openers give (third byte 5, 6, 7, 9); the modification dialog adds
// the chosen target's number on a start.
constexpr int32_t kBuildDlgResult = 0x50000;
constexpr int32_t kProductDlgResult = 0x60000;
constexpr int32_t kDevelopDlgResult = 0x70000;
constexpr int32_t kCustomDlgResult = 0x90000;

constexpr int kEconomyStateBuild = 1;
constexpr int kEconomyStateRunning = 2;

// List rows and names the camp cannot afford; the other rows (on dark row pictures).
constexpr uint32_t kUnaffordableColour = MakePixel(255, 0, 0);
constexpr uint32_t kRowTextColour = MakePixel(255, 255, 255);

class TEconomyDlgMode : public TMode {
  public:
    explicit TEconomyDlgMode(TMode* owner);

    int32_t ResultBase = 0;
    int32_t ResultArg = 0;

    void UpdateFrame(TObject* Sender, int LagCount) override;
    void RightClick(TModeSprite* Sprite) override;

    // Closes the dialog: the code goes back on the next frame.
    void Close();

  protected:
    // Builds the screen (first frame).
    virtual void Build() = 0;

    // "pic00000.jpg" at half opacity over the strategy screen.
    void AddDimmer();
    // A picture sprite at (x, y) of the screen; colour-keyed pictures are .png here.
    TModeSprite* AddPicture(const std::string& name, int x, int y, int z, bool visible = true);
    // A button from a strip of four cells (normal, hover, pressed, disabled).
    TButtonSprite* AddButton(const std::string& name, int x, int y, int z);
    // A sprite showing a picture of its own, w × h, kept in the image list.
    TModeSprite* AddCanvas(int w, int h, int x, int y, int z, bool visible = true);

    // Number `text` in the digit pictures, red when `red`.
    void DrawDigits(TABitmap& target, int x, int y, std::string_view text, bool red);
    // The row "a ⇒ b (b − a)" of a detail panel at (x, y).
    void DrawComparison(TABitmap& target, int x, int y, int32_t a, int32_t b);
    // The eight values of an arms in the rows of a detail panel (y 171 … 297): each
    // with "%3d" at x 176, or as "old ⇒ new (difference)" from `before` at x 88.
    void DrawArmsValues(TABitmap& target, const TArmsRec* before, const TArmsRec& arms);
    // The picture the sprite shows back to its clean file picture.
    void Reload(TModeSprite* sprite, const std::string& name);
    // The screen is composed again on the next frame.
    void Changed();
    // Enables or disables a button, showing the matching picture.
    void Enable(TButtonSprite* button, bool enabled);

  private:
    int digits_ = -1;
    int red_digits_ = -1;
};

// A font of `height` pixels in `colour`.
TFont DialogFont(int height, uint32_t colour = MakePixel(0, 0, 0));
// Cell `cell` of picture `name` cut into `cols` equal columns (one row).
std::unique_ptr<TABitmap> PictureCell(const std::string& name, int cols, int cell);
// Draws `picture` onto `target` at (x, y) scaled to half size, by its transparency.
void DrawHalfSize(TABitmap& target, int x, int y, const TABitmap& picture);
// "%3d" and "%6d" of the dialogs.
std::string Format3(int64_t value);
std::string Format6(int64_t value);
