// The strategy mode's answer to the dialogs of its panels: one dispatcher on the
// code's third byte that shows the panels again as each dialog needs and refreshes
// the screen after every one of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/economy_dlg_mode.h"
#include "tests/support/shell_fixture.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"

namespace {

class PanelAnswer : public ShellTest {
  protected:
    PanelAnswer() : saved_(SlgPhaseWork()) {
        SlgPhaseWork() = TSlgPhaseWork{};
        SlgPhaseWork().ShowAreaAgain = [this](TSLGMode&, int slot) {
            calls.push_back("area " + std::to_string(slot));
        };
        SlgPhaseWork().ShowUnitAgain = [this](TSLGMode&) { calls.push_back("unit"); };
        SlgPhaseWork().Refresh = [this](TSLGMode&) { calls.push_back("refresh"); };
        slg = new TSLGMode(form->RootMode);
    }
    ~PanelAnswer() override { SlgPhaseWork() = saved_; }

    std::vector<std::string> Answer(int32_t code) {
        calls.clear();
        slg->SlgState = kSlgChild;
        slg->ResultCode = code;
        Frame();
        EXPECT_EQ(slg->SlgState, kSlgIdle);
        return calls;
    }

    TSlgPhaseWork saved_;
    TSLGMode* slg = nullptr;
    std::vector<std::string> calls;
};

TEST_F(PanelAnswer, EachEconomyDialogShowsThePanelsAgainItsWay) {
    const struct {
        int32_t code;
        std::vector<std::string> calls;
    } cases[] = {
        {kBuildDlgResult, {"area -1", "refresh"}},  // the same installation stays shown
        {kProductDlgResult, {"area 0", "refresh"}},
        {kDevelopDlgResult, {"area 0", "refresh"}},
        {kCustomDlgResult, {"unit", "refresh"}},
        {kCustomDlgResult + 4, {"unit", "refresh"}},  // the chosen target rides along
        {0x7f0000, {}},                               // no dialog sends it: nothing changed
    };
    for (const auto& c : cases) EXPECT_EQ(Answer(c.code), c.calls) << std::hex << c.code;
}

}  // namespace
