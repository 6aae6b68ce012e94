// Every command the campaign's scripts use has a handler in the game's scene mode:
// the script checker, given the commands a scene really registers, finds no unknown
// command in any script of the campaign.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "adv/adv_mode.h"
#include "platform/headless/headless_platform.h"
#include "script/script_lint.h"
#include "shell/mode_form.h"
#include "tests/campaign/campaign_stage.h"

namespace {

TEST(CampaignScriptCommands, EveryCommandUsedHasAHandler) {
    THeadlessPlatform platform;
    SetPlatform(&platform);
    std::vector<std::string> registered;
    {
        TModeForm form;
        registered = SceneCommandHandlers(*form.RootMode);
    }
    SetPlatform(nullptr);
    ASSERT_FALSE(registered.empty());

    std::vector<std::string> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(StagePath("Text", ""))) {
        const std::string name = entry.path().filename().string();
        // Scripts, not the message line lists ("…srf…") beside them.
        if (name == "mainscr.txt" || name == "opening.txt" || name.rfind("sc_", 0) == 0)
            scripts.push_back(entry.path().string());
    }
    ASSERT_GE(scripts.size(), 3u);
    for (const TLintMessage& message : LintScripts(scripts, registered))
        EXPECT_EQ(message.Text.find("unknown command"), std::string::npos)
            << FormatLintMessage(message);
}

}  // namespace
