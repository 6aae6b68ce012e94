#pragma once
// TSaveLoadMode ("SaveLoadMode"): the save screen (over the strategy screen) and the
// load screen (over the title or the strategy screen). Eight slots show the saves of
// the game folder, newest first, each with its map picture and description; the
// list scrolls two slots at a time with the arrows, the wheel and the slider.
//
// Save mode: a slot is overwritten, or the new-save button takes the lowest free
// number. Load mode: the chosen save is checked against the game folder first; a
// save of another version, a damaged one or one the game cannot hold is refused
// with its reason and the screen stays; a save of a changed scenario loads only after
// a Yes/No question. A chosen save sets LoadSlot and LoadFileName and hands 20 to the
// opener; closing without a choice, and a save made, hand 21. Delete asks first.

#include <array>
#include <string>
#include <vector>

#include "frontend/save_game.h"
#include "frontend/save_slots.h"
#include "shell/mode.h"

class TWorldFileSource;

constexpr int kSaveScreenSlots = 8;

class TSaveLoadMode : public TMode {
  public:
    // `game` is what a save is taken from (save mode only); `files` where the data and
    // script files come from for the load checks (nil: the game's own).
    TSaveLoadMode(TMode* owner, bool save_mode, TSavedGameParts game = {},
                  TWorldFileSource* files = nullptr);
    ~TSaveLoadMode() override;

    const bool SaveMode;
    TModeSprite* Backdrop = nullptr;
    TModeSprite* Panel = nullptr;
    TButtonSprite* NewButton = nullptr;
    TButtonSprite* OkButton = nullptr;
    TButtonSprite* DeleteButton = nullptr;
    TButtonSprite* UpButton = nullptr;
    TButtonSprite* DownButton = nullptr;
    TButtonSprite* Slider = nullptr;
    TModeSprite* Track = nullptr;
    std::array<TButtonSprite*, kSaveScreenSlots> Slots{};
    TModeSprite* ConfirmPanel = nullptr;
    TButtonSprite* YesButton = nullptr;
    TButtonSprite* NoButton = nullptr;
    TModeSprite* OldDataPanel = nullptr;
    TButtonSprite* OldDataButton = nullptr;

    std::vector<TSaveEntry> Saves;  // newest first
    int TopIndex = 0;               // always even: the save in the first slot
    int SelectedIndex = -1;         // the selected slot 0 … 7, or -1
    int OkImageIndex = 0;
    bool SliderDragging = false;
    int SliderGrabY = 0;
    int SliderTop = 0, SliderBottom = 0;

    void UpdateFrame(TObject* Sender, int LagCount) override;
    void MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) override;
    void MouseUp(TObject* Sender, MouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) override;
    void MouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos,
                        bool& Handled) override;
    void RightClick(TModeSprite* Sprite) override;

    void RefreshSlots();
    void ClickSlot(int tag);
    void PressOk();
    void PressNew();
    void PressDelete();
    void AnswerDelete(bool yes);
    void CloseOldData();
    void ScrollUp();
    void ScrollDown();

  private:
    void Build();
    TButtonSprite* AddStrip(const std::string& picture, int x, int y, int z);
    void EnableControls(bool on);
    void Close(int32_t code);
    void Save(const std::string& path);
    void Load(int index);
    void ChooseSave(int index);
    void ShowMessage(const std::vector<std::string>& lines);
    void ChildAnswered(int32_t code);
    int Rows() const;
    int SliderYForTop() const;

    TSavedGameParts game_;
    TWorldFileSource* files_;
    std::unique_ptr<TWorldFileSource> own_files_;
    int pending_load_ = -1;  // the save asked about (changed scenario)
    bool closed_ = false;
};
