// The configuration screen over a stand-in opener: where its controls are, what the
// buttons, knobs and switches do to the settings, and how it closes.
#include "frontend/config_mode.h"

#include <gtest/gtest.h>

#include "script/scene_state.h"
#include "settings_fixture.h"

namespace {

// With the stand-in pictures: minus 20 wide at panel x + 176, plus at + 296, knob
// 12 wide, so the knobs run from 235 + 196 to 235 + 284.
constexpr int kKnobMin = 431, kKnobMax = 519;

// Each test fills Config, calls Open, works the controls through the pointer helpers, then reads
// back Config, the sound system and the sprites. A knob has 88 pixels of travel (519 - 431), so a
// drag of d pixels from the left end should give d / 88 of the setting's maximum, 32767 for a
// volume and 10 for the speed. Tests put their starting settings into Config before Open, because
// the knobs and switch pictures are checked against what was there when the screen opened.
class ConfigScreen : public SettingsTest {
  protected:
    ConfigScreen() {
        Start();
        SetDialogSoundPlayer([this](int no) { sounds.push_back(no); });
    }
    // Overwrites both pointers, so a test that opens the screen twice has to close and free the
    // earlier pair first, as the loop over the step cases does.
    TConfigMode* Open() {
        parent = new TStandInParent(form->RootMode);
        screen = OpenConfigScreen(parent);
        Frame();
        return screen;
    }
    // Presses a knob, moves the pointer by each step with a frame after it, and lets
    // go where the pointer ends.
    void Drag(TModeSprite* knob, std::vector<int> steps) {
        // The grab point is 3 pixels inside the knob. The steps are relative to it, so the offset
        // cancels out and only the sum of the steps matters while the knob stays in range.
        int x = knob->X + 3;
        const int y = knob->Y + 3;
        Move(x, y);
        Frame();
        Down(x, y);
        // The frame after each step lets the screen see every position. Without it a path such as
        // 288 then -30 would look like one move of 258.
        for (int dx : steps) {
            x += dx;
            Move(x, y);
            Frame();
        }
        Up(x, y);
        Frame();
    }
    TABitmap* Cell(int first, int k) { return screen->Images.Get(first + k); }

    TStandInParent* parent = nullptr;
    // Dangles once the screen has closed and a frame has run, so tests then compare form->CurMode
    // with parent and leave this pointer alone.
    TConfigMode* screen = nullptr;
    std::vector<int> sounds;
};

TEST_F(ConfigScreen, ControlsSitWherePlacedWithKnobsShowingTheSettings) {
    Config[kVoiceVolume] = 0;
    Config[kMusicVolume] = 32767;
    Config[kEffectVolume] = 16384;
    Config[kTextSpeed] = 5;
    Config[kVoiceWait] = 0;
    Config[kEffectsOn] = 1;
    Config[kSkipRead] = 0;
    Open();
    EXPECT_EQ(form->CurMode, screen);
    EXPECT_EQ(screen->ModeName, "ConfigMode");
    EXPECT_EQ(screen->State, 2);
    EXPECT_EQ(parent->State, kStateChildRunning);
    EXPECT_TRUE(screen->DrawParent);
    EXPECT_EQ(screen->Panel->X, 235);
    EXPECT_EQ(screen->Panel->Y, 80);
    EXPECT_EQ(screen->Panel->Z, 1);
    EXPECT_EQ(screen->Backdrop->Alpha, 128);
    EXPECT_EQ(screen->Backdrop->Z, 0);
    EXPECT_EQ(screen->KnobMin, kKnobMin);
    EXPECT_EQ(screen->KnobMax, kKnobMax);
    const int knob_x[] = {kKnobMin, kKnobMax, 475};  // 16384 / 32767 × 88 = 44.001
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(screen->MinusButtons[size_t(i)]->X, 411);
        EXPECT_EQ(screen->MinusButtons[size_t(i)]->Y, 110 + 30 * i);
        EXPECT_EQ(screen->PlusButtons[size_t(i)]->X, 531);
        EXPECT_EQ(screen->Knobs[size_t(i)]->Y, 115 + 30 * i);
        EXPECT_EQ(screen->Knobs[size_t(i)]->X, knob_x[i]);
        EXPECT_EQ(screen->Knobs[size_t(i)]->Tag, i);
        EXPECT_EQ(screen->Knobs[size_t(i)]->Z, 6);
    }
    EXPECT_EQ(screen->SpeedMinus->Y, 200);
    EXPECT_EQ(screen->SpeedKnob->Y, 205);
    // Speed 5 of 10 is half of the 88 pixels: 431 + 44 = 475.
    EXPECT_EQ(screen->SpeedKnob->X, 475);
    EXPECT_EQ(screen->SpeedKnob->Picture, Cell(screen->SpeedKnob->ImageIndex, 0));
    const bool on[] = {false, true, false};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        TButtonSprite* s = screen->Switches[size_t(k)];
        EXPECT_EQ(s->X, 471);
        EXPECT_EQ(s->Y, 230 + 30 * k);
        EXPECT_EQ(s->Tag, 6 + k);
        EXPECT_EQ(s->Picture, Cell(on[k] ? screen->OnPicture : screen->OffPicture, 0));
    }
    EXPECT_EQ(screen->OkButton->X, 320);
    EXPECT_EQ(screen->OkButton->Y, 356);
    // Every control but the three switches' settings and the four rows: no switch
    // for full screen.
    int switches = 0;
    // Switch tags start at 6 and the volume knobs use 0 to 2, so a fourth switch would raise this
    // count.
    for (const auto& sprite : screen->Sprites) switches += sprite->Tag >= 6;
    EXPECT_EQ(switches, 3);
}

TEST_F(ConfigScreen, MinusAndPlusStepWithinTheRangeAndMoveTheKnob) {
    struct Case {
        int row;  // 0–2 a volume, 3 the speed
        int32_t start;
        bool plus;
        int32_t expected;
        int knob_x;
    } cases[] = {
        {0, 32000, true, 32767, kKnobMax},  // within 1000 of the top
        {1, 500, false, 0, kKnobMin},
        {2, 0, true, 1000, 434},        // 1000 / 32767 × 88 = 2.69
        {0, 16384, false, 15384, 472},  // 41.3
        {3, 10, true, 10, kKnobMax},
        {3, 0, false, 0, kKnobMin},
        {3, 5, true, 6, 484},  // 52.8
    };
    for (const Case& c : cases) {
        // The trace number is the row times 100, plus 1 for the plus button: 301 is speed up, 100
        // is music down.
        SCOPED_TRACE(c.row * 100 + c.plus);
        // A volume's row number is also its index in Config; the speed needs its own constant.
        const int index = c.row == 3 ? kTextSpeed : c.row;
        Config[size_t(index)] = c.start;
        Open();
        TButtonSprite* button =
            c.row == 3 ? (c.plus ? screen->SpeedPlus : screen->SpeedMinus)
                       : (c.plus ? screen->PlusButtons : screen->MinusButtons)[size_t(c.row)];
        ClickSprite(button);
        EXPECT_EQ(Config[size_t(index)], c.expected);
        TButtonSprite* knob = c.row == 3 ? screen->SpeedKnob : screen->Knobs[size_t(c.row)];
        EXPECT_EQ(knob->X, c.knob_x);
        // Each case needs a fresh screen. Close takes effect in the next frame, and the opener is
        // freed only after it is current again, so the next Open starts from the root.
        screen->Close();
        Frame();
        ASSERT_EQ(form->CurMode, parent);
        parent->Free();
        form->CollectGarbage();
    }
}

TEST_F(ConfigScreen, DraggingAVolumeKnobToItsEndsGivesTheExtremesAndIsHeardAtOnce) {
    Config[kMusicVolume] = 10000;
    Open();
    TButtonSprite* knob = screen->Knobs[1];
    // The knob starts at 458 (10000 / 32767 × 88 = 26.9), so 500 pixels overshoot the end and the
    // knob must stop at 519.
    Drag(knob, {500});
    EXPECT_EQ(knob->X, kKnobMax);
    EXPECT_EQ(Config[kMusicVolume], 32767);
    EXPECT_EQ(form->Sound->MusicVolume(), 32767);
    EXPECT_EQ(knob->Picture, knob->NormalPicture);  // released away from the knob
    Drag(knob, {-300});
    EXPECT_EQ(Config[kMusicVolume], 0);
    EXPECT_EQ(knob->X, kKnobMin);
    // Halfway is 16383.5, which goes to the even 16384.
    Drag(knob, {44});
    EXPECT_EQ(Config[kMusicVolume], 16384);
    // -1 means that no volume row is being dragged.
    EXPECT_EQ(screen->DragRow, -1);
    // After the release the pointer moves the knob no more.
    Move(100, 100);
    EXPECT_EQ(Config[kMusicVolume], 16384);
}

TEST_F(ConfigScreen, EachVolumeRowsDragReachesItsOwnSound) {
    Open();
    Drag(screen->Knobs[0], {22});
    // 88 pixels is the whole travel, so this reaches the maximum exactly; the untouched music row
    // must stay at 0.
    Drag(screen->Knobs[2], {88});
    EXPECT_EQ(Config[kVoiceVolume], 8192);  // 22 / 88 × 32767 = 8191.75
    EXPECT_EQ(form->Sound->VoiceVolume(), 8192);
    EXPECT_EQ(form->Sound->EffectVolume(), 32767);
    EXPECT_EQ(form->Sound->MusicVolume(), 0);
}

TEST_F(ConfigScreen, TheKnobFollowsThePointerBackFromBeyondTheEnd) {
    Open();
    // 200 px past the right end, then 30 back: the knob leaves the end at once.
    Drag(screen->Knobs[0], {288, -30});
    // The pointer is still 170 pixels beyond the end here, so the knob has to move by each frame's
    // step from where it was stopped, not by the distance from the press point.
    EXPECT_EQ(screen->Knobs[0]->X, kKnobMax - 30);
    EXPECT_EQ(Config[kVoiceVolume], 21596);  // 58 / 88 × 32767 = 21596.4
}

TEST_F(ConfigScreen, DraggingTheSpeedKnobRoundsHalvesToEven) {
    Open();
    TButtonSprite* knob = screen->SpeedKnob;
    Drag(knob, {22});  // 2.5
    EXPECT_EQ(Config[kTextSpeed], 2);
    // The knob stays where it was dropped, at 22 pixels, so 22 + 44 = 66 gives 7.5. Had it snapped
    // to the place of speed 2, at 18 pixels, the sum of 62 would give 7.
    Drag(knob, {44});  // 7.5
    EXPECT_EQ(Config[kTextSpeed], 8);
    EXPECT_FALSE(screen->SpeedDragging);
    Drag(knob, {-1000});
    EXPECT_EQ(Config[kTextSpeed], 0);
    EXPECT_EQ(form->Sound->MusicVolume(), 0);  // the speed has no sound to preview
}

TEST_F(ConfigScreen, ASwitchTogglesItsSettingAndTwiceRestoresIt) {
    Config[kVoiceWait] = 1;
    Config[kEffectsOn] = 0;
    Config[kSkipRead] = 0;
    Open();
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        TButtonSprite* s = screen->Switches[size_t(k)];
        // Read before the first click, since both expectations depend on it. The starting values
        // 1, 0, 0 cover switching off as well as on.
        const int32_t before = Config[size_t(5 + k)];
        ClickSprite(s);
        EXPECT_EQ(Config[size_t(5 + k)], 1 - before);
        EXPECT_EQ(s->Picture, Cell(before ? screen->OffPicture : screen->OnPicture, 0));
        ClickSprite(s);
        EXPECT_EQ(Config[size_t(5 + k)], before);
        EXPECT_EQ(s->Picture, Cell(before ? screen->OnPicture : screen->OffPicture, 0));
    }
    EXPECT_TRUE(sounds.empty());
}

TEST_F(ConfigScreen, OkClicksAnswers21SavesAppliesAndFreesTheScreen) {
    Config[kFullScreen] = 1;
    Config[kEffectsOn] = 1;
    Open();
    ClickSprite(screen->PlusButtons[2]);
    ClickSprite(screen->Switches[1]);  // animation effects off
    ClickSprite(screen->OkButton);
    // The plus button and the switch were clicked too, so a single entry shows that only OK made a
    // sound.
    EXPECT_EQ(sounds, std::vector<int>{102});
    EXPECT_EQ(parent->ResultCode, 21);
    EXPECT_EQ(form->CurMode, parent);  // the frame after the click freed the screen
    // SkipEffects is the inverse of the setting: kEffectsOn at 0 turns it on.
    EXPECT_TRUE(SkipEffects);
    EXPECT_TRUE(platform.FullScreen());  // kept: the screen has no switch for it
    EXPECT_EQ(form->Sound->EffectVolume(), 1000);
    TStringList labels;
    // Decoding into fresh arrays checks what was written to disk rather than the live Config.
    std::array<int32_t, kConfigCount> saved{};
    std::array<int32_t, kCGSeenCount> cg{};
    std::array<int32_t, kEventSeenCount> ev{};
    std::string font;
    DecodeSettings(FileBytes(SettingsPath()), {saved, cg, ev, font, labels});
    EXPECT_EQ(saved[kEffectVolume], 1000);
    EXPECT_EQ(saved[kEffectsOn], 0);
    EXPECT_EQ(saved[kFullScreen], 1);
}

TEST_F(ConfigScreen, ARightClickAnywhereClosesWithoutAClickSound) {
    Open();
    ClickSprite(screen->MinusButtons[0]);  // a left click on a control does not close
    Click(20, 20);                         // nor one on the backdrop
    // Stops the test if a left click already closed the screen, since the right click would then
    // prove nothing.
    ASSERT_EQ(form->CurMode, screen);
    Click(20, 20, MouseButton::Right);
    EXPECT_EQ(parent->ResultCode, 21);
    EXPECT_EQ(form->CurMode, parent);
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(std::filesystem::exists(SettingsPath()));
}

TEST_F(ConfigScreen, AChangedMusicVolumeRestartsTheMusicWhenTheScreenCloses) {
    SceneState.Music = 3;
    Open();
    ClickSprite(screen->PlusButtons[1]);  // from 0: nothing was playing
    // Raising the volume from 0 does not start the track by itself; that waits for the screen to
    // close.
    EXPECT_EQ(form->Sound->CurBGM(), 0);
    ClickSprite(screen->OkButton);
    EXPECT_EQ(form->Sound->CurBGM(), 3);
    EXPECT_EQ(form->Sound->MusicVolume(), 1000);
    // The request is used up by the restart, so it must not stay set and start the music again.
    EXPECT_FALSE(form->Settings.RestartMusic);
}

TEST_F(ConfigScreen, FreedWithItsOpenerItAsksForTheMusicToRestart) {
    Open();
    ClickSprite(screen->PlusButtons[1]);
    // Freeing the opener takes the screen with it without going through OK or Close, so no restart
    // happens here and the request must remain set.
    parent->Free();
    form->CollectGarbage();
    EXPECT_TRUE(form->Settings.RestartMusic);
}

}  // namespace
