/*
 * Runs the save and load screen as a small state machine: the first frame builds the sprites,
 * later frames wait for a dialog's answer or free the finished screen. Clicks arrive through the
 * sprite callbacks set in Build and end in Save, Load or the delete question. A visible slot and a
 * save are linked by TopIndex plus the slot number, so a change to the list or to TopIndex has to
 * be followed by RefreshSlots. The result goes to the parent's ResultCode through Close, which
 * takes effect once.
 */
#include "frontend/save_load_mode.h"

#include <algorithm>

#include "dialogs/confirm_dlg_mode.h"
#include "dialogs/dialog_lines.h"
#include "dialogs/player_notice.h"
#include "frontend/load_game.h"
#include "media/font.h"
#include "media/log.h"
#include "media/picture_decoder.h"
#include "media/sjis.h"
#include "media/text_draw.h"
#include "platform/common/safe_file.h"
#include "script/load_slot.h"
#include "shell/abmp_sprite.h"
#include "shell/main_form.h"
#include "shell/picture_source.h"
#include "world/world_loader.h"

namespace {

// The panel's z is the base for the controls on it, which are placed at kPanelZ + 1 and up. The
// question panels use 160 and their buttons 161, so they cover everything else here.
constexpr int kPanelX = 53, kPanelY = 38, kPanelZ = 100;
constexpr int kSubPanelX = 240, kSubPanelY = 268;
constexpr int kSlotSound = 904, kClickSound = 102, kRefusedSound = 110, kScrollSound = 114;
// Contexts of the dialogs the screen opens over itself.
constexpr int32_t kMessageContext = 0x0100;
// ChildAnswered compares the answer with kind + context + button, so this has to differ from
// kMessageContext for a closed message not to pass for a Yes to loading.
constexpr int32_t kChangedScenarioContext = 0x0200;

// Stays silent when there is no main form.
void PlayEffect(int no) {
    if (MainForm) MainForm->PlaySE(no);
}

TFont SlotFont(int height, uint32_t colour) {
    TFont font;
    font.Name = SJ("ＭＳ ゴシック");
    font.Height = height;
    font.Color = colour;
    return font;
}

// The fields of a slot label ("camp,difficulty,date,phase,time"); missing ones are
// empty.
std::array<std::string, 5> LabelFields(const std::string& label) {
    std::array<std::string, 5> fields;
    size_t field = 0, start = 0;
    while (field < fields.size()) {
        // The fifth field takes the whole rest of the label without looking for another comma.
        // "a,b,c,d,e" gives five fields, while "a,b" gives "a", "b" and three empty ones.
        const size_t comma = field + 1 < fields.size() ? label.find(',', start) : std::string::npos;
        fields[field++] =
            label.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return fields;
}

// A reason in English, cut into lines the message dialog can show.
std::vector<std::string> Wrapped(const std::string& text, size_t width = 44) {
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        // The 1 counts the joining space: a line of 40 takes a word of 3 (44 in all), but a word
        // of 4 starts a new line. A word longer than the width is not split and gets a line of its
        // own.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        at = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

TSaveLoadMode::TSaveLoadMode(TMode* owner, bool save_mode, TSavedGameParts game,
                             TWorldFileSource* files)
    : TMode(owner), SaveMode(save_mode), game_(game), files_(files) {
    ModeName = "SaveLoadMode";
    State = 1;
    // The source made here is owned by the screen and lives as long as it does; one passed in
    // stays the caller's and has to outlive the screen.
    if (files_ == nullptr) {
        own_files_ = std::make_unique<TGameWorldSource>();
        files_ = own_files_.get();
    }
}

TSaveLoadMode::~TSaveLoadMode() = default;

void TSaveLoadMode::UpdateFrame(TObject* Sender, int LagCount) {
    TMode::UpdateFrame(Sender, LagCount);
    switch (State) {
        case 1:
            Build();
            State = 2;
            break;
        case kStateChildRunning:
            // -1 means that the dialog has not answered yet. The code is cleared and State set
            // back to 2 before ChildAnswered runs, because that call may open the way to Close,
            // whose finished state must not be overwritten afterwards.
            if (ResultCode != -1) {
                const int32_t code = ResultCode;
                ResultCode = -1;
                State = 2;
                ChildAnswered(code);
            }
            break;
        case kStateFinished:
            Screen->Dirty = true;
            Free();
            break;
        default:
            break;
    }
}

TButtonSprite* TSaveLoadMode::AddStrip(const std::string& picture, int x, int y, int z) {
    return AddStripButton(picture, x, y, z, true);
}

// Creates all sprites once, on the first frame. The order matters: the slots, the slider and its
// limits have to exist before RefreshSlots, which fills the slots and positions the slider.
void TSaveLoadMode::Build() {
    SelectedIndex = -1;
    Saves = ScanSaves();
    Backdrop = AddSprite(new TModeSprite, LoadImage("Pic00000.jpg"), 0, 0, 0, 128, false, true);
    Panel = AddSprite(new TModeSprite, LoadImage(SaveMode ? "Dlg_Save.jpg" : "Dlg_Load.jpg"),
                      kPanelX, kPanelY, kPanelZ, 255, true, true);
    const int px = Panel->X, py = Panel->Y;
    NewButton = AddStrip("Btn_SVSave.jpg", px + 23, py + 479, kPanelZ + 1);
    OkButton = AddStrip("Btn_SVClose.jpg", px + 484, py + 479, kPanelZ + 1);
    OkImageIndex = OkButton->ImageIndex;
    // Shares its place with the new-save button; the line below hides the one that does not belong
    // to the mode.
    DeleteButton = AddStrip("Btn_SVDel.jpg", px + 23, py + 479, kPanelZ + 1);
    (SaveMode ? DeleteButton : NewButton)->SetVisible(false);
    NewButton->OnClick = [this](TModeSprite*) { PressNew(); };
    OkButton->OnClick = [this](TModeSprite*) { PressOk(); };
    DeleteButton->OnClick = [this](TModeSprite*) { PressDelete(); };

    for (int i = 0; i < kSaveScreenSlots; ++i) {
        // Loads the panel as two pictures, normal at `first` and pressed at `first + 1`. Every
        // slot has its own pair, since RefreshSlots draws a different save onto each.
        const int first = LoadImage("Pnl_SVSlot.jpg", 2, 1);
        // Slots fill two columns row by row: slot 5 has i % 2 = 1 and i / 2 = 2, so it is the
        // right one in the third row.
        auto* slot = AddSprite(new TButtonSprite, first, px + (i % 2) * 289 + 58,
                               py + (i / 2) * 107 + 38, kPanelZ + 1, 255, false, true);
        slot->PressedPicture = Images.Get(first + 1);
        slot->Tag = i;
        slot->OnClick = [this](TModeSprite* sender) { ClickSlot(sender->Tag); };
        // A slot pressed but left with the mouse goes back to its normal picture; the selected one
        // keeps the pressed picture, which is what marks it.
        slot->OnMouseLeave = [this](TModeSprite* sender) {
            auto* s = static_cast<TButtonSprite*>(sender);
            if (s->Picture == s->PressedPicture && s->Tag != SelectedIndex) {
                s->SetDown(false);
                s->SetPicture(s->NormalPicture);
            }
        };
        Slots[size_t(i)] = slot;
    }

    UpButton = AddStrip("ScBtn_UP.png", px + 650, py + 36, kPanelZ + 6);
    DownButton = AddStrip("ScBtn_DW.png", px + 650, py + 422, kPanelZ + 6);
    for (TButtonSprite* b : {UpButton, DownButton})
        b->OnMouseLeave = [](TModeSprite* s) { s->SetPicture(s->NormalPicture); };
    UpButton->OnClick = [this](TModeSprite*) { ScrollUp(); };
    DownButton->OnClick = [this](TModeSprite*) { ScrollDown(); };
    const int up_bottom = UpButton->Y + (UpButton->Picture ? UpButton->Picture->Height() : 0);
    Slider = AddStrip("ScBtn_Slider.png", UpButton->X, up_bottom, kPanelZ + 2);
    Slider->HoverEffect = false;
    // Only starts the drag. MouseMove and MouseUp of the mode carry it on, so it continues when
    // the pointer leaves the slider.
    Slider->OnMouseDown = [this](TObject*, MouseButton button, TShiftState, int, int y) {
        if (button != MouseButton::Left) return;
        SliderDragging = true;
        SliderGrabY = y;
    };
    Track = AddSprite(new TModeSprite, LoadImage("ScBtn_LineSV.png"), UpButton->X + 10,
                      up_bottom - 2, kPanelZ + 1, 255, true, true);
    SliderTop = up_bottom - 2;
    // The limits apply to the slider's top edge, so its own height is taken off for it to stop
    // just above the down arrow.
    SliderBottom = DownButton->Y - (Slider->Picture ? Slider->Picture->Height() : 0) - 2;

    RefreshSlots();

    ConfirmPanel = AddSprite(new TModeSprite, LoadImage("Dlg_ConfirmYN.jpg"), kSubPanelX,
                             kSubPanelY, 160, 255, false, false);
    // The question is drawn into the picture once here; asking later only makes the panel visible.
    if (ConfirmPanel->Picture)
        DrawTextSmooth(*ConfirmPanel->Picture, 6, 12, SJ("削除しますか？"),
                       SlotFont(14, MakePixel(0, 0, 0)));
    auto hidden_button = [this](const std::string& picture, int x, int y) {
        TButtonSprite* button = AddStrip(picture, x, y, 161);
        button->SetVisible(false);
        return button;
    };
    YesButton = hidden_button("Btn_Yes.jpg", kSubPanelX + 25, kSubPanelY + 46);
    NoButton = hidden_button("Btn_No.jpg", kSubPanelX + 214, kSubPanelY + 46);
    YesButton->Tag = 1;
    NoButton->Tag = 2;
    YesButton->OnClick = [this](TModeSprite*) { AnswerDelete(true); };
    NoButton->OnClick = [this](TModeSprite*) { AnswerDelete(false); };

    OldDataPanel = AddSprite(new TModeSprite, LoadImage("Dlg_Confirm.jpg"), kSubPanelX, kSubPanelY,
                             160, 255, false, false);
    if (OldDataPanel->Picture) {
        const TFont white = SlotFont(14, MakePixel(255, 255, 255));
        DrawTextStyled(1, 6, 5, *OldDataPanel->Picture, MakePixel(0, 0, 0), white,
                       SJ("古いデータが含まれているため"));
        DrawTextStyled(1, 6, 23, *OldDataPanel->Picture, MakePixel(0, 0, 0), white,
                       SJ("ロードできません"));
    }
    OldDataButton = hidden_button("Btn_dl000.jpg", kSubPanelX + 123, kSubPanelY + 46);
    OldDataButton->OnClick = [this](TModeSprite*) { CloseOldData(); };
    Screen->Dirty = true;
}

// Rounds up, so a last single save still counts as a row: 9 saves make 5 rows.
int TSaveLoadMode::Rows() const {
    return (static_cast<int>(Saves.size()) + 1) / 2;
}

int TSaveLoadMode::SliderYForTop() const {
    const int rows = Rows();
    // Two rows would make the divisor below zero. With 5 rows and a travel of 300, TopIndex 2
    // gives 1 * 300 / 3, which is 100 below SliderTop.
    if (rows <= 2) return SliderTop;
    return SliderTop + (TopIndex / 2) * (SliderBottom - SliderTop) / (rows - 2);
}

// Redraws the eight slots for the saves from TopIndex on and drops the selection. Call it after
// any change of Saves or TopIndex, because the slot pictures hold the text of the saves they last
// showed.
void TSaveLoadMode::RefreshSlots() {
    const TFont font = SlotFont(16, MakePixel(0, 0, 0));
    const std::unique_ptr<TStgBitmap> blank = LoadPictureFile("Pnl_SVSlot.jpg");
    for (int i = 0; i < kSaveScreenSlots; ++i) {
        TButtonSprite* slot = Slots[size_t(i)];
        // The blank panels, then the save's picture and fields on both.
        const int first = slot->ImageIndex;
        TABitmap* normal = Images.Get(first);
        TABitmap* pressed = Images.Get(first + 1);
        // Wipes the earlier save's text and picture from both panels before drawing. `normal` and
        // `pressed` were fetched before this and are used after it, so the replacement has to keep
        // those bitmaps in place.
        Images.ReplaceStrip(first, *blank, 2);
        slot->SetDown(false);
        slot->SetPicture(normal);
        slot->SetEnabled(false);
        const int e = TopIndex + i;
        // Slots past the end of the list stay blank and disabled, so a click cannot select a save
        // that does not exist.
        if (e >= static_cast<int>(Saves.size())) continue;
        const TSaveEntry& save = Saves[size_t(e)];
        TABitmap thumbnail;
        TFileRead picture = ReadFileSafely(SlotPicturePath(save.Path), TFileKind::Picture);
        std::string error;
        // A missing or undecodable picture is no error: the slot then shows its text on the blank
        // panel and can still be chosen.
        const bool has_picture = picture.Ok() && DecodeJpeg(picture.bytes.data(),
                                                            picture.bytes.size(), thumbnail, error);
        const std::array<std::string, 5> fields = LabelFields(save.Label);
        // Both pictures get the same content, so the text does not vanish when the slot is pressed
        // or selected.
        for (TABitmap* target : {normal, pressed}) {
            if (target == nullptr) continue;
            if (has_picture)
                CopyPixels(*target, 3, 3, thumbnail, 0, 0, thumbnail.Width(), thumbnail.Height());
            DrawTextSmooth(*target, 134, 4, fields[0], font);
            DrawTextSmooth(*target, 262, 4, fields[1], font);
            DrawTextSmooth(*target, 134, 24, fields[2], font);
            DrawTextSmooth(*target, 134, 44, fields[3] + SJ("フェイズ"), font);
            DrawTextSmooth(*target, 134, 84, fields[4], font);
        }
        slot->SetPicture(normal);
        slot->SetEnabled(true);
    }
    if (static_cast<int>(Saves.size()) > kSaveScreenSlots) {
        Slider->SetY(SliderYForTop());
    }
    // The selection is a slot number, not a save; after a scroll or delete the same number may
    // stand for another save.
    SelectedIndex = -1;
    Screen->Dirty = true;
}

void TSaveLoadMode::EnableControls(bool on) {
    for (TButtonSprite* b : {NewButton, OkButton, DeleteButton, UpButton, DownButton})
        b->SetEnabled(on);
    // Switching on again leaves out slots without a save, as RefreshSlots does.
    for (int i = 0; i < kSaveScreenSlots; ++i)
        Slots[size_t(i)]->SetEnabled(on && TopIndex + i < static_cast<int>(Saves.size()));
}

void TSaveLoadMode::ClickSlot(int tag) {
    PlayEffect(kSlotSound);
    for (TButtonSprite* slot : Slots) {
        slot->SetDown(false);
        slot->SetPicture(slot->NormalPicture);
    }
    Slots[size_t(tag)]->SetDown(true);
    // A second click on the selected slot counts as pressing OK, so it saves or loads right away.
    if (tag == SelectedIndex) {
        PressOk();
        return;
    }
    // The close button now reads OK.
    const int ok = LoadImage("Btn_SVOK.jpg", 4, 1);
    OkButton->NormalPicture = Images.Get(ok);
    OkButton->HoverPicture = Images.Get(ok + 1);
    OkButton->PressedPicture = Images.Get(ok + 2);
    OkButton->DisabledPicture = Images.Get(ok + 3);
    OkButton->SetPicture(OkButton->NormalPicture);
    SelectedIndex = tag;
}

// The first call wins: a later one cannot change the code already handed to the parent. The screen
// is not freed here but in the next UpdateFrame, so callers may still finish their work on it.
void TSaveLoadMode::Close(int32_t code) {
    if (closed_) return;
    closed_ = true;
    if (Parent) Parent->ResultCode = code;
    State = kStateFinished;
}

void TSaveLoadMode::PressOk() {
    if (closed_) return;
    PlayEffect(kClickSound);
    // Without a selection this button closes the screen, in both modes.
    if (SelectedIndex == -1) {
        PlayEffect(kRefusedSound);
        Close(kResultBack);
        return;
    }
    // Turns the slot into a list index: with TopIndex 4, slot 3 stands for Saves[7].
    const int index = TopIndex + SelectedIndex;
    if (SaveMode) {
        Save(Saves[size_t(index)].Path);
    } else {
        Load(index);
    }
}

void TSaveLoadMode::PressNew() {
    if (closed_) return;
    PlayEffect(kClickSound);
    SelectedIndex = -1;
    // Asks the folder rather than the list on screen, so a file created since Build is not
    // overwritten.
    const std::optional<int> number = FreeSlotNumber();
    if (!number) {
        ShowMessage({SJ("セーブできません"), "All 1000 save slots are taken."});
        return;
    }
    Save(SlotFilePath(*number));
}

void TSaveLoadMode::Save(const std::string& path) {
    // May be null, in which case SaveGame writes no picture.
    TABitmap* thumbnail = ThumbBitmap;
    // On failure the screen stays open behind the message, so the player can try another slot;
    // only a finished save closes it.
    if (auto error = SaveGame(game_, path, thumbnail)) {
        LogError("the game could not be saved: " + *error);
        ShowMessage(FileFailureNotice(SJ("セーブできませんでした"), *error));
        return;
    }
    Close(kResultBack);
}

// Checks in two steps: the version string from the list first, then the file itself. Nothing is
// restored here; a good save is handed to the opener by ChooseSave.
void TSaveLoadMode::Load(int index) {
    const TSaveEntry& save = Saves[size_t(index)];
    if (save.Version != ProgramVersionString()) {
        PlayEffect(kRefusedSound);
        // The old-data panel is part of this screen, not a child dialog: State stays 2, and the
        // controls are locked until CloseOldData frees them.
        EnableControls(false);
        OldDataPanel->SetVisible(true);
        OldDataButton->SetVisible(true);
        return;
    }
    const TLoadResult check = CheckSaveFile(save.Path, *files_, false);
    switch (check.Status) {
        case TLoadStatus::Loaded:
            ChooseSave(index);
            break;
        case TLoadStatus::ScenarioChanged:
            // Kept because the dialog's answer carries just a code, not the save it was about.
            pending_load_ = index;
            DialogLines.Clear();
            DialogLines.Add(SJ("ゲームのデータが変更されています。"));
            DialogLines.Add(SJ("それでもロードしますか？"));
            State = kStateChildRunning;
            OpenConfirmDialog(this, kConfirmYesNoDlgKind, kChangedScenarioContext);
            break;
        case TLoadStatus::Refused: {
            PlayEffect(kRefusedSound);
            LogError("the save " + save.Path + " cannot be loaded: " + check.Message);
            std::vector<std::string> lines = {SJ("ロードできません")};
            for (std::string& line : Wrapped(check.Message)) lines.push_back(std::move(line));
            ShowMessage(lines);
            break;
        }
    }
}

void TSaveLoadMode::ChooseSave(int index) {
    // Counts from 1 by position in the sorted list, so it is not the number in the file name;
    // LoadFileName identifies the file.
    LoadSlot = index + 1;
    LoadFileName = Saves[size_t(index)].Path;
    Close(kResultGameChosen);
}

void TSaveLoadMode::ShowMessage(const std::vector<std::string>& lines) {
    State = kStateChildRunning;
    OpenNoticeDialog(this, lines, kMessageContext);
}

void TSaveLoadMode::ChildAnswered(int32_t code) {
    // Closed messages arrive here too, with their own context. Anything but Yes to the
    // changed-scenario question leaves the screen open, since UpdateFrame has already set State
    // back to 2.
    if (code == kConfirmYesNoDlgKind + kChangedScenarioContext + kDlgButtonYes &&
        pending_load_ >= 0) {
        // Has to be set before the screen closes, so that it is in place when the opener acts on
        // the chosen save.
        LoadChangedScenario = true;
        ChooseSave(pending_load_);
    }
    pending_load_ = -1;
}

void TSaveLoadMode::PressDelete() {
    if (SelectedIndex == -1) {
        PlayEffect(kRefusedSound);
        return;
    }
    PlayEffect(kClickSound);
    // Locks the list while the question is shown. SelectedIndex is left alone, as AnswerDelete
    // needs it to find the save.
    EnableControls(false);
    for (TModeSprite* s :
         {ConfirmPanel, static_cast<TModeSprite*>(YesButton), static_cast<TModeSprite*>(NoButton)})
        s->SetVisible(true);
}

void TSaveLoadMode::AnswerDelete(bool yes) {
    for (TModeSprite* s :
         {ConfirmPanel, static_cast<TModeSprite*>(YesButton), static_cast<TModeSprite*>(NoButton)})
        s->SetVisible(false);
    PlayEffect(kClickSound);
    EnableControls(true);
    if (yes && SelectedIndex >= 0) {
        const size_t index = size_t(TopIndex + SelectedIndex);
        std::string error;
        if (!DeleteSave(Saves[index].Path, &error)) LogError(error);
        Saves.erase(Saves.begin() + static_cast<std::ptrdiff_t>(index));
        // Steps back one row when the deleted save was the last one in view: with TopIndex 2 and 3
        // saves shrinking to 2, TopIndex becomes 0. The step of 2 keeps it even.
        if (TopIndex >= static_cast<int>(Saves.size()) && TopIndex >= 2) TopIndex -= 2;
        RefreshSlots();
    }
}

void TSaveLoadMode::CloseOldData() {
    EnableControls(true);
    OldDataPanel->SetVisible(false);
    OldDataButton->SetVisible(false);
}

void TSaveLoadMode::ScrollUp() {
    if (TopIndex <= 0) return;
    PlayEffect(kScrollSound);
    TopIndex -= 2;
    RefreshSlots();
}

void TSaveLoadMode::ScrollDown() {
    // Stops once the last save is in view. With 10 saves, TopIndex 0 gives 9 < 8 and scrolls to 2;
    // there 9 < 10 ends it.
    if (static_cast<int>(Saves.size()) - 1 < TopIndex + kSaveScreenSlots) return;
    PlayEffect(kScrollSound);
    TopIndex += 2;
    RefreshSlots();
}

void TSaveLoadMode::MouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos,
                                 bool& Handled) {
    TMode::MouseWheelUp(Sender, Shift, MousePos, Handled);
    // The wheel can turn before Build has made the button, hence the null test. Following the
    // arrow's enabled state also blocks the wheel while a question panel locks the controls.
    if (UpButton != nullptr && UpButton->Enabled) ScrollUp();
}

void TSaveLoadMode::MouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos,
                                   bool& Handled) {
    TMode::MouseWheelDown(Sender, Shift, MousePos, Handled);
    if (DownButton != nullptr && DownButton->Enabled) ScrollDown();
}

void TSaveLoadMode::MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    TMode::MouseMove(Sender, Shift, X, Y);
    if (!SliderDragging || static_cast<int>(Saves.size()) <= kSaveScreenSlots) return;
    // Moves by the distance since the last event, not to the pointer itself, so the slider does
    // not jump to it when grabbed off its edge.
    const int y = std::clamp(Slider->Y + (Y - SliderGrabY), SliderTop, SliderBottom);
    SliderGrabY = Y;
    Slider->SetY(y);
    // Guards the division. With 10 saves (5 rows) and half of the travel, 3 * 150 / 300 gives row
    // 1, so TopIndex 2. The slots keep their old content until MouseUp redraws them, which spares
    // reading pictures on each move.
    if (SliderBottom > SliderTop)
        TopIndex = 2 * ((Rows() - 2) * (y - SliderTop) / (SliderBottom - SliderTop));
    Screen->Dirty = true;
}

void TSaveLoadMode::MouseUp(TObject* Sender, MouseButton Button, TShiftState Shift, int X, int Y) {
    TMode::MouseUp(Sender, Button, Shift, X, Y);
    if (!SliderDragging) return;
    SliderDragging = false;
    // Snaps the slider from where it was dropped to the exact place of the row in TopIndex.
    if (static_cast<int>(Saves.size()) > kSaveScreenSlots) Slider->SetY(SliderYForTop());
    RefreshSlots();
}

void TSaveLoadMode::RightClick(TModeSprite* Sprite) {
    TMode::RightClick(Sprite);
    // Ignored before Build, while a dialog is open and after closing, so it cannot end the screen
    // underneath its own dialog.
    if (State != 2 || closed_) return;
    PlayEffect(kClickSound);
    Close(kResultBack);
}
