#pragma once
// Sprites: a picture placed on the screen at a position and depth, with an opacity
// and a transparency rule, owned by one mode. TModeSprite carries the timed
// animations (fade, move, cross-fade, rule transition, blink), the hover hint and the
// mouse events; TButtonSprite adds the picture states of a button, toggling and
// dragging. Pictures are not owned by sprites: they belong to the mode's image list
// or to whoever created them.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/abitmap.h"
#include "platform/platform.h"
#include "shell/tobject.h"

class TMode;
class TModeForm;
class TABmpSprite;

// Set from the animation-effects setting: when true every fade, move, cross-fade and
// rule transition ends in the first frame it is drawn (a blink is not shortened).
extern bool SkipEffects;

class TModeSprite : public TObject {
  public:
    using TNotifyEvent = std::function<void(TModeSprite* Sender)>;
    using TMouseEvent =
        std::function<void(TObject* Sender, MouseButton Button, TShiftState Shift, int X, int Y)>;

    TModeSprite();
    ~TModeSprite() override = default;
    TModeSprite(const TModeSprite&) = delete;
    TModeSprite& operator=(const TModeSprite&) = delete;

    // --- what is shown and where ---
    TABitmap* Picture = nullptr;
    int X = 0, Y = 0, Z = 0;
    int DrawX = 0, DrawY = 0, DrawW = 0, DrawH = 0;  // the part inside ClipRect
    int SrcX = 0, SrcY = 0;                          // where that part starts in the picture
    int Alpha = 255;
    bool ColorKey = false;
    uint32_t KeyValue = 0;
    bool Visible = false;
    bool Hittable = false;
    TRect ClipRect{0, 0, kScreenWidth, kScreenHeight};
    int Tag = 0;
    int ImageIndex = -1;
    std::string HintText;  // Shift-JIS; empty = no hint

    TMode* Mode = nullptr;
    TModeForm* Form = nullptr;
    TABmpSprite* Screen = nullptr;

    TABitmap* NormalPicture = nullptr;
    TABitmap* PressedPicture = nullptr;
    TABitmap* DisabledPicture = nullptr;
    TABitmap* HoverPicture = nullptr;

    // --- events, called only when assigned ---
    TNotifyEvent OnClick, OnRightClick, OnMouseEnter, OnMouseLeave, OnMoveEnd, OnAnimate,
        OnDragEnter, OnDragLeave, OnBlinkEnd, OnCrossFadeEnd, OnMaskFadeEnd;
    TMouseEvent OnMouseDown, OnMouseUp;

    // --- animation state ---
    uint32_t AnimStart = 0;     // shared by fade, move, cross-fade and rule transition
    uint32_t AnimDuration = 1;  // milliseconds, at least 1
    bool Fading = false, Moving = false, CrossFading = false, MaskFading = false, Blinking = false;
    int FadeFrom = 0, FadeTo = 0;
    int CrossAlpha = 0, CrossFrom = 0, CrossTo = 0;
    int MoveFromX = 0, MoveFromY = 0, MoveToX = 0, MoveToY = 0;
    TABitmap* FadeTarget = nullptr;  // the picture a cross-fade or rule transition leads to
    TABitmap* FadeRule = nullptr;    // the grey rule picture of a rule transition
    uint32_t BlinkStart = 0, BlinkEnd = 0, BlinkToggle = 0;
    int BlinkInterval = 0;

    // --- drag and hover bookkeeping ---
    int SavedX = 0, SavedY = 0, SavedZ = 0;
    bool SavedHittable = false;
    bool Hovered = false;
    bool HoverEffect = false;

    // --- operations ---
    void SetPicture(TABitmap* bitmap);
    void SetX(int value);
    void SetY(int value);
    // Sets Z and re-sorts the owning mode's sprites by depth.
    void SetZ(int value);
    void SetVisible(bool value);
    // Every animation start marks the screen for drawing, so that it begins even on a
    // screen that composes only when something changed. Durations below 1 ms count as
    // 1 ms (a script may ask for 0 or a negative duration).
    void FadeAlpha(int from, int to, int duration);
    void MoveTo(int x, int y, int duration);
    void CrossFade(int from, int to, int duration);  // set FadeTarget first
    void MaskFade(int from, int to, int duration);   // set FadeTarget and FadeRule first
    void Blink(int interval, int duration);
    // Draws Text into the form's hint sprite: white box, black frame, bytes 1–20 on
    // the first line and 21–40 on the second.
    void ShowHint(const std::string& text);

    // True while any timed animation runs.
    bool Animating() const { return Fading || Moving || CrossFading || MaskFading || Blinking; }
    // True when the pointer at (x, y) hits an opaque pixel of this sprite.
    bool HitAt(int x, int y) const;

    // --- virtual operations, called by the mode framework ---
    virtual void Click();
    virtual void RightClick();
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void Drop();
    virtual void MouseDown(TObject* Sender, MouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TObject* Sender, MouseButton Button, TShiftState Shift, int X, int Y);
    // Runs the timed animations; called once per drawing, before the sprite is drawn.
    virtual void Animate();

  protected:
    void MarkDirty();
    void UpdateDrawRect();
    // Ends the running animation that changes the screen's Animating flag.
    void StopAnimatingFlag();
};

class TButtonSprite : public TModeSprite {
  public:
    enum TKind { PushButton = 0, DragSource = 1, ToggleButton = 2 };
    using TDragStartEvent = TMouseEvent;
    using TDropEvent = std::function<void(TModeSprite* Sender, bool Accepted)>;

    bool Down = false;
    bool Enabled = true;
    int Kind = PushButton;
    bool Toggles = false;
    int SavedHoverX = 0, SavedHoverY = 0;
    TABitmap* DragHoverPicture = nullptr;
    TABitmap* DraggingPicture = nullptr;
    TABitmap* DropOkPicture = nullptr;
    TDragStartEvent OnDragStart;
    TDropEvent OnDrop;

    void SetDown(bool value);
    void SetEnabled(bool value);

    void Click() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(TObject* Sender, MouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TObject* Sender, MouseButton Button, TShiftState Shift, int X, int Y) override;
    void Drop() override;

  private:
    bool Shows(const TABitmap* picture) const { return picture && Picture == picture; }
};
