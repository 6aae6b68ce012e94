// Playing as Germany: in the Command phase the player orders a unit into an enemy
// area; the Faction phase asks for the confirmation, opens the battle line, and the
// battle is fought in the shown form of the combat dialog, which waits for its OK.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "combat/combat_dlg_mode.h"
#include "combat/select_butai_dlg_mode.h"
#include "dialogs/confirm_dlg_mode.h"
#include "media/picture_writer.h"
#include "media/sjis.h"
#include "script/script_vars.h"
#include "shell/main_form.h"
#include "tests/turn/german_attack.h"
#include "turn/slg_mode.h"
#include "turn/turn_rules.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

namespace fs = std::filesystem;

// Plays one turn as Germany and answers whichever dialog is on top on each pass, noting in four
// flags which stages were seen. TGermanAttack brings the game to the Command phase and gives the
// attack order; ending that phase starts the chain of confirmation, battle line and battle. The
// flags are checked after the loop, so a stage that was skipped shows up by name even when the
// turn itself completes.
TEST(PlayerBattle, GermanyAttacksAndTheBattleIsShown) {
    if (!TDemoGameFolder::Available()) GTEST_SKIP() << "no demo content built";
    TGermanAttack game("germany");
    bool confirmed = false, lined_up = false, shown = false, waited_for_ok = false;
    {
        TMainForm& form = *game.form;
        THeadlessPlatform& platform = game.platform;
        auto slg = [&] { return game.Slg(); };
        ASSERT_TRUE(game.PlayToCommandPhase());
        ASSERT_EQ(PlayerCamp->Rec->Name.View(), SJ("ドイツ"));
        ASSERT_NE(game.OrderAttack(), nullptr) << "no German unit can reach an enemy area";
        slg()->EndPlayerPhase();
        for (int i = 0; i < 20000 && ScriptVars[kVarTurn] < 2; ++i) {
            if (auto* dialog = dynamic_cast<TConfirmDlgMode*>(form.CurMode);
                dialog != nullptr && dialog->State == 2) {
                // Read before PressOk, while the code still belongs to this dialog; the "or" keeps
                // an earlier hit when other confirmations follow.
                confirmed = confirmed || slg()->Battles->MessageCode == kConfirmPlayerAttacks;
                dialog->PressOk();
            } else if (auto* line = dynamic_cast<TSelectButaiDlgMode*>(form.CurMode);
                       line != nullptr && line->State == 2) {
                lined_up = true;
                // Tile 0 is clicked again and again until OK is enabled or a click is refused; the
                // counter does not choose the tile. If OK is still disabled, a target is chosen
                // instead.
                for (int tile = 0; !line->Line.OkEnabled() && line->Line.ClickTile(0); ++tile) {
                }
                if (!line->Line.OkEnabled()) line->Line.ChooseTarget(0);
                line->PressOk();
            } else if (auto* battle = dynamic_cast<TCombatDlgMode*>(form.CurMode);
                       battle != nullptr && battle->State != 1) {
                // Counts as shown only when the battle is not in auto mode and the player's camp
                // attacks. Other battles get just the Space that closes them in state 2.
                if (!battle->AutoMode && battle->Info.AtkCamp == PlayerCamp) {
                    shown = true;
                    if (battle->State == 2) {
                        waited_for_ok = true;
                        // A later battle of the player's in the same turn overwrites the picture.
                        SavePng(platform.WindowImage(), "germany-attack.png");
                        int space = vk::Space;
                        battle->KeyDown(nullptr, space, 0);
                    }
                } else if (battle->State == 2) {
                    int space = vk::Space;
                    battle->KeyDown(nullptr, space, 0);
                }
            }
            form.Iterate();
            platform.Advance(100);
        }
        EXPECT_EQ(ScriptVars[kVarTurn], 2);
    }
    EXPECT_TRUE(confirmed) << "the player is told of the attack";
    EXPECT_TRUE(lined_up) << "the player forms the battle line";
    EXPECT_TRUE(shown) << "the player's battle is shown";
    EXPECT_TRUE(waited_for_ok) << "and waits for the player's OK";
}

}  // namespace
