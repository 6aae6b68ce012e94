#pragma once
// TConfigMode ("ConfigMode"): the configuration screen, opened from the title, the
// game menu and the message window. It edits the three volumes and the text speed
// (minus and plus buttons and a knob that can be dragged) and three switches (voice
// wait, animation effects, skipping text already read). Every change takes effect
// at once; there is no cancel. OK or a right click hands 21 to the opener, saves the
// settings file and applies the settings; the screen frees itself in its next frame.
// Full screen has no switch here: it comes only from the settings file.

#include <array>

#include "shell/mode.h"

class TConfigMode : public TMode {
  public:
    static constexpr int kVolumeStep = 1000;

    explicit TConfigMode(TMode* owner);
    ~TConfigMode() override;

    TModeSprite* Panel = nullptr;
    TModeSprite* Backdrop = nullptr;
    // Per volume row (0 voice, 1 music, 2 effects), Tag = the row.
    std::array<TButtonSprite*, 3> MinusButtons{}, PlusButtons{}, Knobs{};
    TButtonSprite* SpeedMinus = nullptr;
    TButtonSprite* SpeedPlus = nullptr;
    TButtonSprite* SpeedKnob = nullptr;
    // Voice wait, animation effects, skip read; Tag 6, 7, 8 (the setting Tag − 1).
    std::array<TButtonSprite*, 3> Switches{};
    TButtonSprite* OkButton = nullptr;

    int DragRow = -1;  // the volume row whose knob is dragged, -1 none
    bool SpeedDragging = false;
    int DragX = 0;                      // pointer X at the last drag event
    int KnobMin = 0, KnobMax = 0;       // the knobs' X range, the same for every row
    int OnPicture = 0, OffPicture = 0;  // first image indexes of the switch strips
    int MusicVolumeAtOpen = 0;

    void UpdateFrame(TObject* Sender, int LagCount) override;
    void MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) override;
    void MouseUp(TObject* Sender, MouseButton Button, TShiftState Shift, int X, int Y) override;
    void RightClick(TModeSprite* Sprite) override;

    // What the controls do.
    void StepVolume(int row, int delta);
    void StepSpeed(int delta);
    void ToggleSwitch(int tag);
    void PressOk();
    // Hands back 21, saves and applies the settings, and finishes the screen.
    void Close();

    // Where a knob stands for `value` out of `max`.
    int KnobXFor(int32_t value, int32_t max) const;

  private:
    void Build();
    TButtonSprite* AddStripButton(int first_image, int x, int y, bool color_key,
                                  bool with_disabled);
    void ShowSwitch(int k);
    void DragTo(int x);
    void EndDrags();

    bool closed_ = false;
};

// Opens the configuration screen over `opener`, whose screen stays visible beneath.
TConfigMode* OpenConfigScreen(TMode* opener);
