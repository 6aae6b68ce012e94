/*
 * Plays one whole game without a window and gathers what happened in it. Play builds the main form
 * on a headless platform and turns its loop by hand. The step callbacks time the posted steps and
 * mark the end of a turn; the loop body presses keys for questions and scenes, collects event
 * points and battles, and emits a record for each completed turn. A closed form, a game-over code,
 * the turn limit, the ending or a watchdog stops the loop, and the end record follows. ScriptVars,
 * Config, SkipMode and the current platform live outside the runner and are changed by a game.
 */
#include "sim/game_runner.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <tuple>

#include "adv/adv_mode.h"
#include "app/game_parts.h"
#include "combat/combat_dlg_mode.h"
#include "dialogs/dialog_lines.h"
#include "frontend/config_file.h"
#include "media/log.h"
#include "media/sjis.h"
#include "platform/headless/headless_platform.h"
#include "script/script_vars.h"
#include "shell/confirm_keys.h"
#include "shell/main_form.h"
#include "shell/mode_sprite.h"
#include "sim/war_standing.h"
#include "turn/slg_mode.h"
#include "turn/slg_saved_game.h"
#include "turn/turn_rules.h"
#include "world/tables.h"

namespace {

using TClock = std::chrono::steady_clock;

double MsSince(TClock::time_point since) {
    return std::chrono::duration<double, std::milli>(TClock::now() - since).count();
}

// The processor time this thread has used, which a busy machine does not stretch.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The phases a turn's time is told by; the phase steps around an event point count
// with the phase they lead to.
const char* const kPhaseNames[] = {"start",   "info", "prepare", "command",
                                   "faction", "move", "turn_end"};

// The result is an index into kPhaseNames, so the two must be changed together. With no strategy
// mode yet, or in a phase not named here, the time goes to slot 0, "start".
int PhaseSlot(const TSLGMode* slg) {
    if (slg == nullptr) return 0;
    switch (slg->SlgPhase) {
        case kPhaseTurnStart:
        case kPhaseInfo:
        case kPhaseEvent1:
            return 1;
        case kPhasePrepare:
        case kPhaseComputerPrepare:
        case kPhaseEvent3:
            return 2;
        case kPhaseCommand:
        case kPhaseComputerCommand:
        case kPhaseEvent4:
            return 3;
        case kPhaseFaction:
        case kPhaseAfterFaction:
            return 4;
        case kPhaseMove:
            return 5;
        case kPhaseTurnEnd:
            return 6;
        default:
            return 0;
    }
}

// Reads the date as the script variables hold it now, so it has to be called before the loop moves
// the game on. Year 1940, month 5, day 1 gives "1940-05-01".
std::string DateText() {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", ScriptVars[kVarYear], ScriptVars[kVarMonth],
                  ScriptVars[kVarDay]);
    return text;
}

std::string HowItEnded(int32_t code) {
    switch (code) {
        case kGameRegionConquered:
        case kGameCleared:
            return "victory";
        case kGameAllAreasLost:
            return "defeat";
        case kGameTurnOver:
            return "turn-over";
        default:
            return "code " + std::to_string(code);
    }
}

// The Yes/No question on the screen, if one waits for its answer.
TYesNoButtons* OpenQuestion(TMode* mode) {
    auto* question = dynamic_cast<TYesNoButtons*>(mode);
    if (question == nullptr) return nullptr;
    const TButtonSprite* yes = question->YesButton();
    const TButtonSprite* no = question->NoButton();
    // Until both buttons exist and are visible the question counts as not open; Play then looks
    // again on its next loop turn.
    if (yes == nullptr || no == nullptr || !yes->Visible || !no->Visible) return nullptr;
    return question;
}

// The fixed answer policy (see game_runner.h): 'N' or 'Y', the keys that press the
// question's buttons.
int AnswerKey() {
    // A line must equal this question exactly to be answered with No; any other question gets Yes.
    for (int i = 0; i < DialogLines.Count(); ++i)
        if (DialogLines[i] == SJ("プレイを続けますか？")) return 'N';
    return 'Y';
}

// "Root -1 > SlgMode -1 > AdvMode 2": the modes open, root first, with their states.
std::string ModeChain(const TMainForm& form) {
    std::string chain;
    // The walk goes from the current mode up to the root, so each name is put in front of the
    // chain built so far.
    for (const TMode* m = form.CurMode; m != nullptr; m = m->Parent)
        chain = m->ModeName + " " + std::to_string(m->State) + (chain.empty() ? "" : " > ") + chain;
    return chain;
}

// A scene that waits for the reader's click (a message that Ctrl does not skip), or
// one that has stood still for a while: the runner clicks, with Space.
bool SceneWaitsForReader(TMode* mode, int turns_without_step) {
    auto* scene = dynamic_cast<TAdvMode*>(mode);
    if (scene == nullptr) return false;
    const TXcriptOperation* op = scene->Script ? scene->Script->CurrentOp : nullptr;
    // The count is 49, 99, 149 and so on when the second test holds, so a scene without steps is
    // clicked once in 50 loop turns, again and again if one click did not help.
    return (op != nullptr && op->State == kMsgWaitReader) || turns_without_step % 50 == 49;
}

uint32_t CampColour(const TCamp& camp) {
    return ColorFromRgbValue(static_cast<uint32_t>(camp.Rec->Colour));
}

}  // namespace

// Play calls emit without testing it, so it must hold a function.
TGameRunner::TGameRunner(const TSimOptions& options, int game, uint32_t seed,
                         std::function<void(const std::string&)> emit)
    : options_(options), game_(game), seed_(seed), emit_(std::move(emit)) {}

TGameResult TGameRunner::Play() {
    TGameResult result;
    result.End.Game = game_;
    result.End.Seed = seed_;
    THeadlessPlatform platform;
    // Set before the form is built and taken back only after the inner block has destroyed the
    // form, so the form has a platform through its whole life.
    SetPlatform(&platform);
    platform.SetCapsLock(true);  // OK dialogs and battle dialogs page themselves
    {
        TStartOptions start;
        start.Args = {"-auto"};
        InstallGameParts(start);
        TMainForm form(start);
        // Changed before ApplyDisplayMode, so that whatever the call reads from the settings is
        // already without effects.
        Config[kEffectsOn] = 0;
        form.ApplyDisplayMode();
        form.Screen->DrawFrames = options_.ComposeFrames;
        // The seed and the choices below must be in the form before the first Iterate, since the
        // root mode goes straight into the new game from there.
        form.NewGameSeed = seed_;
        form.SelectedHead = options_.PlayerHead;
        form.HardChosen = 0;
        form.RootMode->State = 5;  // straight into a new game, past the title

        // What the loop watches.
        TSLGMode* slg = nullptr;
        // started tells a strategy mode that has not opened yet from one that has gone again.
        // turn_done is set by OnStepEnd and used up by the loop once Iterate has returned.
        bool started = false, turn_done = false;
        // The large start values stand for "none seen yet", so the first phase or event point that
        // comes differs from them and counts as new.
        int32_t step_phase = 0, watched_phase = 0x7fffffff, battle_phase = 0x7fffffff;
        int steps_in_phase = 0, battles_in_phase = 0, turns_without_step = 0;
        bool step_ran = false;
        TClock::time_point step_start;
        double step_cpu_start = 0;
        TTurnTiming timing;
        std::vector<double> phase_ms(std::size(kPhaseNames), 0.0);
        std::vector<int> event_points;
        int32_t last_event_point = 0x7fffffff;
        std::vector<TBattleRecord> battles;
        // Runs parallel to battles: entry i is the area index of battle i, or -1. It is kept
        // because the outcome is settled only at the end of the turn.
        std::vector<int> battle_areas;
        const TCombatDlgMode* last_dialog = nullptr;
        std::tuple<const TArea*, const TCamp*, const TCamp*> last_battle{};
        // The mode whose question already got its key, so that a question open for several loop
        // turns is answered once.
        TMode* answered = nullptr;
        TStanding standing;
        std::string watchdog;

        bool saved = false;
        form.OnStepBegin = [&](int message) {
            step_ran = true;
            // Taken before the step runs, because the step may move the phase on; OnStepEnd judges
            // the step by this value.
            step_phase = slg != nullptr ? slg->SlgPhase : 0;
            // The Prepare phase is about to begin: the game stands as a player idle in it
            // would find it (the computer ends the phase within this step).
            if (message == WM_PHASESTEP && step_phase == kPhasePrepare && game_ == 1 && !saved &&
                options_.SaveAtTurn == ScriptVars[kVarTurn] && slg != nullptr) {
                // Set before the attempt, so a save that fails is reported once and not tried
                // again.
                saved = true;
                if (auto error = SaveGame(SavedGameParts(*slg), options_.SaveAtPath, nullptr))
                    std::fprintf(stderr, "tarvex-sim: the save at turn %d failed: %s\n",
                                 options_.SaveAtTurn, error->c_str());
            }
            // Only a phase step can start a new count; steps with other messages, such as combat
            // steps, add to the count of the phase they fall in.
            if (message == WM_PHASESTEP && step_phase != watched_phase) {
                watched_phase = step_phase;
                steps_in_phase = 0;
            }
            // With a limit of 3 the fourth step trips it. The step still runs: the loop reads the
            // text after Iterate, and the first reason found is the one kept.
            if (++steps_in_phase > options_.MaxStepsPerPhase && watchdog.empty())
                watchdog = "more than " + std::to_string(options_.MaxStepsPerPhase) +
                           " posted steps in phase " + std::to_string(step_phase);
            // The clocks start last, so that the time of a save made above is not counted into the
            // step.
            step_start = TClock::now();
            step_cpu_start = ThreadCpuMs();
        };
        double last_step_ms = 0;
        form.OnStepEnd = [&](int message) {
            const double ms = MsSince(step_start);
            timing.LongestStepCpuMs =
                std::max(timing.LongestStepCpuMs, ThreadCpuMs() - step_cpu_start);
            last_step_ms = ms;
            if (ms > timing.LongestStepMs) {
                timing.LongestStepMs = ms;
                timing.LongestStepPhase =
                    std::string(message == WM_COMBATSTEP ? "combat " : "phase ") +
                    std::to_string(step_phase);
            }
            // Only a flag is raised here; the record is made by the loop, outside the step.
            if (message == WM_PHASESTEP && step_phase == kPhaseTurnEnd) turn_done = true;
        };

        // When the strategy mode is gone, the standing kept from the last recorded turn is used,
        // or an empty one if no turn was completed.
        auto finish = [&](const std::string& how, int code) {
            result.End.How = how;
            result.End.Code = code;
            result.End.Turn = ScriptVars[kVarTurn];
            if (slg != nullptr) standing = Standing(slg->World);
            result.End.Winner = standing.Leader;
            result.End.BlocAreas = standing.BlocAreas;
            result.End.MajorAreas = standing.MajorAreas;
        };

        while (true) {
            if (form.Closed()) {
                finish("left", 0);
                break;
            }
            SkipMode = true;  // scenes fast-forward, as with Ctrl held
            // Forgotten as soon as another mode is current, so the next question gets its own
            // answer.
            if (answered != form.CurMode) answered = nullptr;
            if (answered == nullptr && OpenQuestion(form.CurMode) != nullptr) {
                const int key = AnswerKey();
                platform.PushKey(TInputEvent::Kind::KeyDown, key);
                platform.PushKey(TInputEvent::Kind::KeyUp, key);
                answered = form.CurMode;
            }
            if (SceneWaitsForReader(form.CurMode, turns_without_step)) {
                platform.PushKey(TInputEvent::Kind::KeyDown, vk::Space);
                platform.PushKey(TInputEvent::Kind::KeyUp, vk::Space);
            }
            // Taken before Iterate, so a loop turn is charged wholly to the phase it began in: one
            // that goes from Command to Faction counts as "command".
            const int slot = PhaseSlot(slg);
            const TClock::time_point turn_start = TClock::now();
            step_ran = false;
            form.Iterate();
            const double loop_ms = MsSince(turn_start);
            phase_ms[static_cast<size_t>(slot)] += loop_ms;
            // What is left of the loop turn besides the step: 40 ms with a step of 30 ms gives 10
            // ms. Without a step last_step_ms is still that of an earlier turn, hence the 0.
            const double frame_ms = loop_ms - (step_ran ? last_step_ms : 0.0);
            if (frame_ms > result.LongestFrameMs) {
                result.LongestFrameMs = frame_ms;
                result.LongestFrameMode = ModeChain(form);
            }

            // Read again after every Iterate, since the turn may have opened or closed the
            // strategy mode and the old pointer would then be stale.
            slg = dynamic_cast<TSLGMode*>(form.SLGMode);
            if (slg == nullptr) {
                if (started) {
                    finish("left", ScriptVars[kVarGameOverCode]);
                    break;
                }
            } else {
                started = true;
            }
            // Game time passes only while no step is waiting, so posted steps run one after
            // another without the clock moving between them.
            if (form.PendingSteps() == 0) platform.Advance(kIdleClockMs);

            // Event points in the order they were passed.
            if (slg != nullptr && slg->SlgState != kSlgStart &&
                ScriptVars[kVarEventPoint] != last_event_point) {
                // Negative values are remembered but not listed, so a point that comes back after
                // one counts again: 3, 3, -1, 3 in successive loop turns gives the list 3, 3.
                last_event_point = ScriptVars[kVarEventPoint];
                if (started && last_event_point >= 0) event_points.push_back(last_event_point);
            }
            // A battle is a run of battle dialogs over one area between two camps.
            if (const auto* dialog = dynamic_cast<const TCombatDlgMode*>(form.CurMode);
                dialog != nullptr && dialog != last_dialog) {
                last_dialog = dialog;
                const auto battle =
                    std::make_tuple(dialog->Info.Area, dialog->Info.AtkCamp, dialog->Info.DefCamp);
                // Further dialogs with the same area and camps belong to the battle already
                // listed; a change in any of the three begins a new one.
                if (battle != last_battle) {
                    last_battle = battle;
                    TBattleRecord b;
                    if (dialog->Info.Area != nullptr)
                        b.Area = SjisToUtf8(dialog->Info.Area->Rec->Name.View());
                    b.Attacker = dialog->Info.AtkCamp ? dialog->Info.AtkCamp->Index : -1;
                    b.Defender = dialog->Info.DefCamp ? dialog->Info.DefCamp->Index : -1;
                    battles.push_back(b);
                    battle_areas.push_back(dialog->Info.Area ? dialog->Info.Area->Index : -1);
                    // The phase of this turn: the turn and the phase step together.
                    const int32_t phase =
                        slg != nullptr ? ScriptVars[kVarTurn] * 1000 + slg->SlgPhase : 0;
                    // Turn 12 in phase 5 gives 12005. With the turn in the number, the same phase
                    // of the next turn starts a fresh count; this holds as long as phase numbers
                    // stay below 1000.
                    if (phase != battle_phase) {
                        battle_phase = phase;
                        battles_in_phase = 0;
                    }
                    if (++battles_in_phase > options_.MaxBattlesPerPhase && watchdog.empty())
                        watchdog = "more than " + std::to_string(options_.MaxBattlesPerPhase) +
                                   " battles in one phase";
                }
            } else if (dialog == nullptr) {
                // Forgotten once no battle dialog is current, so that a later one built at the
                // same address is still seen as new.
                last_dialog = nullptr;
            }
            // A loop that runs on without a posted step is a scene or a dialog that
            // waits for something nobody will do.
            turns_without_step = step_ran ? 0 : turns_without_step + 1;
            // The count also runs before the strategy mode has opened, so a game that hangs at its
            // start is stopped too.
            if (turns_without_step > options_.MaxLoopTurnsPerEventPoint && watchdog.empty())
                watchdog = "the event point " + std::to_string(ScriptVars[kVarEventPoint]) +
                           " ran " + std::to_string(options_.MaxLoopTurnsPerEventPoint) +
                           " loop turns without a posted step (modes " + ModeChain(form) + ")";
            // Stands before the turn's record, so a turn in which a watchdog fired gets no record
            // of its own, only the end record.
            if (!watchdog.empty()) {
                result.WatchdogFired = true;
                finish("watchdog", ScriptVars[kVarGameOverCode]);
                result.End.Watchdog = watchdog;
                break;
            }

            if (slg != nullptr && slg->SlgState == kSlgEnded && slg->EndingShown) {
                finish("ending", ScriptVars[kVarGameOverCode]);
                break;
            }
            if (!turn_done || slg == nullptr) continue;
            turn_done = false;

            // The end of a turn: its record.
            TTurnRecord record;
            record.Game = game_;
            record.Seed = seed_;
            record.Turn = ScriptVars[kVarTurn];
            record.Date = DateText();
            record.Camps = CampFigures(slg->World);
            for (size_t i = 0; i < battles.size(); ++i) {
                const TArea* area = slg->World.AreaAt(battle_areas[i]);
                // Judged by the owner now, not by how the fighting went: with attacker 2, an area
                // that a third camp or nobody owns by the end of the turn is "held".
                const bool taken = area != nullptr && area->Owner != nullptr &&
                                   area->Owner->Index == battles[i].Attacker;
                battles[i].Outcome = taken ? "taken" : "held";
            }
            record.Battles = std::move(battles);
            record.EventPoints = std::move(event_points);
            record.Digest = WorldDigest(slg->World);
            timing.TurnMs = 0;
            // The turn's time is the sum of its loop turns, drawing included. In the first turn,
            // "start" also holds the time before the strategy mode opened.
            for (size_t i = 0; i < phase_ms.size(); ++i) {
                timing.PhaseMs.emplace_back(kPhaseNames[i], phase_ms[i]);
                timing.TurnMs += phase_ms[i];
            }
            // Times differ from run to run, so they enter the record only on request; the result
            // keeps them either way.
            if (options_.Timing) {
                record.HasTiming = true;
                record.Timing = timing;
            }
            result.LongestStepMs = std::max(result.LongestStepMs, timing.LongestStepMs);
            result.LongestStepCpuMs = std::max(result.LongestStepCpuMs, timing.LongestStepCpuMs);
            result.Timings.push_back(timing);
            emit_(TurnJson(record));

            standing = Standing(slg->World);
            // Camps, colours and names are fixed at the first turn that has any; each later turn
            // adds only a row of area counts.
            if (result.MajorCamps.empty()) {
                result.MajorCamps = standing.MajorCamps;
                for (int c : standing.MajorCamps) {
                    const TCamp* camp = slg->World.CampAt(c);
                    result.MajorColours.push_back(CampColour(*camp));
                    result.MajorNames.push_back(camp->Rec->Name.Str());
                }
            }
            std::vector<int> areas;
            for (const auto& [name, count] : standing.MajorAreas) areas.push_back(count);
            result.MajorAreasByTurn.push_back(areas);

            // Two of these vectors were moved from and have no definite content until cleared.
            // last_battle is emptied as well, so the same fight carried on next turn is listed
            // again.
            battles.clear();
            battle_areas.clear();
            event_points.clear();
            timing = TTurnTiming{};
            std::fill(phase_ms.begin(), phase_ms.end(), 0.0);
            last_battle = {};

            // Looked at after the record, so the deciding turn is reported too, and before the
            // turn limit: a victory in the last allowed turn ends as "victory".
            if (const int32_t code = ScriptVars[kVarGameOverCode]; code != 0) {
                finish(HowItEnded(code), code);
                break;
            }
            if (record.Turn >= options_.Turns) {
                finish("turn-limit", 0);
                break;
            }
        }
        // The callbacks refer to locals that were declared after form and so are destroyed before
        // it; without this, a step run during the form's destruction would reach dead variables.
        form.OnStepBegin = nullptr;
        form.OnStepEnd = nullptr;
    }
    // The platform is a local of this function, so the global pointer must not outlast it.
    SetPlatform(nullptr);
    emit_(EndJson(result.End));
    return result;
}
