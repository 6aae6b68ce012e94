// The player's economy in the assembled game on the demo campaign (without its
// scenes): in the first Prepare phase the player produces a unit in Berlin, starts a
// development, modifies a unit and upgrades an installation through the dialogs over
// the strategy mode, each opened by its tool button on the strategy screen's panels;
// each dialog's answer goes through the mode's own dispatcher, and
// after the turns each result is in the world. Screenshots of the dialogs and of the
// panels afterwards are written to economy-shots/ in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/game_parts.h"
#include "combat/select_butai_dlg_mode.h"
#include "dialogs/dialog_lines.h"
#include "economy/arms_detail_dlg_mode.h"
#include "economy/build_dlg_mode.h"
#include "economy/custom_dlg_mode.h"
#include "economy/develop_dlg_mode.h"
#include "economy/economy_rules.h"
#include "economy/product_dlg_mode.h"
#include "media/log.h"
#include "media/picture_writer.h"
#include "media/sjis.h"
#include "platform/headless/headless_platform.h"
#include "script/script_vars.h"
#include "shell/main_form.h"
#include "strategy_ui/strategy_screen.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"
#include "turn/turn_rules.h"
#include "world/tables.h"

namespace {

// Beside the game folder, in the build folder (never in the sources).
std::string ShotFolder() {
    return (std::filesystem::path(TARVEX_GAME_DIR).parent_path() / "economy-shots").string();
}

class DemoEconomy : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(TARVEX_GAME_DIR) / "Text.nsr"))
            GTEST_SKIP() << "no demo content built";
        SetErrorLogFile("");
        SetPlatform(&platform);
        TStartOptions options;
        options.GameDir = TARVEX_GAME_DIR;
        InstallGameParts(options);
        saved_work = SlgPhaseWork();
        SlgPhaseWork().CreateScene = nullptr;  // the event points pass at once
        AutoPlay = false;
        ScriptVars.fill(0);
        std::filesystem::create_directories(ShotFolder());
        form = std::make_unique<TMainForm>(options);
        form->SelectedHead = 1;  // the first camp of the selection: Germany
        form->RootMode->State = 5;
    }
    void TearDown() override {
        form.reset();
        SlgPhaseWork() = saved_work;
        SetPlatform(nullptr);
    }

    TSLGMode* Slg() const { return dynamic_cast<TSLGMode*>(form->SLGMode); }
    // Runs the loop until `done` holds (the report and message dialogs answered by
    // Caps Lock); false when it did not within the limit.
    bool RunUntil(const std::function<bool()>& done, int limit = 20000) {
        platform.SetCapsLock(true);
        for (int i = 0; i < limit && !done(); ++i) {
            // The player's battles wait for a battle line: the first unit, then OK.
            if (auto* line = dynamic_cast<TSelectButaiDlgMode*>(form->CurMode);
                line != nullptr && line->State == 2) {
                if (!line->Line.OkEnabled()) line->Line.ClickTile(0);
                line->PressOk();
            }
            form->Iterate();
            platform.Advance(20);
        }
        platform.SetCapsLock(false);
        return done();
    }
    bool WaitsInPhase(int32_t phase) {
        TSLGMode* slg = Slg();
        return slg != nullptr && slg->SlgPhase == phase && slg->SlgState == kSlgIdle &&
               form->CurMode == slg && slg->PhaseButtonEnabled;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) form->Iterate();
    }
    // A click as a person makes it: the pointer arrives, a frame, press and release.
    void ClickAt(int x, int y) {
        platform.PushMouse(TInputEvent::Kind::MouseMove, x, y);
        form->ProcessInput();
        Frames(1);
        platform.PushMouse(TInputEvent::Kind::MouseDown, x, y);
        platform.PushMouse(TInputEvent::Kind::MouseUp, x, y);
        form->ProcessInput();
        Frames(1);
    }
    void ClickSprite(const TModeSprite* sprite) { ClickAt(sprite->X + 12, sprite->Y + 12); }
    TStrategyScreen& Screen() { return *Slg()->StrategyScreen; }
    // Shows the area on the panels as a click on the map does, then clicks the icon of
    // its installation `inst`.
    void ChooseInst(TArea& area, const TInst& inst) {
        Screen().SelectArea(area.Index);
        ClickSprite(Screen().SlotIcons[static_cast<size_t>(inst.SlotIndex)]);
        ASSERT_EQ(Screen().ShownInst, &inst);
    }
    // The dialog the tool button opened, of type T.
    template <class T>
    T* Opened() {
        Frames(1);
        return dynamic_cast<T*>(form->CurMode);
    }
    void Shot(const std::string& name) {
        Frames(1);
        SavePng(platform.WindowImage(), ShotFolder() + "/" + name + ".png");
    }
    TInst* SlotOfType(TArea& area, const char* type) {
        for (TInst* inst : area.Slots)
            if (inst != nullptr && inst->Rec.TypeName.View() == Utf8ToSjis(type)) return inst;
        return nullptr;
    }
    // The dialog has closed and its answer was taken by the strategy mode.
    void ExpectAnswered() {
        Frames(2);
        EXPECT_EQ(form->CurMode, Slg());
        EXPECT_EQ(Slg()->SlgState, kSlgIdle);
    }

    THeadlessPlatform platform;
    TSlgPhaseWork saved_work;
    std::unique_ptr<TMainForm> form;
};

TEST_F(DemoEconomy, TheFirstTurnsEconomyOfANewPlayer) {
    ASSERT_TRUE(RunUntil([this] { return WaitsInPhase(kPhasePrepare); }));
    TSLGMode& slg = *Slg();
    ASSERT_EQ(PlayerCamp->Rec->Name.View(), SJ("ドイツ"));
    TArea* berlin = slg.World.FindAreaObj(SJ("ベルリン"));
    ASSERT_NE(berlin, nullptr);
    ASSERT_TRUE(EconomyToolsOpen(*berlin, *PlayerCamp, true));
    TCampRec& stocks = *PlayerCamp->Rec;

    // The arms chart's first row opens that arms' sheet, which only closes.
    ClickSprite(Screen().ArmsChartButton);
    ClickSprite(Screen().ChartRowSprites[0]);
    TArmsDetailDlgMode* sheet = Opened<TArmsDetailDlgMode>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->ArmsIndex, Screen().ChartRowSprites[0]->Tag);
    Shot("arms-sheet");
    ClickSprite(sheet->OkButton());
    ExpectAnswered();
    Screen().CloseChart();

    // Produce a unit at Berlin's factory.
    TInst* factory = SlotOfType(*berlin, "工場");
    ASSERT_NE(factory, nullptr);
    ASSERT_TRUE(OffersProduce(*factory));
    ChooseInst(*berlin, *factory);
    ClickSprite(Screen().InstTools[1]);
    TProductDlgMode* product = Opened<TProductDlgMode>();
    ASSERT_NE(product, nullptr);
    ASSERT_FALSE(product->Candidates().empty());
    product->ClickRow(0);
    const int made_arms = product->ShownArms();
    const int32_t funds = stocks.Funds;
    ASSERT_TRUE(product->StartButton()->Enabled);
    product->Start();
    EXPECT_EQ(stocks.Funds, funds - ArmsTable[static_cast<size_t>(made_arms)].Price1);
    Shot("product");
    product->Close();
    ExpectAnswered();
    TButai* made = factory->Units.back();
    ASSERT_EQ(made->State, kStateProducing);

    // Develop the next fighter at the research institute.
    TInst* lab = SlotOfType(*berlin, "研究所");
    ASSERT_NE(lab, nullptr);
    ASSERT_TRUE(OffersDevelop(*lab));
    ChooseInst(*berlin, *lab);
    ClickSprite(Screen().InstTools[1]);
    TDevelopDlgMode* develop = Opened<TDevelopDlgMode>();
    ASSERT_NE(develop, nullptr);
    const int fighter = FindArms("Bf109F");
    const auto& list = develop->Candidates();
    const auto at = std::find(list.begin(), list.end(), fighter);
    ASSERT_NE(at, list.end());
    develop->Scroll().Step(static_cast<int>(at - list.begin()));
    develop->ClickRow(static_cast<int>(at - list.begin()) - develop->Scroll().First());
    ASSERT_EQ(develop->ShownArms(), fighter);
    Shot("develop");
    develop->Start();
    ExpectAnswered();
    EXPECT_EQ(ArmsTable[static_cast<size_t>(fighter)].DevState, 2);
    // The arms chart shows the development under way with its turns left.
    ClickSprite(Screen().ArmsChartButton);
    Shot("arms-chart-developing");
    Screen().CloseChart();

    // Upgrade Berlin's airfield.
    TInst* airfield = SlotOfType(*berlin, "飛行場");
    ASSERT_NE(airfield, nullptr);
    ASSERT_TRUE(OffersBuild(*airfield));
    ChooseInst(*berlin, *airfield);
    ClickSprite(Screen().InstTools[0]);
    TBuildDlgMode* build = Opened<TBuildDlgMode>();
    ASSERT_NE(build, nullptr);
    ASSERT_FALSE(build->Targets().empty());
    build->ChooseTarget(0);
    const TInstRec& target = InstTypeTable[static_cast<size_t>(build->Targets()[0])];
    Shot("build");
    build->Start();
    ExpectAnswered();
    EXPECT_EQ(airfield->Rec.BuildTarget, FindInstType(target.TypeName.View()));

    // Modify the tanks in Paris into assault guns.
    TArea* paris = slg.World.FindAreaObj(SJ("パリ"));
    ASSERT_NE(paris, nullptr);
    TButai* tanks = nullptr;
    for (TButai* unit : paris->Slots[0]->Units)
        if (unit->Camp == PlayerCamp && unit->Arms->Name.View() == SJ("III号戦車")) tanks = unit;
    ASSERT_NE(tanks, nullptr);
    ASSERT_TRUE(OffersModify(*tanks, {tanks}, *PlayerCamp));
    Screen().SelectArea(paris->Index);
    // Select the tanks by their tag: a click on another own unit's tag is taken back.
    for (TButtonSprite* tag : Screen().UnitTags) {
        if (!tag->Visible || tanks->CheckMark != 0) continue;
        ClickSprite(tag);
        if (tanks->CheckMark == 0) ClickSprite(tag);
    }
    ASSERT_EQ(tanks->CheckMark, 1);
    ClickSprite(Screen().UnitTools[2]);
    TCustomDlgMode* custom = Opened<TCustomDlgMode>();
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(&custom->Unit, tanks);
    ASSERT_FALSE(custom->Targets().empty());
    custom->ChooseTarget(0);
    const int refit = custom->Targets()[0].ArmsIndex;
    Shot("custom");
    ASSERT_TRUE(custom->StartButton()->Enabled);
    custom->Start();
    ExpectAnswered();
    EXPECT_EQ(tanks->State, kStateModifying);

    // End the turns until every work is done, and look at the results.
    const int32_t first_turn = ScriptVars[kVarTurn];
    const int turns =
        std::max({ArmsTable[static_cast<size_t>(made_arms)].ProdTurns,
                  ArmsTable[static_cast<size_t>(fighter)].DevTurns, target.BuildTurns, 1});
    for (int t = 0; t < turns; ++t) {
        for (int32_t phase : {kPhasePrepare, kPhaseCommand}) {
            ASSERT_TRUE(RunUntil([&] { return WaitsInPhase(phase); })) << "turn " << t;
            Slg()->EndPlayerPhase();
        }
    }
    ASSERT_TRUE(RunUntil([this] { return WaitsInPhase(kPhasePrepare); }));
    EXPECT_EQ(ScriptVars[kVarTurn], first_turn + turns);
    EXPECT_EQ(made->State, kStateStandby);
    EXPECT_EQ(made->ArmsIndex, made_arms);
    EXPECT_EQ(ArmsTable[static_cast<size_t>(fighter)].DevState, 1);
    EXPECT_EQ(airfield->Rec.TypeName.View(), target.TypeName.View());
    EXPECT_EQ(tanks->ArmsIndex, refit);
    EXPECT_EQ(tanks->State, kStateStandby);
    // The results on the panels: Berlin with its new unit and upgraded airfield, the
    // airfield's panel, and Paris with its assault guns.
    Screen().SelectArea(berlin->Index);
    Shot("after-berlin");
    ClickSprite(Screen().SlotIcons[static_cast<size_t>(airfield->SlotIndex)]);
    Shot("after-berlin-airfield");
    Screen().SelectArea(paris->Index);
    Shot("after-paris");
}

}  // namespace
