/*
 * Asks a yes/no question before an installation is demolished or units are scrapped. The action
 * travels as a closure in ConfirmYes and runs only on that answer, so what it captures by
 * reference must live until then.
 */
#include "economy/economy_commands.h"

#include <algorithm>
#include <string>

#include "dialogs/confirm_dlg_mode.h"
#include "dialogs/dialog_lines.h"
#include "economy/economy_rules.h"
#include "media/sjis.h"

namespace {

void Ask(TMode& opener, const std::string& question, TConfirmAction yes) {
    DialogLines.Clear();
    DialogLines.Add(question);
    ConfirmYes = std::move(yes);
    // Clears any action left from an earlier question, which a No would otherwise run.
    ConfirmNo = nullptr;
    OpenConfirmDialog(&opener, kConfirmYesNoDlgKind, 0);
}

// The units are looked up again when the answer comes: only those still in the world
// are scrapped.
bool InWorld(const TWorld* world, const TButai* unit) {
    // Compares addresses only and never dereferences unit, which may have been destroyed while the
    // question was open.
    return world != nullptr &&
           std::find(world->AllButai.begin(), world->AllButai.end(), unit) != world->AllButai.end();
}

}  // namespace

void AskDemolish(TMode& opener, TCamp& camp, TInst& inst, std::function<void()> after) {
    Ask(opener, SJ("この施設を解体しますか"), [&camp, &inst, after = std::move(after)] {
        Demolish(camp, inst);
        if (after) after();
    });
}

void AskScrap(TMode& opener, TCamp& camp, std::vector<TButai*> units, std::function<void()> after) {
    TWorld* world = camp.World;
    Ask(opener, SJ("部隊を破棄しますか"),
        [&camp, world, units = std::move(units), after = std::move(after)] {
            for (auto it = units.rbegin(); it != units.rend(); ++it) {
                // Tested before each scrap, so a unit that left the world during the loop is
                // skipped too.
                if (InWorld(world, *it)) Scrap(camp, *it);
            }
            // Runs after a Yes even if no unit was left to scrap; an empty function is skipped.
            if (after) after();
        });
}
