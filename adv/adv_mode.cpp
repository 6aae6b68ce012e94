/*
 * Runs a story scene as a state machine: UpdateFrame handles one state per call, going from create
 * through load to run, then either to hand-back and detach or to finish and close. While it runs,
 * RunFrame steps the interpreter, whose commands draw on sprites found by layer number. SceneState
 * is what the scene should show and Shown is what the layers were last given, so ApplySceneState
 * loads just the differences. The opener's screen is kept as a frozen picture, and its copies into
 * the two background pictures can be put off until Layer is asked for them. Input reaches the
 * script through State, SkipMode and ClickCount.
 */
#include "adv/adv_mode.h"

#include <cstdio>

#include "adv/scene_host.h"
#include "adv/scene_request.h"
#include "media/log.h"
#include "media/stg_bitmap.h"
#include "script/game_state.h"
#include "script/load_slot.h"
#include "script/script_vars.h"
#include "shell/abmp_sprite.h"
#include "world/world_ops.h"

// These are globals and outlive a scene: a reattach clears SkipMode, and RestoreAfterLoad clears
// BacklogActive.
bool SkipMode = false;
int32_t ClickCount = 0;
bool BacklogActive = false;

namespace {

// The value no SceneState field holds, so that a reapply loads everything again.
constexpr int32_t kShownNothing = 30000;

struct TLayerPlace {
    int Number;
    int X, Y, Z;
};
// Slot 1 stands in the middle, slot 2 lies 200 to the left and slot 3 200 to the right. Their Z of
// 1 to 3 falls between the background at 0 and the window frame at 7.
constexpr TLayerPlace kSlotLayers[] = {{1, 0, 0, 1}, {2, -200, 0, 2}, {3, 200, 0, 3}};

// Pads to five digits but does not cut longer numbers: "pic" and 42 give "pic00042.jpg". With a
// three-letter prefix even the longest int32_t fits the buffer.
std::string FiveDigits(const char* prefix, int32_t number) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%05d.jpg", prefix, static_cast<int>(number));
    return buffer;
}

// An exact, case-sensitive match; any other name counts as a single scene. The kind decides
// whether the end of the script hands control back or closes, and whether ResetForPass and
// kAdvLoad start the script afresh.
int32_t KindOf(const std::string& script) {
    if (script == "mainscr.txt") return kMainScript;
    if (script == "opening.txt") return kOpeningScript;
    return kSceneScript;
}

}  // namespace

// The order matters. The interpreter gets its variables, position record and kind before lines are
// loaded, and the lines must be there before a saved line state is restored or a label is looked
// up. FreezeScreen has to run before CreateLayers, which copies snapshot_ into both background
// pictures.
TAdvMode::TAdvMode(TMode* owner) : TMode(owner) {
    ModeName = "AdvMode";
    State = kAdvCreate;
    ScriptName = SceneScript;
    Script = std::make_unique<TAdvXcript>();
    Script->Vars = &ScriptVars;
    Script->Owner = this;
    Script->Position = &GameStateRec;
    Script->OnScriptEnd = [this](TXcript& script) {
        script.ProgramCounter() = 0;
        // A main script that runs off its end hands control back as RETURN2TITLE
        // does (else the strategy game would wait for it for ever); a single scene or
        // the opening that runs off its end closes.
        if (Script->ScriptKind == kMainScript) {
            DebugLog("end of " + ScriptName + ": control goes back");
            // Leaving kAdvRun is also what ends the stepping loop in RunFrame.
            State = kAdvHandBack;
        } else {
            State = kStateFinished;
        }
    };
    SystemMessages.clear();
    if (Parent && Parent->ModeName == "SlgMode") WorldMode = Parent;
    Script->SkipReadEnabled = [] { return SceneHost().SkipRead(); };
    Script->ScriptKind = KindOf(ScriptName);
    // The whole table is searched for the name before a free slot is taken, so a script is
    // recorded once. With A in slot 0, adding B fills slot 1, and adding A again answers false, as
    // does a full table. The recorded names are what LoadScriptLines appends when a saved game is
    // restored.
    Script->OnAddApprove = [](std::string_view name) {
        for (int i = 0; i < kAddedScriptSlots; ++i)
            if (GameStateRec.AddedScripts[i].View() == name) return false;
        for (int i = 0; i < kAddedScriptSlots; ++i) {
            if (GameStateRec.AddedScripts[i].Empty()) {
                GameStateRec.AddedScripts[i].Assign(name);
                return true;
            }
        }
        return false;
    };
    RegisterCommands();

    LoadScriptLines(ScriptName);
    const TShortString16& list = GameStateRec.AddedScripts[kAddedListSlot];
    // While restoring, the list named in the save wins over the requested one; a save that names
    // none falls back to SceneList.
    LoadLineList(Restoring() && !list.Empty() ? std::string(list.View()) : SceneList);
    if (Restoring()) Script->RestoreLineState(SavedLineState.CondResult, SavedLineState.IfLine);
    if (Script->ScriptKind == kSceneScript && !SceneLabel.empty()) Script->GotoLabel(SceneLabel);

    FreezeScreen();
    StartWindowText(Text, DefaultFontName());
    Text.ReadVariable = [](int number) { return ScriptVars[number]; };
    OnReattach = [this](TMode*) { OnReattachHandler(); };
}

void TAdvMode::SetWorldContext(TWorldCommandContext* context) {
    WorldContext = context;
    if (context != nullptr && context->World != nullptr) {
        // The lambda captures the world pointer at this moment, not the context, so the world must
        // live as long as the script can ask queries.
        Script->SetQueryHandler(
            [world = context->World](std::string_view key) { return AreaQuery(*world, key); });
    }
}

TAdvMode::~TAdvMode() = default;

bool TAdvMode::Restoring() const {
    return LoadSlot != 0;
}

void TAdvMode::LoadLineList(std::string_view name) {
    // Cleared before loading, so a list that cannot be found leaves an empty list and not the
    // lines of the previous one.
    LineList.Clear();
    if (name.empty()) return;
    auto lines = Script->Loader ? Script->Loader(name) : std::nullopt;
    if (!lines) {
        LogError("message line list not found: " + std::string(name));
        return;
    }
    LineList.Assign(std::move(*lines));
}

// Asking for layer 0 or 99 has side effects: copies that were put off are made now, before the
// caller can draw on or replace a picture. Code that just looks at the sprite's own fields should
// use LayerSprite instead.
TModeSprite* TAdvMode::Layer(int number) const {
    TModeSprite* layer = LayerSprite(number);
    if (layer != nullptr && backgrounds_pending_ &&
        (number == kLayerBackground || number == kLayerSnapshot))
        TakeFrozenBackgrounds();
    // Whoever asks for the frozen layer may draw on it or give it another picture.
    if (number == kLayerSnapshot) {
        RedrawFrozenScreen();
        // From here on FreezeScreen can't reuse this picture and will copy the back buffer again.
        snapshot_is_screen_ = false;
    }
    return layer;
}

void TAdvMode::BeforeCompose() {
    RedrawFrozenScreen();
}

void TAdvMode::RedrawFrozenScreen() const {
    if (!frozen_stale_) return;
    // Cleared before the checks below, so that a picture somebody has drawn on meanwhile is not
    // overwritten later because of an old mark.
    frozen_stale_ = false;
    if (!snapshot_is_screen_ || Parent == nullptr) return;
    // As the compositor would have drawn the opener's frame.
    snapshot_.Fill(Screen->BackColour);
    // An opener that shows its own parent behind it needs that parent drawn first, or its part of
    // the frame would be just the back colour.
    if (Parent->DrawParent && Parent->Parent) Parent->Parent->Draw(snapshot_);
    Parent->Draw(snapshot_);
}

void TAdvMode::FreezeScreen() {
    // Frames that draw nothing leave the back buffer as it is; then a frozen copy
    // that nobody has touched since it was taken is still the screen.
    const bool still_the_screen = snapshot_is_screen_ && !Screen->DrawFrames &&
                                  Screen->ComposeCount == snapshot_frames_ &&
                                  snapshot_.Width() == Screen->BackBuffer.Width() &&
                                  snapshot_.Height() == Screen->BackBuffer.Height();
    if (!still_the_screen) snapshot_ = Screen->BackBuffer;
    snapshot_is_screen_ = true;
    // An equal ComposeCount at the next freeze tells that no frame was composed in between.
    snapshot_frames_ = Screen->ComposeCount;
}

TModeSprite* TAdvMode::LayerSprite(int number) const {
    // Uses find, since operator[] would add a null entry for a number the scene doesn't have.
    const auto found = layers_.find(number);
    return found == layers_.end() ? nullptr : found->second;
}

void TAdvMode::TakeFrozenBackgrounds() const {
    // The frozen picture must be brought up to date first, or both copies would take over a stale
    // screen.
    RedrawFrozenScreen();
    backgrounds_pending_ = false;
    background_[0] = snapshot_;
    background_[1] = snapshot_;
    layers_.at(kLayerBackground)->SetPicture(&background_[0]);
}

// Has the same side effects as Layer. The caller still has to test for nullptr, because the error
// is logged and not thrown.
TModeSprite* TAdvMode::ScriptLayer(int number, std::string_view command) const {
    TModeSprite* layer = Layer(number);
    if (!layer)
        LogError(std::string(command) + ": the scene has no layer " + std::to_string(number));
    return layer;
}

TFont& TAdvMode::LayerFont(int number) {
    // The first request for a layer creates its default font. The reference stays valid when other
    // layers are added, as std::map does not move its elements.
    return number == kLayerFrame ? Text.Font : layer_fonts_[number];
}

void TAdvMode::CreateLayers() {
    // Records the sprite under its layer number and answers it, so that a click handler can be set
    // in the same statement. The map holds plain pointers and deletes nothing.
    auto place = [this](int number, TModeSprite* sprite) {
        layers_[number] = sprite;
        return sprite;
    };
    TModeSprite* snap =
        place(kLayerSnapshot, AddSpriteBitmap(&snapshot_, 0, 0, -1, 255, false, true));
    snap->Hittable = true;
    background_[0] = snapshot_;
    TModeSprite* bg =
        place(kLayerBackground, AddSpriteBitmap(&background_[0], 0, 0, 0, 255, true, false));
    bg->Hittable = true;
    // The two background pictures take turns: one is shown while the other is the target of the
    // next fade. The sprite holds just a pointer, so filling the second picture after this line is
    // fine.
    bg->FadeTarget = &background_[1];
    background_[1] = snapshot_;
    for (TModeSprite* layer : {snap, bg}) layer->OnClick = [this](TModeSprite*) { SceneClick(); };
    for (const TLayerPlace& slot : kSlotLayers) {
        auto* sprite = new TModeSprite;
        AddSprite(sprite, LoadImage("Std00000.jpg"), slot.X, slot.Y, slot.Z, 255, true, true);
        place(slot.Number, sprite)->OnClick = [this](TModeSprite*) { SceneClick(); };
    }
    // The reader clicks on the text or on the speaker far more often than on the
    // bare background: both advance the message.
    place(kLayerFrame,
          AddSprite(new TModeSprite, LoadImage("MWFrm.jpg"), kFrameX, kFrameY, 7, 255, true, false))
        ->OnClick = [this](TModeSprite*) { SceneClick(); };
    for (const TWindowButtonPlace& b : kWindowButtons) {
        auto* button = AddStripButton(b.Picture, kFrameX + b.Dx, kFrameY + b.Dy, 8, true, false);
        button->Hittable = true;
        place(b.Layer, button);
    }
    // The static_cast relies on the loop above having made a strip button for the number; use it
    // for window buttons alone.
    auto button = [this](int number) { return static_cast<TButtonSprite*>(Layer(number)); };
    button(kLayerHideButton)->OnClick = [this](TModeSprite*) {
        // Without this test a click could pull the mode out of another state, such as a running
        // child.
        if (State != kAdvRun) return;
        ShowWindow(false);
        // Out of kAdvRun the script stands still until SceneClick shows the window and puts the
        // state back.
        State = kAdvWindowHidden;
    };
    button(kLayerSkipButton)->OnClick = [](TModeSprite*) { SkipMode = true; };
    button(kLayerBacklogButton)->OnClick = [this](TModeSprite*) { BacklogBack(); };
    button(kLayerConfigButton)->OnClick = [this](TModeSprite*) {
        if (!OpenConfig) return;
        // Set before the call, so that a state OpenConfig itself may set is not overwritten.
        // HandChildResult later leads back to kAdvRun.
        State = kStateChildRunning;
        OpenConfig(*this);
    };
    if (Script->ScriptKind != kMainScript) {
        button(kLayerBacklogButton)->SetEnabled(false);
        button(kLayerConfigButton)->SetEnabled(false);
    }
}

void TAdvMode::ResetForPass() {
    // A restored game must keep the position it was loaded with, and a single scene keeps the one
    // GotoLabel gave it in the constructor. The other kinds begin each pass at the first line.
    if (Restoring() || Script->ScriptKind == kSceneScript) return;
    Script->ProgramCounter() = 0;
    GameStateRec.ListCursor = 0;
    ResetSceneStateForPass(SceneState);
}

// A state set in one case takes effect at the next call. The main script goes round from load to
// run, hand-back, detached and load again, without the mode being created anew.
void TAdvMode::UpdateFrame(TObject* Sender, int LagCount) {
    TMode::UpdateFrame(Sender, LagCount);
    switch (State) {
        case kAdvCreate:
            ResetForPass();
            CreateLayers();
            State = kAdvLoad;
            break;
        case kAdvLoad:
            // For a restored game or a single scene the lines from the constructor stay in use.
            // Otherwise the script is read again for the pass and the table of added scripts is
            // emptied, so that OnAddApprove accepts the same names once more.
            if (!Restoring() && Script->ScriptKind != kSceneScript) {
                DebugLog(ScriptName);
                Script->LoadScript(ScriptName);
                for (int i = 0; i < kAddedScriptSlots; ++i) GameStateRec.AddedScripts[i] = {};
            }
            State = kAdvRun;
            break;
        case kAdvRun:
            RunFrame();
            break;
        case kAdvHandBack:
            StopSounds();
            if (Parent) Parent->ResultCode = kResultSceneEnded;
            ShowWindow(false);
            // LayerSprite, not Layer: hiding the background does not need its picture, so copies
            // still pending stay put off.
            if (TModeSprite* bg = LayerSprite(kLayerBackground)) bg->SetVisible(false);
            if (TModeSprite* slot = Layer(1)) slot->SetVisible(false);
            // Must be set before Detach, because OnReattachHandler ignores a reattach in any other
            // state.
            State = kAdvDetached;
            Detach();
            break;
        case kAdvDetached:
            // Runs once the mode is current again.
            ResetForPass();
            State = kAdvLoad;
            break;
        case kStateFinished:
            Close();
            break;
        case kStateChildRunning:
            HandChildResult();
            break;
        default:
            break;
    }
}

// Load and hand-back go straight on. While running, the answer is true with no current command or
// one whose State is -1; a message waiting at kMsgWaitReader (998) answers false and gets its
// normal frames.
bool TAdvMode::NextFrameAtOnce() const {
    if (State != kAdvRun) return State == kAdvLoad || State == kAdvHandBack;
    const TXcriptOperation* op = Script ? Script->CurrentOp : nullptr;
    return op == nullptr || op->State == -1;
}

void TAdvMode::RunFrame() {
    // Stepping stops when a command asks for the frame, or when a command changed
    // the mode's state (hand back, close, a child opened).
    while (State == kAdvRun && !Freed()) {
        if (Script->Step()) break;
    }
}

void TAdvMode::Close() {
    SceneHost().SaveSettings();
    StopSounds();
    if (Parent) Parent->ResultCode = kResultSceneEnded;
    TModeResult result{this, Parent, kResultSceneEnded};
    ReturnResult(result);
    Screen->Dirty = true;
    // Comes last, since the steps above still use this mode's members.
    Free();
}

void TAdvMode::StopSounds() {
    SceneHost().PlayVoice("");
    SceneHost().StopSE();
}

void TAdvMode::HandChildResult() {
    switch (ResultCode) {
        case 1:
            // Sends the current command to its line-end step, so the message is finished off
            // instead of waiting for the reader again.
            if (Script->CurrentOp) Script->CurrentOp->State = kMsgLineEnd;
            State = kAdvRun;
            break;
        case kResultGameChosen:
            RestoreAfterLoad();
            break;
        case kResultBack:
            State = kAdvRun;
            // Music 0 means the scene has none to restart. The loaded-game answer needs no such
            // line, as ReapplySceneState starts the music itself.
            if (SceneState.Music != 0) SceneHost().PlayBGM(SceneState.Music, true);
            break;
        default:
            // Any other answer: the scene goes on rather than waiting for ever.
            State = kAdvRun;
            break;
    }
}

// The added scripts follow the main script in slot order, the order OnAddApprove filled the slots
// in. The label search is prepared last so that it covers the appended lines too.
void TAdvMode::LoadScriptLines(const std::string& main_script) {
    Script->ClearLines();
    Script->AppendScriptFile(main_script);
    if (Restoring()) {
        for (int i = 0; i < kAddedScriptSlots; ++i) {
            const std::string_view name = GameStateRec.AddedScripts[i].View();
            if (name.empty()) continue;
            Script->AppendScriptFile(name);
            DebugLog(std::string(name) + " is Loaded !");
        }
    }
    Script->PrepareHighSearch();
}

void TAdvMode::RestoreAfterLoad() {
    Screen->Dirty = true;
    State = kAdvRun;
    if (Restoring()) {
        ReapplySceneState();
        ShowWindow(true);
        LoadScriptLines("mainscr.txt");
        // Has to follow LoadScriptLines, which clears the lines the restored state belongs to.
        Script->RestoreLineState(SavedLineState.CondResult, SavedLineState.IfLine);
        const TShortString16& list = GameStateRec.AddedScripts[kAddedListSlot];
        LoadLineList(!list.Empty() ? std::string(list.View()) : SceneList);
        if (Script->CurrentOp) {
            // The command that was running belongs to the game left behind; State -1 marks it as
            // not under way, so none of its steps or counts carry over into the loaded position.
            Script->CurrentOp->State = -1;
            Script->CurrentOp->Counter = 0;
        }
        ReapplySceneState();
    }
    // The old messages go whether or not a slot was restored. Resetting the position with them
    // keeps it within 0 and BacklogEnd().
    Backlog.clear();
    BacklogPos = 0;
    BacklogActive = false;
}

void TAdvMode::OnReattachHandler() {
    // This state is reached through kAdvHandBack, after CreateLayers has run, so the layers below
    // can be used without null checks.
    if (State != kAdvDetached) return;
    // Changes marked but not yet composed: the back buffer is not the screen as it is.
    const bool screen_changed = Screen->Dirty && Screen->DrawFrames;
    backgrounds_pending_ = false;  // both are taken afresh below
    TModeSprite* bg = LayerSprite(kLayerBackground);
    bg->SetVisible(false);
    bg->Alpha = 255;  // a scene that ended with a fade-out left it transparent
    FreezeScreen();
    // If the back buffer lags behind, the copy is redrawn from the opener at its first use or
    // before the next compose.
    frozen_stale_ = screen_changed;
    LayerSprite(kLayerSnapshot)->SetPicture(&snapshot_);
    // The last pass may have ended with either picture shown, so the pair returns to its starting
    // roles.
    bg->SetPicture(&background_[0]);
    bg->FadeTarget = &background_[1];
    backgrounds_pending_ = true;
    // A transition still running would read the pictures before anyone asks.
    if (bg->Animating()) TakeFrozenBackgrounds();
    for (const TWindowButtonPlace& b : kWindowButtons) {
        auto* button = static_cast<TButtonSprite*>(Layer(b.Layer));
        // Whatever picture a button showed at the hand-back, it returns to its resting one.
        button->SetPicture(button->Enabled ? button->NormalPicture : button->DisabledPicture);
    }
    for (int n = kLayerFrame; n <= kLayerConfigButton; ++n) Layer(n)->Alpha = 255;
    SkipMode = false;
    DebugLog("gmADVRestart");
}

void TAdvMode::ShowBackgroundLayer(TModeSprite& bg) {
    bg.SetVisible(true);
    bg.Alpha = 255;
}

void TAdvMode::ShowWindow(bool on) {
    for (int n = kLayerFrame; n <= kLayerConfigButton; ++n) {
        TModeSprite* layer = Layer(n);
        if (!layer) continue;
        layer->SetVisible(on);
        // Hiding leaves the alpha alone; showing resets it, so a window that was left transparent
        // comes back in full.
        if (on) layer->Alpha = 255;
    }
}

// Layer must be called before the picture is loaded: it makes any pending copies, which would
// otherwise overwrite the new picture later. If background_[0] is shown, number 42 puts
// pic00042.jpg into background_[1] and makes that the fade target; the screen itself does not
// change yet.
TABitmap* TAdvMode::LoadBackgroundTarget(int32_t number) {
    TModeSprite* bg = Layer(kLayerBackground);
    TABitmap* target = bg->Picture == &background_[0] ? &background_[1] : &background_[0];
    TStgBitmap picture;
    picture.Load(FiveDigits("pic", number), kScreenWidth, kScreenHeight);
    *target = std::move(picture);
    bg->FadeTarget = target;
    return target;
}

void TAdvMode::ShowBackground(const TABitmap& picture) {
    TModeSprite* bg = Layer(kLayerBackground);
    // Compares addresses, not contents. An outside picture is copied into whichever of the two is
    // not shown, so the caller keeps its own.
    if (&picture != &background_[0] && &picture != &background_[1]) {
        TABitmap* own = bg->Picture == &background_[0] ? &background_[1] : &background_[0];
        *own = picture;
        bg->SetPicture(own);
    } else {
        bg->SetPicture(const_cast<TABitmap*>(&picture));
    }
    // Restores the rule that the fade target is the picture not shown: after a switch to
    // background_[1] it is background_[0].
    bg->FadeTarget = bg->Picture == &background_[0] ? &background_[1] : &background_[0];
    Screen->Dirty = true;
}

void TAdvMode::ApplySceneState(const TSceneState& state) {
    if (state.Background != Shown.Background) {
        TModeSprite* bg = Layer(kLayerBackground);
        ShowBackground(*LoadBackgroundTarget(state.Background));
        bg->SetX(0);
        bg->SetY(0);
        bg->ColorKey = false;
        bg->Alpha = 255;
        bg->SetVisible(true);
    }
    for (int slot = 1; slot <= 3; ++slot) {
        // The cast is there to call Slot, SlotX and SlotY; nothing is written to the caller's
        // state.
        TSceneState& wanted = const_cast<TSceneState&>(state);
        // Slots are compared by picture number, so X and Y are applied together with a change of
        // picture.
        if (wanted.Slot(slot) == Shown.Slot(slot)) continue;
        TModeSprite* layer = Layer(slot);
        if (wanted.Slot(slot) == kNoPicture) {
            layer->SetVisible(false);
        } else {
            SetSpritePictureAt(layer, FiveDigits("std", wanted.Slot(slot)), wanted.SlotX(slot),
                               wanted.SlotY(slot), 1, 255, true, true);
        }
    }
    if (state.Music != Shown.Music) SceneHost().PlayBGM(state.Music, true);
    Shown = state;
}

void TAdvMode::ReapplySceneState() {
    Shown.Background = Shown.Slot1 = Shown.Slot2 = Shown.Slot3 = Shown.Music = kShownNothing;
    ApplySceneState(SceneState);
}

// Brings SceneState into line with what can be seen, so that a later reapply does not bring back a
// picture the scene had hidden or faded out. A background at alpha 0 becomes 0 and an empty slot
// kNoPicture. LayerSprite keeps pending copies put off, as no picture is read.
void TAdvMode::ClearHiddenLayers() {
    auto gone = [this](int n) {
        const TModeSprite* layer = LayerSprite(n);
        return !layer || !layer->Visible || layer->Alpha <= 0;
    };
    if (gone(kLayerBackground)) SceneState.Background = 0;
    for (int slot = 1; slot <= 3; ++slot)
        if (gone(slot)) SceneState.Slot(slot) = kNoPicture;
}

// --- input ---

void TAdvMode::SceneClick() {
    if (State == kAdvRun) {
        // A click during fast-forward both stops it and counts as a click.
        SkipMode = false;
        ++ClickCount;
    } else if (State == kAdvWindowHidden) {
        // This click just brings the window back and is not counted, so the message does not
        // advance unseen.
        ShowWindow(true);
        State = kAdvRun;
    }
}

// The cases are tried in order: leave the backlog, skip the opening, show the window.
void TAdvMode::SceneRightClick() {
    if (State == kAdvRun && BacklogActive) {
        // BacklogEnd() is one past the newest entry and stands for the live message. The command
        // goes to its line-end step, unless its State is -1 and there is nothing under way to end.
        BacklogPos = BacklogEnd();
        BacklogActive = false;
        if (Script->CurrentOp && Script->CurrentOp->State != -1)
            Script->CurrentOp->State = kMsgLineEnd;
        return;
    }
    if ((State == kAdvRun || State == kAdvWindowHidden) && ScriptName == "opening.txt") {
        State = kStateFinished;  // the opening is skipped
        return;
    }
    if (State == kAdvRun || State == kAdvWindowHidden) {
        ShowWindow(true);
        State = kAdvRun;
    }
}

void TAdvMode::Click(TModeSprite* Sprite) {
    TMode::Click(Sprite);
    // The scene's own sprites call SceneClick through OnClick; without this test one click on them
    // could count twice.
    if (!Sprite) SceneClick();
}

void TAdvMode::RightClick(TModeSprite* Sprite) {
    TMode::RightClick(Sprite);
    // A right click on a button does nothing more; on any other sprite, or on none, it acts on the
    // scene.
    if (Sprite && dynamic_cast<TButtonSprite*>(Sprite)) return;
    SceneRightClick();
}

void TAdvMode::KeyDown(TObject* Sender, int& Key, TShiftState Shift) {
    TMode::KeyDown(Sender, Key, Shift);
    if (Shift & ssCtrl || Key == vk::Control) SkipMode = true;
    // Escape ends the current command early, but not behind a hidden window or when State -1 says
    // none is under way. The frame is tested for null because keys may arrive before CreateLayers
    // has run.
    if (Key == vk::Escape && Layer(kLayerFrame) && Layer(kLayerFrame)->Visible &&
        Script->CurrentOp && Script->CurrentOp->State != -1)
        Script->CurrentOp->Finish();
    if (Key == vk::Space) SceneClick();
}

void TAdvMode::KeyUp(TObject* Sender, int& Key, TShiftState Shift) {
    TMode::KeyUp(Sender, Key, Shift);
    // Releasing Ctrl also ends a fast-forward that was started with the skip button.
    if (Key == vk::Control) SkipMode = false;
}

void TAdvMode::MouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) {
    TMode::MouseWheelUp(Sender, Shift, MousePos, Handled);
    const TModeSprite* button = Layer(kLayerBacklogButton);
    // The wheel follows the button's visibility, so it does not open the backlog while the window
    // is hidden.
    if (button && button->Visible) BacklogBack();
}

void TAdvMode::MouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) {
    TMode::MouseWheelDown(Sender, Shift, MousePos, Handled);
    const TModeSprite* frame = Layer(kLayerFrame);
    // Moves forward within the backlog; outside it the wheel is ignored, so scrolling too far
    // cannot advance the live message. Unlike SceneClick it leaves SkipMode alone.
    if (frame && frame->Visible && BacklogActive) ++ClickCount;
}

void TAdvMode::BacklogBack() {
    // Position 0 is both the oldest entry and an empty backlog, so there is nothing further back.
    // With three entries the live position is 3, and successive calls go to 2, 1 and 0, then stop
    // here.
    if (SkipMode || BacklogPos == 0) return;
    SceneHost().PlayVoice("");
    SceneHost().PlaySE(901, false);
    // On the first step away from the live message Shown is made to match nothing, so the next
    // ApplySceneState loads every picture and the music again.
    if (BacklogPos == BacklogEnd())
        Shown.Background = Shown.Slot1 = Shown.Slot2 = Shown.Slot3 = Shown.Music = kShownNothing;
    --BacklogPos;
    BackRequested = true;
}
