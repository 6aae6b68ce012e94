#pragma once
// TModeForm: the window that hosts the modes. It holds the root mode and the current
// mode, turns window input into mode and sprite events (hover, press, click, drag),
// runs the frame handler and owns the compositor.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "shell/abmp_sprite.h"
#include "shell/mode.h"
#include "shell/tobject.h"

class TModeForm : public TObject {
  public:
    TModeForm();
    ~TModeForm() override;
    TModeForm(const TModeForm&) = delete;
    TModeForm& operator=(const TModeForm&) = delete;

    TMode* RootMode = nullptr;
    bool InputEnabled = true;
    TModeSprite* PressSprite = nullptr;
    uint32_t CreatedAt = 0;
    TPoint DragOffset;
    bool Dragging = false;
    TModeSprite* DragSprite = nullptr;
    TModeSprite* HoverSprite = nullptr;
    TMode* CurMode = nullptr;
    TPoint MousePos;
    bool LeftDown = false, RightDown = false, MiddleDown = false;
    TPoint PressPos;
    std::unique_ptr<TABmpSprite> Screen;
    TModeSprite* HintSprite = nullptr;
    // Copy of the last composed frame when a mode asks for it (SnapshotPending).
    TABitmap* SnapshotBitmap = nullptr;

    // The frame handler: hover detection, the current mode's UpdateFrame, composition.
    virtual void FrameTick(TObject* Sender, int LagCount);

    void MouseMoveHandler(TObject* Sender, TShiftState Shift, int X, int Y);
    void MouseDownHandler(TObject* Sender, MouseButton Button, TShiftState Shift, int X, int Y);
    void MouseUpHandler(TObject* Sender, MouseButton Button, TShiftState Shift, int X, int Y);
    void WheelUpHandler(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    void WheelDownHandler(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    void KeyDownHandler(TObject* Sender, int& Key, TShiftState Shift);
    void KeyUpHandler(TObject* Sender, int& Key, TShiftState Shift);
    // Hands one platform input event to the handler above that takes it.
    void DispatchInput(const TInputEvent& event);

    void UpdateHover();
    // Brings the hover up to date at a button's press or release. Hover detection runs
    // once a frame, and a button can come before the frame after a move: a tap on a
    // touch screen, or the click that brings back an inactive window, which runs no
    // frames. The button then acts on the sprite under it, not on the one hovered last.
    void HoverAtButton(int X, int Y);
    TModeSprite* SpriteAtPointer() const;
    void ResetInput();
    // Composes (when needed) and shows the frame.
    void Present();
    // A long step shows what it did so far (the area the computer is busy with): here
    // at once; the real window paces it with the frames (see TMainForm).
    virtual void PresentProgress() { Present(); }

    // Deletes the modes and sprites freed while an event was handled. The loop calls it
    // after every event, step and frame; nothing may still be running inside them.
    void CollectGarbage();

  private:
    friend class TMode;
    void Bury(std::unique_ptr<TMode> mode);
    void Bury(std::unique_ptr<TModeSprite> sprite);
    // Clears every pointer the form keeps to `sprite`.
    void Forget(const TModeSprite* sprite);

    std::vector<std::unique_ptr<TMode>> dead_modes_;
    std::vector<std::unique_ptr<TModeSprite>> dead_sprites_;
    bool destroying_ = false;
};
