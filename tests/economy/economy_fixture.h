#pragma once
// The fixture world set up for a turn (Blue, camp 3, is the player) with a window on
// the headless platform, a recording opener in place of the strategy mode, and flat
// stand-ins of the dialogs' pictures in their sizes; click sounds are recorded.

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "shell/mode_form.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/turn_fixture.h"
#include "tests/support/window_test.h"

class EconomyTest : public TWindowTest<TModeForm, TTurnTest> {
  public:
    void SetUp() override;
    void TearDown() override;

    void ClickSprite(const TModeSprite* sprite) { Click(sprite->X + 4, sprite->Y + 4); }
    void RightClick() { Click(4, 4, MouseButton::Right); }
    TCampRec& Stocks() { return *PlayerCamp->Rec; }

    TRecordingMode* opener = nullptr;
    std::vector<int> sounds;
};
