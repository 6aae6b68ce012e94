#pragma once
// TMode: every screen and every dialog. A mode owns its sprites, its image list and
// the modes it opened. It opens a child by constructing it with itself as owner: the
// child becomes the current mode and gets all input, and the opener's State is -1
// until the child hands back a result code and finishes.
//
// Finishing: a mode writes its answer (ReturnResult, or the parent's ResultCode
// directly), sets State to 99 and calls Free() in its next UpdateFrame. Free() gives
// the current-mode role back at once and deletes the mode when the event being
// handled has returned, so a mode may free itself from inside its own handlers.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/mode_sprite.h"
#include "shell/spr_image_list.h"
#include "shell/tobject.h"

class TModeForm;
class TABmpSprite;

struct TModeResult {
    class TMode* Sender = nullptr;
    class TMode* Parent = nullptr;
    int32_t Code = 0;
};

// Result codes used across the program.
constexpr int32_t kResultBack = 21;        // back / cancelled (front-end screens)
constexpr int32_t kResultGameChosen = 20;  // save/load screen: a saved game was chosen
constexpr int32_t kResultSlgEnded = 10;    // the strategy mode has ended
constexpr int32_t kRootLoadChosen = 1;     // to the root: start a game that restores LoadFileName
constexpr int32_t kResultSceneEnded = 0x400000;
constexpr int32_t kResultGameMenu = 0x800000;  // + entry 1 … 5
constexpr int kStateChildRunning = -1;
constexpr int kStateFinished = 99;

class TMode : public TObject {
  public:
    using TMouseEvent =
        std::function<void(TObject* Sender, MouseButton Button, TShiftState Shift, int X, int Y)>;
    using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
    using TClickEvent = std::function<void(TMode* Mode, TModeSprite* Sprite)>;
    using TModeEvent = std::function<void(TMode* Mode)>;
    using TWheelEvent =
        std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
    using TKeyEvent = std::function<void(TObject* Sender, int& Key, TShiftState Shift)>;
    using TReturnEvent = std::function<void(TMode* Mode, const TModeResult& Result)>;

    // Opens a mode over `owner`, which becomes its Parent; the new mode is current.
    explicit TMode(TMode* owner);
    ~TMode() override;
    TMode(const TMode&) = delete;
    TMode& operator=(const TMode&) = delete;

    TMode* Root = nullptr;
    TMode* Owner = nullptr;  // owns this mode; the same as Parent except for the root
    TModeForm* Form = nullptr;
    TMode* Parent = nullptr;

    TMouseEvent OnMouseDown, OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TClickEvent OnClick;
    TModeEvent OnRightClick, OnMiddleClick, OnReattach;
    TWheelEvent OnMouseWheelUp, OnMouseWheelDown;
    TKeyEvent OnKeyUp, OnKeyDown;
    TReturnEvent OnReturn;

    int32_t SavedState = 0;
    TABmpSprite* Screen = nullptr;
    std::vector<std::unique_ptr<TModeSprite>> Sprites;  // sorted by ascending Z
    TSprImageList Images;
    int32_t State = 65535;
    int32_t ResultCode = -1;
    int32_t ParentState = 0;
    std::string ModeName;
    bool DrawParent = false;
    int LoadCount = 0;
    bool SnapshotPending = false;
    TShiftState LastShift = 0;

    // --- virtual operations ---
    virtual void UpdateFrame(TObject* Sender, int LagCount);
    virtual void ReturnResult(const TModeResult& result);
    virtual void MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    virtual void MouseDown(TObject* Sender, MouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TObject* Sender, MouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    virtual void MouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    virtual void KeyDown(TObject* Sender, int& Key, TShiftState Shift);
    virtual void KeyUp(TObject* Sender, int& Key, TShiftState Shift);
    virtual void Click(TModeSprite* Sprite);
    virtual void RightClick(TModeSprite* Sprite);
    virtual void MiddleClick(TModeSprite* Sprite);

    // --- pictures and sprites ---
    // Appends the picture file (cut into cols × rows cells when both are non-zero) to
    // Images; answers the index of the first picture appended.
    int LoadImage(const std::string& name, int cols = 0, int rows = 0);
    // Place a sprite; the mode takes ownership of `sprite` (placing one that is already
    // in this mode only moves it). AddSprite shows Images[image_index] and sets
    // NormalPicture and ImageIndex; AddSpriteTo shows `bitmap`.
    TModeSprite* AddSprite(TModeSprite* sprite, int image_index, int x, int y, int z, int alpha,
                           bool color_key, bool visible);
    TModeSprite* AddSpriteBitmap(TABitmap* bitmap, int x, int y, int z, int alpha, bool color_key,
                                 bool visible);
    TModeSprite* AddSpriteTo(TModeSprite* sprite, TABitmap* bitmap, int x, int y, int z, int alpha,
                             bool color_key, bool visible);
    template <class TSprite>
    TSprite* AddSprite(TSprite* sprite, int image_index, int x, int y, int z, int alpha,
                       bool color_key, bool visible) {
        AddSprite(static_cast<TModeSprite*>(sprite), image_index, x, y, z, alpha, color_key,
                  visible);
        return sprite;
    }
    // A push button showing the four pictures of Images from `first` on (normal, hover,
    // pressed, disabled), opaque, with the hover effect.
    TButtonSprite* AddCellButton(int first, int x, int y, int z, bool color_key,
                                 bool visible = true);
    // The same from picture file `name`, cut into those four cells side by side.
    TButtonSprite* AddStripButton(const std::string& name, int x, int y, int z, bool color_key,
                                  bool visible = true);
    // Loads picture file `name` into the bitmap the sprite shows; X, Y, Z of -1 keep
    // their value. A sprite that ends up off the 1024 × 600 screen is hidden.
    void SetSpritePicture(TModeSprite* sprite, const std::string& name, int x, int y, int z,
                          int alpha, bool color_key, bool visible);
    // The same, but X and Y are always set (only Z keeps its value for -1).
    void SetSpritePictureAt(TModeSprite* sprite, const std::string& name, int x, int y, int z,
                            int alpha, bool color_key, bool visible);
    void SetSpriteBitmap(TModeSprite* sprite, TABitmap* bitmap, int x, int y, int z, int alpha,
                         bool color_key, bool visible);
    // Takes a sprite out of the mode; it is deleted once the event being handled returns.
    void RemoveSprite(TModeSprite* sprite);
    void SortSprites();

    // Draws the sprites into `target` (animating each first), takes the snapshot when
    // asked, then draws the root's sprites (the hint) over it.
    void Draw(TABitmap& target);
    // What Draw does to the sprites, without drawing them: their animations run.
    void AnimateSprites();
    // True when the mode's next frame has work that needs no time to pass (a script
    // between commands, say): the loop then runs it without waiting for the display.
    virtual bool NextFrameAtOnce() const { return false; }
    // Called by the compositor before it draws a frame of this mode (the current one).
    virtual void BeforeCompose() {}
    // Called on the parent right after it opened `child`: hovered buttons return to
    // their normal picture and the child is drawn over this mode.
    void ShowOverParent(TMode* child);
    void Detach();
    void Reattach();
    // Finishes the mode (see the top of this file).
    void Free();
    bool Freed() const { return freed_; }
    // True when `mode` is this mode or one it owns, at any depth.
    bool Owns(const TMode* mode) const;
    // The modes this mode owns (opened and not yet freed).
    const std::vector<TMode*>& Children() const { return children_; }

  protected:
    // The root mode of a window.
    explicit TMode(TModeForm* form);

  private:
    friend class TModeForm;
    void PlaceSprite(TModeSprite* sprite, TABitmap* bitmap, int x, int y, int z, int alpha,
                     bool color_key, bool visible);
    void LoadSpritePicture(TModeSprite* sprite, const std::string& name, int x, int y, int z,
                           int alpha, bool color_key, bool visible, bool keep_xy);
    void ReleaseFormReferences();
    // This mode becomes the current one over its parent, which waits for it (at
    // creation and on reattaching).
    void TakeCurrentRole();

    std::vector<TMode*> children_;  // owned
    bool freed_ = false;
};
