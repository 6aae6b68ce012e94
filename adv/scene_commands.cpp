// The commands of the scene mode that act on the scene, the sound and the script
// state. Commands that read or change the strategy world are registered by the
// world bindings, not here.

#include <charconv>
#include <cstdio>
#include <map>
#include <memory>

#include "adv/adv_mode.h"
#include "adv/scene_host.h"
#include "adv/scene_request.h"
#include "media/log.h"
#include "media/picture_decoder.h"
#include "media/sjis.h"
#include "media/stg_bitmap.h"
#include "media/text_draw.h"
#include "platform/common/safe_file.h"
#include "platform/platform.h"
#include "script/command_names.h"
#include "script/game_state.h"
#include "script/read_labels.h"
#include "script/script_file_name.h"
#include "script/script_vars.h"
#include "shell/abmp_sprite.h"
#include "world/licence_offers.h"
#include "world/world_commands.h"

namespace {

using TOp = TXcriptOperation;
using TArgs = TScriptLine;

// Index in ScriptVars where name_background keeps the last background number from 1 to 36.
constexpr int kBgmVar = 1009;

// Field 0 holds the command name, as the error lines below use it, so parameters count from 1. The
// result is a view; a handler that needs a string makes its own copy.
std::string_view Arg(const TArgs& args, int n) {
    return args.Fields[n].View();
}

// Changes only the ASCII letters a to z; other bytes stay as they are.
std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// A plain decimal integer (a leading minus allowed).
bool ParseInt(std::string_view text, int32_t& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "12" passes, "12a" does not. In the second case value
    // already holds 12, so callers must look at the result before using it.
    return ec == std::errc() && ptr == end;
}

// Takes plain numbers only. A script expression such as "#5" is not evaluated here and gives the
// fallback; fields that allow expressions go through operand instead.
int32_t IntOr(std::string_view text, int32_t fallback) {
    int32_t value = 0;
    return ParseInt(text, value) ? value : fallback;
}

// Pads to five digits: prefix "std" and number 42 give "std00042.jpg".
std::string PicName(const char* prefix, int32_t number) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%05d.jpg", prefix, static_cast<int>(number));
    return buffer;
}

uint32_t Elapsed(uint32_t since) {
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x00000010
    // it gives 32.
    return Platform().Ticks() - since;
}

// The wait of WAIT and SCREENSHAKE: more than `ms` milliseconds since `since`; a
// negative duration ends at the step after the first.
bool WaitOver(uint32_t since, int32_t ms) {
    // The sign is tested before the cast, since -1 as an unsigned number would be a wait of
    // 4294967295 ms.
    return ms < 0 || Elapsed(since) > static_cast<uint32_t>(ms);
}

}  // namespace

// Builds one handler per command and hands them to the interpreter. A handler does one step per
// call and keeps its place in op.State, which starts at 0; a command that returns without
// op.Finish() is called again. Fades and waits therefore never block, they are polled.
void TAdvMode::RegisterCommands() {
    // Handlers run long after this method has returned, so they capture this pointer and the small
    // helpers below by value.
    TAdvXcript* interpreter = Script.get();
    auto operand = [interpreter](std::string_view text) { return interpreter->EvalOperand(text); };
    // Background picture number of DRAWBG and the transitions: an integer, or 0 for a
    // field holding "#"; nothing for any other text.
    auto background_number = [](std::string_view text, int32_t& number) {
        // A "#" anywhere in the field is enough: "#5" gives background 0, not the value of
        // variable 5.
        if (text.find('#') != std::string_view::npos) {
            number = 0;
            return true;
        }
        return ParseInt(text, number);
    };
    auto name_background = [this](int32_t number) {
        // Numbers outside 1 to 36 leave the variable as it was, but the callback still hears of
        // them.
        if (number >= 1 && number <= 36) ScriptVars[kBgmVar] = number;
        if (OnBackgroundNamed) OnBackgroundNamed(number);
    };
    auto background = [this] { return Layer(kLayerBackground); };
    // A result field "#n": the variable's index, or -1 with an "Err:" line.
    auto result_index = [](std::string_view field, std::string_view command) {
        int32_t index = -1;
        // The length is tested before field[0] is read. "#12" gives 12, while "12", "#", "#-1" and
        // an index past the last variable are refused.
        if (field.size() < 2 || field[0] != '#' || !ParseInt(field.substr(1), index) || index < 0 ||
            index >= kScriptVarCount) {
            LogError(std::string(command) + ": result field is not #n: " + std::string(field));
            return -1;
        }
        return static_cast<int>(index);
    };

    // A collecting place only: the last loop of this method decides which entries reach the
    // interpreter.
    std::map<std::string_view, TOp::THandler> handlers;

    // Records and announces the number without drawing anything itself. A field that is no number
    // leaves the scene state alone.
    handlers["DRAWBG"] = [=](TOp& op, const TArgs& a) {
        int32_t n = 0;
        if (background_number(Arg(a, 1), n)) {
            SceneState.Background = n;
            name_background(n);
        }
        op.Finish();
    };
    // Changes the background through a rule picture in three steps: 0 prepares and starts the mask
    // fade, 1 waits for it, 2 makes the result the shown background.
    handlers["DRAWTRANSBG"] = [=, this](TOp& op, const TArgs& a) {
        TModeSprite* bg = background();
        int32_t n = 0;
        // The number is parsed only in step 0; the later steps work from what that step set up.
        if (ReadText || (op.State == 0 && !background_number(Arg(a, 1), n))) return op.Finish();
        if (op.State == 0) {
            ShowBackgroundLayer(*bg);
            SceneState.Background = n;
            const std::string rule = std::string(Arg(a, 2)) + ".bmp";
            TStgBitmap rule_picture;
            if (IsAllowedScriptFileName(rule)) {
                rule_picture.Load(rule, kScreenWidth, kScreenHeight);
            } else {
                // A refused name does not stop the transition: it goes on with a rule bitmap of
                // screen size that was not loaded from a file.
                LogError("DRAWTRANSBG: rule name not allowed: " + rule);
                rule_picture.SetSize(kScreenWidth, kScreenHeight);
            }
            // The layer keeps a pointer to the rule while the fade runs over later calls, so the
            // picture has to move from the local variable into a member.
            RuleBuffer = std::move(rule_picture);
            bg->FadeRule = &RuleBuffer;
            LoadBackgroundTarget(n);
            // A duration field that is empty or not a number means 1000.
            bg->MaskFade(0, 255, IntOr(Arg(a, 3), 1000));
            name_background(n);
            op.State = 1;
        } else if (op.State == 1) {
            if (!bg->MaskFading) op.State = 2;
        } else {
            ShowBackground(*bg->Picture);
            op.Finish();
        }
    };
    handlers["DRAWFADEBG"] = [=, this](TOp& op, const TArgs& a) {
        TModeSprite* bg = background();
        int32_t n = 0;
        if (ReadText || (op.State == 0 && !background_number(Arg(a, 1), n))) return op.Finish();
        // Only the exact text "0" turns the cross fade off; an empty field leaves it on.
        const bool cross = Arg(a, 4) != "0";
        if (op.State == 0) {
            SceneState.Background = n;
            const int from = operand(Arg(a, 2)), to = operand(Arg(a, 3));
            TABitmap* target = LoadBackgroundTarget(n);
            ShowBackgroundLayer(*bg);
            if (cross) {
                bg->CrossFade(from, to, 500);
            } else {
                // Without a cross fade the new picture takes its place at once, at the origin, and
                // only its alpha runs from one value to the other.
                ShowBackground(*target);
                bg->SetX(0);
                bg->SetY(0);
                bg->Alpha = 255;
                bg->FadeAlpha(from, to, 500);
            }
            name_background(n);
            op.State = 1;
        } else if (!bg->CrossFading && !bg->Fading) {
            // After a cross fade the target still has to become the background; the plain fade did
            // this in step 0.
            if (cross) ShowBackground(*bg->FadeTarget);
            op.Finish();
        }
    };
    // Uses a saved screenshot as the background, with the same choice between cross fade and plain
    // fade as DRAWFADEBG.
    handlers["DRAWFADESS"] = [=, this](TOp& op, const TArgs& a) {
        TModeSprite* bg = background();
        if (ReadText) return op.Finish();
        const bool cross = Arg(a, 4) != "0";
        if (op.State == 0) {
            // Set before the file is looked for, so the number stays recorded even when no picture
            // can be shown. A name that is not a number records 0.
            SceneState.Background = IntOr(Arg(a, 1), 0);
            const std::string name(Arg(a, 1));
            if (!IsAllowedScreenshotName(name)) {
                LogError("DRAWFADESS: screenshot name not allowed: " + name);
                return op.Finish();
            }
            const TFileRead read =
                ReadFileSafely(ScreenshotFolder() + "/SSS" + name + ".jpg", TFileKind::Picture);
            // A screenshot that does not exist ends the command silently; other read failures are
            // logged.
            if (read.status == TReadStatus::Missing) return op.Finish();
            if (!read.Ok()) {
                LogError("DRAWFADESS: " + Utf8ToSjis(read.error));
                return op.Finish();
            }
            const std::vector<uint8_t>& bytes = read.bytes;
            std::string error;
            // Decoded into a member, because the layer's FadeTarget points at it during the fade
            // and the last step reads it again.
            if (!DecodeJpeg(bytes.data(), bytes.size(), PictureBuffer, error)) {
                LogError("DRAWFADESS: " + name + ": " + error);
                return op.Finish();
            }
            const int from = operand(Arg(a, 2)), to = operand(Arg(a, 3));
            ShowBackgroundLayer(*bg);
            if (cross) {
                bg->FadeTarget = &PictureBuffer;
                bg->CrossFade(from, to, 500);
            } else {
                ShowBackground(PictureBuffer);
                bg->Alpha = 255;
                bg->FadeAlpha(from, to, 500);
            }
            op.State = 1;
        } else if (!bg->CrossFading && !bg->Fading) {
            if (cross) ShowBackground(PictureBuffer);
            op.Finish();
        }
    };
    // The slot must be a plain number, while the picture may be a script expression. The layer is
    // looked up again on each step, and an unknown one ends the command.
    handlers["DRAWFADESTD"] = [=, this](TOp& op, const TArgs& a) {
        int32_t slot = 0;
        if (ReadText || !ParseInt(Arg(a, 1), slot)) return op.Finish();
        TModeSprite* layer = ScriptLayer(slot, "DRAWFADESTD");
        if (!layer) return op.Finish();
        if (op.State == 0) {
            const int32_t picture = operand(Arg(a, 2));
            const int x = IntOr(Arg(a, 3), 0), y = IntOr(Arg(a, 4), 0);
            const int from = IntOr(Arg(a, 5), 255);
            // SceneState has entries for slots 1 to 3 only; other layers are drawn without being
            // recorded. The recorded position is cut to 16 bits, the sprite gets the full value.
            if (slot >= 1 && slot <= 3) {
                SceneState.Slot(slot) = picture;
                SceneState.SlotX(slot) = static_cast<int16_t>(x);
                SceneState.SlotY(slot) = static_cast<int16_t>(y);
            }
            SetSpritePictureAt(layer, PicName("std", picture), x, y, -1, from, true, true);
            // The two alpha fields are compared as text. When they are equal, also when both are
            // empty, the picture simply stands at its first alpha and no fade starts.
            if (Arg(a, 5) == Arg(a, 6)) return op.Finish();
            layer->FadeAlpha(from, IntOr(Arg(a, 6), 255), 300);
            op.State = 1;
        } else if (!layer->Fading) {
            op.Finish();
        }
    };
    handlers["DISPLAYMSG"] = [this](TOp& op, const TArgs& a) { DisplayMsg(op, a); };
    handlers["DRAWTEXT"] = [=, this](TOp& op, const TArgs& a) {
        const int number = IntOr(Arg(a, 1), 0);
        TModeSprite* layer = ScriptLayer(number, "DRAWTEXT");
        // The text is drawn into the layer's own picture, so a layer without one is passed over.
        // It stays there until that picture is replaced or drawn over.
        if (layer && layer->Picture) {
            DrawTextSmooth(*layer->Picture, IntOr(Arg(a, 2), 0), IntOr(Arg(a, 3), 0), Arg(a, 4),
                           LayerFont(number));
            Screen->Dirty = true;
        }
        op.Finish();
    };
    handlers["TRANS2OFF"] = [this](TOp& op, const TArgs&) {
        // A copy, so later changes to the background do not reach the snapshot layer. If the
        // background has no picture, the previous snapshot is shown again.
        if (const TABitmap* picture = Layer(kLayerBackground)->Picture) snapshot_ = *picture;
        Layer(kLayerSnapshot)->SetPicture(&snapshot_);
        Screen->Dirty = true;
        op.Finish();
    };
    handlers["ERASESPR"] = [=, this](TOp& op, const TArgs& a) {
        if (TModeSprite* layer = ScriptLayer(operand(Arg(a, 1)), "ERASESPR")) {
            // The layer is hidden first, so that ClearHiddenLayers finds it already hidden.
            layer->SetVisible(false);
            ClearHiddenLayers();
        }
        op.Finish();
    };
    handlers["ERASEMSG"] = [this](TOp& op, const TArgs&) {
        ShowWindow(false);
        op.Finish();
    };
    handlers["FADE"] = [=, this](TOp& op, const TArgs& a) {
        TModeSprite* first = ScriptLayer(operand(Arg(a, 1)), "FADE");
        // The second layer is optional; with field 4 empty its other fields are not evaluated, and
        // the command waits for the first layer alone.
        TModeSprite* second = Arg(a, 4).empty() ? nullptr : ScriptLayer(operand(Arg(a, 4)), "FADE");
        if (!first) return op.Finish();
        if (op.State == 0) {
            first->FadeAlpha(operand(Arg(a, 2)), operand(Arg(a, 3)), 3000);
            if (second) second->FadeAlpha(operand(Arg(a, 5)), operand(Arg(a, 6)), 300);
            op.State = 1;
        } else if (!first->Fading && !(second && second->Fading)) {
            ClearHiddenLayers();
            op.Finish();
        }
    };
    handlers["MOVESPR"] = [=, this](TOp& op, const TArgs& a) {
        const int number = operand(Arg(a, 1));
        TModeSprite* layer = ScriptLayer(number, "MOVESPR");
        if (!layer) return op.Finish();
        if (op.State == 0) {
            const int x = operand(Arg(a, 2)), y = operand(Arg(a, 3));
            if (number >= 1 && number <= 3) {
                // The destination is recorded when the move starts, so the scene state is ahead of
                // the sprite until it arrives.
                SceneState.SlotX(number) = static_cast<int16_t>(x);
                SceneState.SlotY(number) = static_cast<int16_t>(y);
            }
            layer->MoveTo(x, y, 300);
            op.State = 1;
        } else if (!layer->Moving) {
            op.Finish();
        }
    };
    handlers["SETSPRITEXY"] = [=, this](TOp& op, const TArgs& a) {
        // Places the sprite at once and, unlike MOVESPR, leaves the positions in SceneState as
        // they are.
        if (TModeSprite* layer = ScriptLayer(operand(Arg(a, 1)), "SETSPRITEXY")) {
            layer->SetX(operand(Arg(a, 2)));
            layer->SetY(operand(Arg(a, 3)));
            Screen->Dirty = true;
        }
        op.Finish();
    };
    handlers["SETMESFRMXY"] = [=, this](TOp& op, const TArgs& a) {
        TModeSprite* frame = Layer(kLayerFrame);
        frame->SetX(operand(Arg(a, 1)));
        frame->SetY(operand(Arg(a, 2)));
        Screen->Dirty = true;
        op.Finish();
    };
    handlers["LOADSERIF"] = [this](TOp& op, const TArgs& a) {
        const std::string name(Arg(a, 1));
        // The name is kept in 16 bytes for a restored game: a longer one could not be
        // found again.
        if (name.size() > kAddedScriptNameBytes || !IsAllowedScriptFileName(name)) {
            LogError("LOADSERIF: line list name not allowed: " + name);
            return op.Finish();
        }
        GameStateRec.AddedScripts[kAddedListSlot].Assign(name);
        LoadLineList(name);
        // A cursor belongs to one list. Left over from the old one, it could be taken by
        // DisplayMsgG for the saved line of a restored game.
        GameStateRec.ListCursor = 0;
        op.Finish();
    };
    handlers["GETSYSFLAG"] = [=](TOp& op, const TArgs& a) {
        const int index = result_index(Arg(a, 1), "GETSYSFLAG");
        int32_t value = 0;
        // An index of -1 has already been logged. The variable is written only when the flag
        // exists, so it keeps its old value otherwise.
        if (index >= 0) {
            if (SceneHost().GetSystemFlag(operand(Arg(a, 2)), value))
                ScriptVars[static_cast<size_t>(index)] = value;
            else
                LogError("GETSYSFLAG: no system flag " + std::string(Arg(a, 2)));
        }
        op.Finish();
    };
    handlers["SETSYSFLAG"] = [=, this](TOp& op, const TArgs& a) {
        // Outside WorldMode the condition stops at its first part: nothing is set, no operand is
        // evaluated and no error is logged.
        if (WorldMode && !SceneHost().SetSystemFlag(operand(Arg(a, 1)), operand(Arg(a, 2))))
            LogError("SETSYSFLAG: no system flag " + std::string(Arg(a, 1)));
        op.Finish();
    };
    handlers["RETURN2TITLE"] = [this](TOp& op, const TArgs&) {
        State = kAdvHandBack;
        op.Finish();
    };
    handlers["WAIT"] = [=, this](TOp& op, const TArgs& a) {
        if (ReadText) return op.Finish();
        if (op.State == 0) {
            // ClockMark is one value for the whole mode, shared with CROSSFADEBG, SCREENSHAKE and
            // SCREENFLASH. Two of these commands running at the same time would overwrite each
            // other's start.
            ClockMark = Platform().Ticks();
            op.State = 1;
        } else if (WaitOver(ClockMark, operand(Arg(a, 1)))) {
            op.Finish();
        }
    };
    handlers["PLAYSE"] = [](TOp& op, const TArgs& a) {
        int32_t no = 0;
        // The number must be plain digits, or no sound is played. The second field counts as true
        // in any mix of upper and lower case.
        if (!ReadText && ParseInt(Arg(a, 1), no))
            SceneHost().PlaySE(no, Upper(Arg(a, 2)) == "TRUE");
        op.Finish();
    };
    handlers["PLAYVOICE"] = [](TOp& op, const TArgs&) {
        // Waiting for a free voice channel could hold the script for ever; the
        // channel is only stopped when it is not busy.
        if (!SceneHost().VoicePlaying()) SceneHost().PlayVoice("");
        op.Finish();
    };
    handlers["PLAYBGM"] = [=](TOp& op, const TArgs& a) {
        if (!ReadText) {
            const int32_t no = operand(Arg(a, 1));
            // The sound system records the number when the music starts.
            SceneHost().PlayBGM(no, Arg(a, 2) != "false");
        }
        op.Finish();
    };
    handlers["GALLERYEND"] = [this](TOp& op, const TArgs& a) {
        // In a scene script this ends the mode; for other kinds of script the field goes to the
        // callback, if one is set.
        if (Script->ScriptKind == kSceneScript)
            State = kStateFinished;
        else if (OnGalleryEnd)
            OnGalleryEnd(Arg(a, 1));
        op.Finish();
    };
    // The steps run 0, 5, 1, 2: a cross fade of 1000 ms to the loaded picture, a pause of more
    // than 1000 ms, then a fade to alpha 0, after which the layer is hidden.
    handlers["CROSSFADEBG"] = [=, this](TOp& op, const TArgs&) {
        TModeSprite* bg = background();
        if (ReadText) return op.Finish();
        switch (op.State) {
            case 0: {
                TStgBitmap picture;
                picture.Load("rule001.jpg", kScreenWidth, kScreenHeight);
                PictureBuffer = std::move(picture);
                bg->FadeTarget = &PictureBuffer;
                ShowBackgroundLayer(*bg);
                bg->CrossFade(0, 255, 1000);
                // With effects skipped the picture is shown at once, but the command still passes
                // through its remaining steps.
                if (SkipEffects) ShowBackground(PictureBuffer);
                op.State = 5;
                break;
            }
            case 5:
                if (!bg->CrossFading) {
                    // The pause is measured from the end of the cross fade, not from the start of
                    // the command.
                    ClockMark = Platform().Ticks();
                    op.State = 1;
                }
                break;
            case 1:
                if (Elapsed(ClockMark) > 1000) {
                    bg->FadeAlpha(255, 0, 1000);
                    op.State = 2;
                }
                break;
            default:
                if (!bg->Fading) {
                    bg->SetVisible(false);
                    // The fade left the alpha at 0; without this a later command that shows the
                    // layer and sets no alpha would show nothing.
                    bg->Alpha = 255;
                    ShowBackground(*bg->Picture);
                    op.Finish();
                }
                break;
        }
    };
    handlers["HIDEFRAME"] = [this](TOp& op, const TArgs&) {
        // Set before the early return, so the frame counts as hidden even when no fade is played.
        FrameHidden = true;
        TModeSprite* frame = Layer(kLayerFrame);
        if (ReadText || State != kAdvRun) return op.Finish();
        if (op.State == 0) {
            // Relies on the frame and its buttons having consecutive layer numbers, 19 to 23. They
            // start together with the same duration, so the wait below watches the frame alone.
            for (int n = kLayerFrame; n <= kLayerConfigButton; ++n)
                Layer(n)->FadeAlpha(255, 0, 1000);
            op.State = 1;
        } else if (!frame->Fading) {
            ShowWindow(false);
            op.Finish();
        }
    };
    handlers["ENDING"] = [this](TOp& op, const TArgs&) {
        SceneHost().StopBGM();
        if (OnEnding) OnEnding();
        // Written after the callback, so the mode ends even if the callback changed State.
        State = kStateFinished;
        op.Finish();
    };
    handlers["SCREENSHAKE"] = [=, this](TOp& op, const TArgs& a) {
        static constexpr int kOffsets[5][2] = {{-1, -1}, {-3, 1}, {1, -3}, {1, 1}, {0, 0}};
        if (ReadText) return op.Finish();
        if (op.State == 0) {
            ClockMark = Platform().Ticks();
            op.State = 1;
            return;
        }
        // Step 1 uses entry 1 and sets step 2, and so on; step 5 uses entry 0 and sets step 1.
        // Step 0 never returns, so the clock is not started again.
        Screen->ScreenLeft = kOffsets[op.State % 5][0];
        Screen->ScreenTop = kOffsets[op.State % 5][1];
        Screen->Dirty = true;
        op.State = op.State % 5 + 1;  // the step number cycles; it never grows large
        if (WaitOver(ClockMark, operand(Arg(a, 1)))) {
            // The shake can end on any entry, so the screen is put back to its place explicitly.
            Screen->ScreenLeft = Screen->ScreenTop = 0;
            op.Finish();
        }
    };
    handlers["SCREENFLASH"] = [=, this](TOp& op, const TArgs& a) {
        if (ReadText) return op.Finish();
        if (op.State == 0) {
            ClockMark = Platform().Ticks();
            Screen->BackColour = ColorFromRgbValue(static_cast<uint32_t>(operand(Arg(a, 1))));
            Screen->SolidFill = true;
            Screen->Dirty = true;
            op.State = 1;
            return;
        }
        // The solid fill lasts from step 0 to the next call. The duration only decides when the
        // back colour turns black again and the command ends.
        Screen->SolidFill = false;
        Screen->Dirty = true;
        // A negative duration is raised to 0 before the cast, which would otherwise turn it into a
        // very long wait.
        if (Elapsed(ClockMark) > static_cast<uint32_t>(std::max(0, operand(Arg(a, 2))))) {
            Screen->BackColour = MakePixel(0, 0, 0);
            Screen->BackBuffer.Fill(MakePixel(0, 0, 0));
            snapshot_is_screen_ = false;  // the screen changed under the frozen copy
            op.Finish();
        }
    };
    handlers["SAVESCREENSHOT"] = [this](TOp& op, const TArgs& a) {
        SaveScreenshot(std::string(Arg(a, 1)), "", 0, 0, 75);
        op.Finish();
    };
    handlers["SYSTEMMESSAGE"] = [](TOp& op, const TArgs& a) {
        SystemMessages.emplace_back(Arg(a, 1));
        op.Finish();
    };
    handlers["SHOWFRAME"] = [this](TOp& op, const TArgs& a) {
        if (ReadText) return op.Finish();
        // With "2" only the FrameHidden flag is cleared; the window itself is not drawn or shown.
        if (Arg(a, 1) != "2") {
            SetSpritePicture(Layer(kLayerFrame), "MWFRM.jpg", -1, -1, -1, 255, true, true);
            Layer(kLayerFrame)->KeyValue = MakePixel(0, 0, 0);
            ShowWindow(true);
        }
        FrameHidden = false;
        op.Finish();
    };
    handlers["STOP"] = [](TOp& op, const TArgs&) {
        // A development aid that stopped the frame timer; the program keeps running.
        DebugLog("STOP");
        op.Finish();
    };
    handlers["ERASESPRSTDALL"] = [this](TOp& op, const TArgs&) {
        for (int slot = 1; slot <= 3; ++slot) {
            Layer(slot)->SetVisible(false);
            // Forgetting the picture makes the next message line that uses this slot fade its
            // picture in from nothing.
            SceneState.Slot(slot) = kNoPicture;
        }
        op.Finish();
    };
    handlers["FADEERASESTDALL"] = [this](TOp& op, const TArgs&) {
        // Indexed by slot, so entry 0 is only a filler: slot 1 returns to x 0, slot 2 to -200 and
        // slot 3 to 200.
        static constexpr int kHomeX[4] = {0, 0, -200, 200};
        auto hide_all = [this] {
            for (int slot = 1; slot <= 3; ++slot) {
                Layer(slot)->SetVisible(false);
                Layer(slot)->SetX(kHomeX[slot]);
                SceneState.Slot(slot) = kNoPicture;
            }
        };
        // Passing over read text skips the fade but not its result, so the pictures are gone
        // afterwards either way.
        if (ReadText) {
            hide_all();
            return op.Finish();
        }
        if (op.State == 0) {
            // Starts from the alpha each layer has now, so a half faded picture does not jump to
            // full strength first.
            for (int slot = 1; slot <= 3; ++slot)
                Layer(slot)->FadeAlpha(Layer(slot)->Alpha, 0, 300);
            op.State = 1;
        } else if (!Layer(1)->Fading && !Layer(2)->Fading && !Layer(3)->Fading) {
            hide_all();
            op.Finish();
        }
    };
    handlers["EXITADV"] = [this](TOp& op, const TArgs&) {
        State = kStateFinished;
        op.Finish();
    };
    handlers["DISPLAYMSGG"] = [this](TOp& op, const TArgs& a) { DisplayMsgG(op, a); };
    handlers["CHANGETICKSOUND"] = [this](TOp& op, const TArgs& a) {
        // A field that is not a number selects sound 1. Only an explicit 0 silences the tick.
        TickSound = IntOr(Arg(a, 1), 1);
        op.Finish();
    };
    handlers["GAMECLEAR"] = [](TOp& op, const TArgs&) {
        ScriptVars[kVarGameOverCode] = kGameCleared;
        op.Finish();
    };
    handlers["DISPSELECTION"] = [](TOp& op, const TArgs&) { op.Finish(); };
    handlers["SELECTCOMMAND"] = [](TOp& op, const TArgs&) {
        // The scene has no choice buttons to show; waiting for one would hold the
        // script for ever.
        LogError("SELECTCOMMAND: the scene has no choice buttons; the command is skipped");
        op.Finish();
    };

    // The allied weapon offers: the computer camps' draw, then the player's offer in
    // the offer dialog, which the scene waits for.
    handlers["DRAWLICENSE"] = [this](TOp& op, const TArgs& a) {
        // Marks that the dialog step is over. When the command is called again after the dialog,
        // 999 matches neither test below and it finishes.
        constexpr int32_t kOfferShown = 999;
        if (WorldContext == nullptr || WorldContext->World == nullptr) {
            LogError(std::string(Arg(a, 0)) + ": no strategy world behind this scene");
            return op.Finish();
        }
        if (op.State == 0) {
            // A true result goes on to the player's offer within this same call; a false one ends
            // the command without a dialog.
            op.State = DrawLicenceOffers(*WorldContext->World, PlayerCamp) ? 1 : kOfferShown;
        }
        if (op.State == 1) {
            // Set before the dialog opens, so the next call cannot open it a second time.
            op.State = kOfferShown;
            std::vector<int> offers;
            if (PlayerCamp != nullptr)
                offers = PlayerLicenceOffers(*WorldContext->World, *PlayerCamp, ScriptVars[1001]);
            if (!offers.empty() && OpenLicenceDialog) {
                OfferCounter(PlayerCamp->Index) = 0;
                // Set before the call, so a change the dialog makes to State is not overwritten.
                // The return leaves the command unfinished, which is what holds the script.
                State = kStateChildRunning;
                OpenLicenceDialog(*this, std::move(offers));
                return;
            }
        }
        op.Finish();
    };

    // The world commands act on the strategy world behind the scene; a scene without
    // one (a gallery replay) skips them.
    for (const TWorldCommand& command : WorldCommands()) {
        // A command already given a handler above keeps it; a world command of the same name does
        // not replace it.
        if (handlers.count(command.Name)) continue;
        handlers[command.Name] = [this, operand, run = command.Run](TOp& op, const TArgs& a) {
            if (WorldContext != nullptr && WorldContext->World != nullptr) {
                // Operands are the script's own ("#n+3", "@A012.Pwr"), only while
                // the command runs.
                struct TOperandScope {
                    TWorldCommandContext& Context;
                    // The destructor clears the operand reader even when the command leaves by an
                    // exception, so none stays behind in the shared context.
                    ~TOperandScope() { Context.Operand = nullptr; }
                } scope{*WorldContext};
                WorldContext->Operand = operand;
                run(*WorldContext, a);
            } else {
                LogError(std::string(Arg(a, 0)) + ": no strategy world behind this scene");
            }
            op.Finish();
        };
    }

    // In the order of the command table, so that the preparation filter sees them
    // in the same order.
    for (std::string_view name : kSceneCommandNames) {
        // Both sides must know a command: a table name without a handler is passed over, and a
        // handler whose name is not in the table never reaches the interpreter.
        const auto found = handlers.find(name);
        if (found != handlers.end()) interpreter->AddCommand(name, found->second);
    }
}

// Builds a scene only to read the names its constructor registered, then destroys it; the returned
// strings are independent of it. It replaces the current scene request, so it must not be called
// while a real request is still waiting.
std::vector<std::string> SceneCommandHandlers(TMode& owner) {
    SetSceneRequest("", "");
    auto scene = std::make_unique<TAdvMode>(&owner);
    return scene->Script->CommandNames();
}
