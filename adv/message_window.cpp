// The message window of the scene: typed text, the reader's clicks, skipping, the
// backlog and the screenshots of message lines.

#include <algorithm>

#include "adv/adv_mode.h"
#include "adv/scene_host.h"
#include "media/log.h"
#include "media/sjis.h"
#include "script/game_state.h"
#include "script/load_slot.h"
#include "script/read_labels.h"
#include "shell/abmp_sprite.h"

namespace {

// A list line that changes a picture starts in these steps and joins typing at step 1. The full
// path is 1000, 1001, 1002, 1003, 1; an empty slot enters at 1002, and 1006 goes straight to 1.
constexpr int kStepPictureFadeOut = 1000;
constexpr int kStepPictureFadeOutWait = 1001;
constexpr int kStepPictureFadeIn = 1002;
constexpr int kStepPictureFadeInWait = 1003;
constexpr int kStepPictureSwap = 1006;
// Typing counts its step up by one per character; it stays below the large steps.
constexpr int kLastTypingStep = 900;
// Compared before a new line is added; FinishTyping then drops one old entry for each new one.
constexpr int kBacklogLimit = 250;

const std::string& MessageIndent() {
    static const std::string indent = SJ("　　　　　");
    return indent;
}

std::string StdName(int32_t number) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "STD%05d.jpg", static_cast<int>(number));
    return buffer;
}

// TextPos is a byte position in the message, so an empty message is done at once.
bool TextDone(const TMessageText& text, const std::string& message) {
    return text.TextPos >= static_cast<int>(message.size());
}

}  // namespace

// Needed before each new text, because drawing goes on from wherever the last text left TextPos
// and the pen.
void TAdvMode::ResetTextCursor() {
    StartWindowText(Text, SceneHost().MessageFont());
}

// Types a text that stands in the script itself, so it has no voice, picture or backlog entry.
// Step 0 sets up the window, the small steps type, and kMsgWaitReader and kMsgLineEnd close the
// command.
void TAdvMode::DisplayMsg(TXcriptOperation& op, const TScriptLine& args) {
    TModeSprite* frame = Layer(kLayerFrame);
    const std::string message = MessageIndent() + std::string(args.Fields[1].View());
    if (op.State == 0) {
        ShowWindow(true);
        SetSpritePicture(frame, "MWFrm.jpg", -1, -1, -1, 255, true, true);
        frame->KeyValue = MakePixel(0, 0, 0);
        ResetTextCursor();
        Text.Font.Color = MakePixel(255, 255, 255);
        ClickCount = 0;
        op.State = 1;
        return;
    }
    if (op.State == kMsgWaitReader) {
        if (ClickCount == 2) op.State = kMsgLineEnd;
        return;
    }
    if (op.State == kMsgLineEnd) {
        op.Finish();
        return;
    }
    do {
        // Normally one call draws one character; with skipping or a click the loop draws the rest
        // in the same call.
        DrawNextChar(Text, *frame->Picture, message);
        op.State = std::min(op.State + 1, kLastTypingStep);
    } while (!TextDone(Text, message) && (SkipMode || SkipEffects || ClickCount > 0));
    Screen->Dirty = true;
    if (TextDone(Text, message)) {
        PlayTickSound();
        // Clicks made during typing only hurried the text. Setting the count to 1 keeps them from
        // dismissing it as well.
        ClickCount = 1;
        op.State = kMsgWaitReader;
    }
}

// Performs one step for a message of the line list. The line is looked up again on each call from
// op.Counter, while op.State says what to do with it.
void TAdvMode::DisplayMsgG(TXcriptOperation& op, const TScriptLine& args) {
    if (ReadText) {
        op.Finish();
        return;
    }
    int32_t number = 0;
    try {
        number = Script->EvalOperand(args.Fields[1].View());
    } catch (const TScriptError&) {
        LogError("DISPLAYMSGG: not a line number: " + std::string(args.Fields[1].View()));
        op.Finish();
        return;
    }
    const int first = LineList.Find(number);
    if (first < 0) {
        // Not in the list: nothing to show.
        LogError("DISPLAYMSGG: no message " + std::to_string(number) + " in the line list");
        op.Finish();
        return;
    }
    // This is a reference, so the assignment below also records the position in the game state.
    int32_t& cursor = GameStateRec.ListCursor;
    // Counter is the one-based line within the message. With first = 40 and a restored cursor of
    // 42 it becomes 3, and 40 + 3 - 1 gives 42 again; the next line has Counter 4, which the max
    // leaves alone.
    if (op.Counter < 1) op.Counter = 1;
    // A restored game resumes inside a message of several lines at the saved line;
    // the lines after it follow as usual.
    if (LoadSlot != 0 && first < cursor) op.Counter = std::max(op.Counter, cursor - first + 1);
    cursor = first + op.Counter - 1;
    // The bounds are tested before Number() is asked. A cursor outside the lines of this number
    // ends the command.
    if (cursor < 0 || cursor >= LineList.Count() || LineList.Number(cursor) != number) {
        LogError("DISPLAYMSGG: message line out of the list");
        op.Finish();
        return;
    }
    const std::string& raw = LineList.Line(cursor);
    const TMessageLine line = SplitMessageLine(raw);
    const TLinePicture choice = ParseLinePicture(line.Picture);
    TModeSprite* frame = Layer(kLayerFrame);

    switch (op.State) {
        case 0: {
            ShowWindow(true);
            SetSpritePicture(frame, "MWFRM.jpg", -1, -1, -1, 255, true, true);
            Text.Font.Color = MakePixel(255, 255, 255);
            op.State = 1;
            // Pictures with the same thousands are exchanged without a fade: 12003 to 12007 swaps,
            // 12003 to 13001 fades out and in.
            if (choice.Slot != 0) {
                int32_t& shown = SceneState.Slot(choice.Slot);
                if (shown == kNoPicture)
                    op.State = kStepPictureFadeIn;
                else if (shown == choice.Picture)
                    op.State = 1;
                else if (shown / 1000 == choice.Picture / 1000)
                    op.State = kStepPictureSwap;
                else
                    op.State = kStepPictureFadeOut;
                // The slot names the new picture from here on, even while the old one is still
                // fading out.
                shown = choice.Picture;
            }
            frame->KeyValue = MakePixel(0, 0, 0);
            ResetTextCursor();
            ClickCount = 0;
            type_frames_ = 0;
            voice_requested_ = false;
            return;
        }
        case kStepPictureFadeOut:
            Layer(choice.Slot)->FadeAlpha(255, 0, 100);
            op.State = kStepPictureFadeOutWait;
            return;
        case kStepPictureFadeOutWait:
            if (!Layer(choice.Slot)->Fading) op.State = kStepPictureFadeIn;
            return;
        case kStepPictureFadeIn: {
            TModeSprite* slot = Layer(choice.Slot);
            // Loaded with alpha 0, so the picture does not flash up before its fade begins.
            SetSpritePicture(slot, StdName(choice.Picture), -1, -1, -1, 0, true, true);
            slot->FadeAlpha(0, 255, 100);
            op.State = kStepPictureFadeInWait;
            return;
        }
        case kStepPictureFadeInWait:
            if (!Layer(choice.Slot)->Fading) op.State = 1;
            return;
        case kStepPictureSwap:
            SetSpritePicture(Layer(choice.Slot), StdName(choice.Picture), -1, -1, -1, 255, true,
                             true);
            op.State = 1;
            return;
        case kMsgWaitReader:
            WaitForReader(op, !line.Voice.empty());
            return;
        case kMsgBacklogEntry:
            ShowBacklogEntry(op);
            return;
        case kMsgLineEnd:
            EndOfLine(op, cursor, line);
            return;
        default:
            // The typing steps from 1 to 900 land here. FinishTyping is called after each one but
            // returns until the text is complete.
            TypeMessage(op, line);
            FinishTyping(op, raw);
            return;
    }
}

void TAdvMode::TypeMessage(TXcriptOperation& op, const TMessageLine& line) {
    // The frame delay below can hold the state at 1 for several calls; the flag keeps the voice
    // from starting again.
    if (op.State == 1 && !voice_requested_ && !line.Voice.empty()) {
        SceneHost().PlayVoice(line.Voice);
        voice_requested_ = true;
    }
    const int speed = SceneHost().TextSpeed();
    // Speed 0 lets five calls pass and draws on the sixth; speed 1 makes the limit 0 and draws on
    // each call.
    if (++type_frames_ <= 5 - 5 * speed) return;
    type_frames_ = 0;
    TModeSprite* frame = Layer(kLayerFrame);
    const bool fast = !SceneHost().EffectsOn() || SkipMode || speed >= 2;
    do {
        DrawNextChar(Text, *frame->Picture, line.Text);
        op.State = std::min(op.State + 1, kLastTypingStep);
    } while (!TextDone(Text, line.Text) && (fast || ClickCount > 0));
    Screen->Dirty = true;
}

void TAdvMode::FinishTyping(TXcriptOperation& op, const std::string& raw_line) {
    const std::string text = SplitMessageLine(raw_line).Text;
    if (!TextDone(Text, text)) return;
    // A slot whose layer cannot be seen is forgotten, so a later line fades its picture in instead
    // of taking it as already shown.
    for (int slot = 1; slot <= 3; ++slot) {
        const TModeSprite* layer = Layer(slot);
        if (!layer->Visible || layer->Alpha <= 0) SceneState.Slot(slot) = kNoPicture;
    }
    if (BacklogEnd() > kBacklogLimit) {
        Backlog.erase(Backlog.begin());
        // The erase moved the entries down by one, so the position follows to stay on the same
        // entry.
        BacklogPos = std::max(0, BacklogPos - 1);
    }
    Backlog.push_back(raw_line);
    PlayTickSound();
    ClickCount = 1;
    op.State = kMsgWaitReader;
}

void TAdvMode::PlayTickSound() {
    // The scripts choose the sound with CHANGETICKSOUND; 0 is none.
    if (TickSound != 0) SceneHost().PlaySE(TickSound, false);
}

// A request to go back wins over clicks and skipping, which are looked at only without one.
void TAdvMode::WaitForReader(TXcriptOperation& op, bool has_voice) {
    if (BackRequested) {
        op.State = kMsgBacklogEntry;
        return;
    }
    bool advance = ClickCount > 1;
    if (!advance && SkipMode) {
        // While skipping, 0 moves on at once and 1 waits for the line's voice to end; with other
        // values only a click advances.
        const int wait = SceneHost().VoiceWait();
        advance = wait == 0 || (wait == 1 && !(has_voice && SceneHost().VoicePlaying()));
    }
    if (!advance) return;
    // Reading forward in the backlog: with BacklogEnd() at 10, position 8 moves to 9 and shows it;
    // the next advance reaches 10, leaves the backlog and ends the line.
    if (BacklogActive) {
        ++BacklogPos;
        if (BacklogPos >= BacklogEnd()) {
            BacklogPos = BacklogEnd();
            BacklogActive = false;
            op.State = kMsgLineEnd;
        } else {
            op.State = kMsgBacklogEntry;
        }
    } else {
        op.State = kMsgLineEnd;
        ++BacklogPos;
    }
}

void TAdvMode::ShowBacklogEntry(TXcriptOperation& op) {
    BacklogActive = true;
    // Left set, the request would send WaitForReader straight back here.
    BackRequested = false;
    if (BacklogPos < 0 || BacklogPos >= BacklogEnd()) {
        BacklogActive = false;
        BacklogPos = BacklogEnd();
        op.State = kMsgLineEnd;
        return;
    }
    const TMessageLine entry = SplitMessageLine(Backlog[static_cast<size_t>(BacklogPos)]);
    ShowWindow(true);
    TModeSprite* frame = Layer(kLayerFrame);
    SetSpritePicture(frame, "MWFrm.jpg", -1, -1, -1, 255, true, true);
    frame->KeyValue = MakePixel(0, 0, 0);
    ResetTextCursor();
    while (!TextDone(Text, entry.Text)) DrawNextChar(Text, *frame->Picture, entry.Text);
    Screen->Dirty = true;
    ClickCount = 1;
    op.State = kMsgWaitReader;
}

void TAdvMode::EndOfLine(TXcriptOperation& op, int cursor, const TMessageLine& line) {
    if (WantsScreenshot(line.Options)) {
        const std::string name = ScreenshotNameOf(line.Options);
        SaveScreenshot(name, "s", kThumbnailWidth, kThumbnailHeight, 75);
    }
    const int next = cursor + 1;
    // Neighbouring lines with one number form one message. State 0 with a raised Counter makes
    // DisplayMsgG set up the next of them.
    if (next < LineList.Count() && LineList.Number(next) == LineList.Number(cursor)) {
        ++op.Counter;
        op.State = 0;
        return;
    }
    op.Finish();
}
