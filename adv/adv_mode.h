#pragma once
// TAdvMode ("AdvMode"): plays story scenes. It owns the script interpreter with the
// scene commands, shows a background and up to three character pictures over the
// screen that was showing when it started, and runs the message window.
//
// Started by the strategy mode with the main script (kept for the whole game,
// detached between event points and re-attached at each), by the title with the
// opening, and by the gallery with one scene and a start label.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "adv/message_line_list.h"
#include "adv/message_window_layout.h"
#include "media/message_text.h"
#include "script/scene_state.h"
#include "script/xcript.h"
#include "shell/mode.h"
#include "world/world_commands.h"

// The interpreter of the scene mode: the scene mode owns its command set.
class TAdvXcript : public TXcript {};

// Input flags of the scene (not saved).
extern bool SkipMode;       // fast-forward is on
extern int32_t ClickCount;  // clicks counted by the message window
extern bool BacklogActive;  // the backlog is being viewed

// Script kinds.
constexpr int32_t kMainScript = 0;
constexpr int32_t kSceneScript = 1;
constexpr int32_t kOpeningScript = 3;

// Layer numbers (the window's are with its layout).
constexpr int kLayerBackground = 0;
constexpr int kLayerSnapshot = 99;

// The states of the mode.
constexpr int32_t kAdvCreate = 0;
constexpr int32_t kAdvLoad = 1;
constexpr int32_t kAdvRun = 2;
constexpr int32_t kAdvWindowHidden = 7;
constexpr int32_t kAdvHandBack = 10;
constexpr int32_t kAdvDetached = 11;

// Steps of the message commands.
constexpr int32_t kMsgWaitReader = 998;
constexpr int32_t kMsgLineEnd = 999;
constexpr int32_t kMsgBacklogEntry = 997;

class TAdvMode : public TMode {
  public:
    // Reads the scene request (SceneScript, SceneList, SceneLabel) and LoadSlot.
    explicit TAdvMode(TMode* owner);
    ~TAdvMode() override;

    TMode* WorldMode = nullptr;  // the strategy mode behind the scene, or none
    // What the world commands of the script work on (none: a scene without a
    // strategy game behind it, whose world commands are skipped). Set with
    // SetWorldContext, which also answers the script's "@" queries from that world.
    TWorldCommandContext* WorldContext = nullptr;
    void SetWorldContext(TWorldCommandContext* context);
    // Opens the weapon-offer dialog over the scene with the offered arms indexes; the
    // scene waits until the dialog answers (unset: the player gets no offer).
    std::function<void(TAdvMode& scene, std::vector<int> offers)> OpenLicenceDialog;
    std::unique_ptr<TAdvXcript> Script;
    TMessageLineList LineList;
    std::vector<std::string> Backlog;  // line-list lines of finished messages, oldest first
    int BacklogPos = 0;
    bool BackRequested = false;
    TSceneState Shown;  // what the layers show now
    TABitmap PictureBuffer;
    TABitmap RuleBuffer;
    uint32_t ClockMark = 0;
    int32_t TickSound = 1;
    bool FrameHidden = false;
    std::string ScriptName;  // SceneScript at creation

    // Set by the strategy mode: ENDING tells it to leave the game when control returns.
    std::function<void()> OnEnding;
    // Set by whoever opens the scene, for the gallery's seen marks: a background picture
    // was named (DRAWBG and the transitions), a scene outside a replay reached
    // GALLERYEND (unset: nothing is marked).
    std::function<void(int32_t picture)> OnBackgroundNamed;
    std::function<void(std::string_view scene)> OnGalleryEnd;
    // Set by whoever opens the scene: opens the settings screen over it (the window's
    // settings button; unset: the button does nothing).
    std::function<void(TAdvMode&)> OpenConfig;

    int BacklogEnd() const { return static_cast<int>(Backlog.size()); }
    TModeSprite* Layer(int number) const;
    // Layer `number` for a command of the script; nullptr, with an "Err:" line, when the
    // scene has no such layer.
    TModeSprite* ScriptLayer(int number, std::string_view command) const;
    // The font of layer `number`'s picture, which DRAWTEXT writes in. The frame's is the
    // message text's font (the window sets it for every message, and the text's codes
    // change it); every other layer keeps the default font its picture was made with.
    TFont& LayerFont(int number);

    void UpdateFrame(TObject* Sender, int LagCount) override;
    // A script between commands (none running, or the last one done at once) waits
    // for nothing: a pass that shows nothing does not hold frames.
    bool NextFrameAtOnce() const override;
    // A frozen screen taken while the screen had changes not yet composed (a busy
    // program shows frames only now and then) is drawn afresh from the opener first.
    void BeforeCompose() override;
    void KeyDown(TObject* Sender, int& Key, TShiftState Shift) override;
    void KeyUp(TObject* Sender, int& Key, TShiftState Shift) override;
    void MouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) override;
    void MouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos,
                        bool& Handled) override;
    void Click(TModeSprite* Sprite) override;
    void RightClick(TModeSprite* Sprite) override;

    void ApplySceneState(const TSceneState& state);
    void ReapplySceneState();
    void ShowWindow(bool on);
    void BacklogBack();
    // The restore after a saved game was loaded over the scene (LoadSlot set).
    void RestoreAfterLoad();
    // Loads line list `name` into LineList (an empty name empties it).
    void LoadLineList(std::string_view name);

    // --- the message window (message_window.cpp) ---
    void DisplayMsg(TXcriptOperation& op, const TScriptLine& args);
    void DisplayMsgG(TXcriptOperation& op, const TScriptLine& args);
    // The window frame with its picture cleared of text, the text cursor at its start.
    void ResetTextCursor();
    // The text cursor of the message window.
    TMessageText Text;

    // Loads "pic" + five digits + ".jpg" into the picture that is not layer 0's current
    // one and answers it (the cross-fade and rule transition lead to it).
    TABitmap* LoadBackgroundTarget(int32_t number);
    // Layer 0 shows `picture` (one of its two pictures, or an outside one copied in).
    void ShowBackground(const TABitmap& picture);
    // The sound of a message whose text is complete.
    void PlayTickSound();
    // Shows layer 0 fully opaque: a scene that faded it out must not leave the
    // next background invisible.
    static void ShowBackgroundLayer(TModeSprite& bg);
    // Every layer 0..3 that is hidden or fully transparent is cleared in SceneState.
    void ClearHiddenLayers();
    // Writes a screenshot of the current screen to "Save/SSS" + name + suffix + ".jpg",
    // stretched to (width × height) when both are non-zero.
    bool SaveScreenshot(const std::string& name, const std::string& suffix, int width, int height,
                        int quality);

  private:
    // The interpreter's lines: `main_script`, then, while a saved game is restored, the
    // scripts the save lists as added; ready for label searches.
    void LoadScriptLines(const std::string& main_script);
    void CreateLayers();
    void ResetForPass();
    void OnReattachHandler();
    void SceneClick();
    void SceneRightClick();
    void HandChildResult();
    void RegisterCommands();
    void Close();
    void RunFrame();
    bool Restoring() const;
    void StopSounds();
    void TypeMessage(TXcriptOperation& op, const TMessageLine& line);
    void FinishTyping(TXcriptOperation& op, const std::string& raw_line);
    void WaitForReader(TXcriptOperation& op, bool has_voice);
    void ShowBacklogEntry(TXcriptOperation& op);
    void EndOfLine(TXcriptOperation& op, int cursor, const TMessageLine& line);

    std::map<int, TModeSprite*> layers_;
    std::map<int, TFont> layer_fonts_;  // the layers' fonts, but the frame's
    // Copies the frozen screen into both background pictures, which a reattach left
    // to be taken at the first use of the background or snapshot layer: most event
    // points never show either, and the copies were most of a battle's cost.
    void TakeFrozenBackgrounds() const;
    // The layer's sprite as it stands, for what neither shows nor reads its picture.
    TModeSprite* LayerSprite(int number) const;
    // Copies the back buffer into the frozen picture, unless that is still what it holds.
    void FreezeScreen();
    // Draws the opener's screen into the frozen picture when it was frozen stale and
    // nobody has drawn on it since.
    void RedrawFrozenScreen() const;
    mutable TABitmap snapshot_;
    mutable bool frozen_stale_ = false;
    mutable bool snapshot_is_screen_ = false;  // snapshot_ untouched since it was copied
    uint64_t snapshot_frames_ = 0;             // frames composed when it was copied
    mutable TABitmap background_[2];
    mutable bool backgrounds_pending_ = false;
    int type_frames_ = 0;
    bool voice_requested_ = false;
};

// The thumbnail of a message-line screenshot.
constexpr int kThumbnailWidth = 200;
constexpr int kThumbnailHeight = 150;
// A screenshot name is used as part of a file name: letters, digits, '_' and '-'
// only, at most 32 characters.
bool IsAllowedScreenshotName(std::string_view name);
// The folder screenshots are written to and read from (default "Save" below the
// current folder; tests point it elsewhere).
void SetScreenshotFolder(std::string folder);
const std::string& ScreenshotFolder();

// The names of the commands a scene mode registers handlers for, read from a scene
// opened (and closed again) over `owner`.
std::vector<std::string> SceneCommandHandlers(TMode& owner);
