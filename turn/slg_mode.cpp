// The strategy mode: start-up, the codes its children hand back, and the keys of the
// strategy screen.
#include "turn/slg_mode.h"

#include <string>
#include <utility>

#include "combat/area_links.h"
#include "combat/move_orders.h"
#include "dialogs/confirm_dlg_mode.h"
#include "dialogs/dialog_lines.h"
#include "dialogs/player_notice.h"
#include "media/log.h"
#include "media/sjis.h"
#include "script/game_state.h"
#include "script/load_slot.h"
#include "script/script_vars.h"
#include "shell/main_form.h"
#include "strategy_ui/strategy_screen.h"
#include "turn/slg_phase_work.h"
#include "turn/turn_rules.h"
#include "world/tables.h"

namespace {

constexpr int kKeyE = 'E';

}  // namespace

TSLGMode::TSLGMode(TMode* owner) : TMode(owner) {
    ModeName = "SlgMode";
    State = 0;
    World.Mode = this;
    WorldContext.World = &World;
    // The scripts' move orders and the theatre closure follow the movement rules.
    WorldContext.ReserveMove = [](TButai& unit, int area, int slot, int flags) {
        ReserveMove(unit, area, slot, flags);
    };
    WorldContext.IsClosedTo = [](const TArea& area, const TCamp& camp) {
        return IsClosedTo(area, camp);
    };
    WorldContext.RedrawMap = [this] { Refresh(); };
    WorldContext.BattleAttackers = &CombatInfo.Attackers;
    Battles = std::make_unique<TBattleSequence>(World, CombatInfo, CombatStep, MakeBattleHost());
    if (MainForm != nullptr) {
        MainForm->OnPhaseStep = [this] { PhaseStep(); };
        MainForm->OnCombatStep = [this] { RunCombatStep(); };
    }
}

TSLGMode::~TSLGMode() {
    if (MainForm != nullptr) {
        MainForm->OnPhaseStep = nullptr;
        MainForm->OnCombatStep = nullptr;
        MainForm->PurgeSteps();
    }
    if (PlayerCamp != nullptr && PlayerCamp->World == &World) PlayerCamp = nullptr;
    World.Clear();
}

int32_t TSLGMode::EventPoint() const {
    return ScriptVars[kVarEventPoint];
}

void TSLGMode::SetEventPoint(int32_t point) {
    ScriptVars[kVarEventPoint] = point;
}

void TSLGMode::PostPhaseStep() {
    if (MainForm != nullptr) MainForm->PostStep(WM_PHASESTEP);
}

void TSLGMode::PostCombatStep() {
    if (MainForm != nullptr) MainForm->PostStep(WM_COMBATSTEP);
}

void TSLGMode::PlayMusic(int no) {
    if (MainForm != nullptr) MainForm->PlayBGM(no);
}

void TSLGMode::Refresh() {
    if (SlgPhaseWork().Refresh) SlgPhaseWork().Refresh(*this);
}

void TSLGMode::SetPhasePictures(int32_t phase) {
    if (SlgPhaseWork().ShowPhasePictures) SlgPhaseWork().ShowPhasePictures(*this, phase);
}

std::vector<std::string> TSLGMode::TakeScriptMessages() {
    if (!SlgPhaseWork().TakeScriptMessages) return {};
    return SlgPhaseWork().TakeScriptMessages();
}

// --- the frame --------------------------------------------------------------

void TSLGMode::UpdateFrame(TObject* Sender, int LagCount) {
    TMode::UpdateFrame(Sender, LagCount);
    if (SlgPhase != shown_phase_) {
        shown_phase_ = SlgPhase;
        DebugLabel("Label1", "slgPhase:" + std::to_string(SlgPhase));
    }
    switch (SlgState) {
        case kSlgStart:
            StartUp();
            break;
        case kSlgWorldReady:
            WorldReady();
            break;
        case kSlgFirstTurn:
            SlgState = kSlgIdle;
            SlgPhase = kPhaseTurnStart;
            Refresh();
            PostPhaseStep();
            break;
        case kSlgIdle:
            // A failure the player was not told of yet (a settings file not saved),
            // shown while the game waits for the player.
            if ((SlgPhase == kPhasePrepare || SlgPhase == kPhaseCommand) && NoticePosted()) {
                ResultCode = -1;
                SlgState = kSlgChild;
                ShowPostedNotice(this);
            }
            break;
        case kSlgChild:
            if (ResultCode != -1) {
                const int32_t code = ResultCode;
                ResultCode = -1;
                HandleChildCode(code);
            }
            break;
        case kSlgLeave:
            PlayMusic(0);  // music 0 stops the music
            if (Parent != nullptr)
                Parent->ResultCode = leave_for_load_ ? kRootLoadChosen : kResultSlgEnded;
            SlgState = kSlgEnded;
            Free();
            break;
        default:
            break;
    }
}

void TSLGMode::LeaveToTitle() {
    SlgState = kSlgLeave;
}

void TSLGMode::LeaveToLoad() {
    leave_for_load_ = true;
    SlgState = kSlgLeave;
}

// --- start-up ---------------------------------------------------------------

void TSLGMode::StartUp() {
    const bool restoring = LoadSlot != 0;
    if (!restoring) {
        ResetScriptStateForNewGame(MainForm != nullptr ? MainForm->HardChosen : 0);
        // Each new game plays its own war; a restored one goes on from the saved seed.
        if (MainForm != nullptr) MainForm->SeedNewGame();
    }
    // What the save does not hold starts afresh, so that every game in this process
    // plays like the first.
    ResetForNewGame();
    if (restoring) {
        // The restore builds the world from the data files itself, and replaces it with
        // the saved one only when the whole save is sound.
        std::optional<std::string> error = "saved games cannot be restored in this program";
        if (SlgPhaseWork().RestoreGame) error = SlgPhaseWork().RestoreGame(*this);
        if (error) {
            LogError("the saved game cannot be restored: " + *error);
            ShowMessages({SJ("ロードできません"), *error}, kMsgToTitle);
            return;
        }
    } else {
        std::unique_ptr<TWorldFileSource> source;
        if (SlgPhaseWork().WorldSource) source = SlgPhaseWork().WorldSource();
        if (!source) source = std::make_unique<TGameWorldSource>();
        if (auto error = StartNewWorld(World, *source)) {
            // The player sees why the game cannot start, then the title comes back.
            LogError("world: " + error->Text());
            ShowMessages({error->Text()}, kMsgToTitle);
            return;
        }
        SetEventPoint(-1);
        const int head = MainForm != nullptr ? MainForm->SelectedHead : 0;
        PlayerCamp = World.CampAt(2 + (head < 0 ? 0 : head));
        if (PlayerCamp == nullptr) PlayerCamp = World.CampAt(0);
        ScriptVars[kVarPlayerCampIndex] = PlayerCamp != nullptr ? PlayerCamp->Index : 0;
    }
    SlgState = kSlgWorldReady;
    // The scene child runs the main script once now (new game) or waits, detached, for
    // the first event point (restored game).
    if (SlgPhaseWork().CreateScene) {
        Scene = SlgPhaseWork().CreateScene(*this);
        if (Scene != nullptr && restoring) Scene->Detach();
    }
}

void TSLGMode::WorldReady() {
    const bool restoring = LoadSlot != 0;
    // A restored game's screen opens on the saved player's capital, with the buttons of
    // the phase it resumes in.
    if (restoring) {
        PlayerCamp = World.CampAt(ScriptVars[kVarPlayerCampIndex]);
        if (AutoPlay) PlayerCamp = World.CampAt(0);
    }
    // The screen loads over several frames; this state lasts until it is there.
    if (SlgPhaseWork().LoadScreen && !SlgPhaseWork().LoadScreen(*this)) return;
    if (restoring) {
        SlgPhase = EventPoint() + 1;
        SlgState = kSlgIdle;
        PhaseButtonEnabled = ToolButtonsEnabled =
            SlgPhase == kPhasePrepare || SlgPhase == kPhaseCommand;
        SetPhasePictures(SlgPhase);
        Refresh();
    } else {
        SlgState = kSlgFirstTurn;
    }
    if (AutoPlay) PlayerCamp = World.CampAt(0);
}

// --- dialogs ----------------------------------------------------------------

void TSLGMode::ShowMessages(const std::vector<std::string>& lines, int32_t context) {
    DialogLines.Clear();
    for (const std::string& line : lines) DialogLines.Add(line);
    SlgState = kSlgChild;
    // The reports collected in the Info phase are read one a page.
    OpenConfirmDialog(this, kConfirmOkDlgKind, context, context == kMsgAdvanceAndStep);
}

void TSLGMode::ShowEndOfGame() {
    const int32_t code = ScriptVars[kVarGameOverCode];
    DialogLines.Clear();
    DialogLines.Add(GameOverMessage(code));
    SlgState = kSlgChild;
    if (code == kGameCleared) {
        DialogLines.Add(SJ("プレイを続けますか？"));
        ConfirmYes = [this] {
            // Playing on: the game is no longer over, and the save keeps that.
            ScriptVars[kVarGameOverCode] = 0;
            SetEventPoint(5);
            SlgPhase = kPhaseTurnStart;
            PostPhaseStep();
        };
        ConfirmNo = [this] { LeaveToTitle(); };
        OpenConfirmDialog(this, kConfirmYesNoDlgKind, 0);
    } else {
        OpenConfirmDialog(this, kConfirmOkDlgKind, kMsgToTitle);
    }
}

void TSLGMode::HandleChildCode(int32_t code) {
    const int third = (code >> 16) & 0xff;
    const int second = (code >> 8) & 0xff;
    const int first = code & 0xff;
    SlgState = kSlgIdle;
    switch (third) {
        case 0:
            if (first == 21) PlayMusic(5);
            // A save was chosen over the running game: this game ends and the root
            // starts the strategy mode again, which restores the save exactly as a load
            // from the title does.
            if (first == 20 && LoadSlot != 0) LeaveToLoad();
            break;
        case 1:
            if (second == 16) InfoDialogHandOver();
            if ((first >> 4) == 2) {
                CombatStep = 22;
                PostCombatStep();
            }
            break;
        case 2:
            switch (second) {
                case 255:
                    PostPhaseStep();
                    break;
                case 33:
                    Refresh();
                    AdvancePhase();
                    PostPhaseStep();
                    break;
                case 17:
                case 18:
                case 19:
                case 20:
                    PostCombatStep();
                    break;
                case 1:
                    SlgPhase = kPhaseTurnEnd;
                    PostPhaseStep();
                    break;
                case 2:
                    CombatStep = 4;
                    PostCombatStep();
                    break;
                case 3:
                    CombatStep = 22;
                    PostCombatStep();
                    break;
                case 5:
                    CombatStep = 33;
                    PostCombatStep();
                    break;
                case 16:
                    LeaveToTitle();
                    break;
                default:
                    break;
            }
            break;
        case 3: {
            // Take the actions first: running one may register the next question.
            TConfirmAction yes = std::exchange(ConfirmYes, nullptr);
            TConfirmAction no = std::exchange(ConfirmNo, nullptr);
            if (first == kDlgButtonYes && yes) yes();
            if (first == kDlgButtonNo && no) no();
            break;
        }
        case 4:
            CombatStep = 36;
            PostCombatStep();
            break;
        case 16:
            CombatStep = 14;
            PostCombatStep();
            break;
        case 64:
            SceneReturned();
            break;
        case 128:
            SlgState = MenuSavedState;
            if (first == 5) {
                LeaveToTitle();
            } else if (first >= 1 && first <= 3 && SlgPhaseWork().GameMenuAction) {
                SlgPhaseWork().GameMenuAction(*this, first);
            }
            break;
        default:
            PanelDialogAnswer(code);
            break;
    }
}

// --- keys -------------------------------------------------------------------

void TSLGMode::KeyDown(TObject* Sender, int& Key, TShiftState Shift) {
    TMode::KeyDown(Sender, Key, Shift);
    if (Key == kKeyE) EndPlayerPhase();
}
