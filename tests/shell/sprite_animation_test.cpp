// Timed animations against the virtual clock: a frame composes the screen, which
// runs every sprite's Animate before drawing it.

#include <gtest/gtest.h>

#include "tests/support/shell_fixture.h"

namespace {

// Moves the virtual clock with Wait, runs Frame and reads the sprite's fields, because an
// animation's progress is applied when a frame composes the screen. AlwaysRedraw is off, so the
// screen composes on request, and a running animation has to keep asking for the next frame. The
// fixture runs one frame first so that the new mode and its opaque red sprite have been drawn
// before a test begins. The expected values follow one pattern: progress is proportional to
// elapsed time and truncated, and the end comes once the time is past the limit, not when it is
// reached.
class SpriteAnimation : public ShellTest {
  protected:
    SpriteAnimation() {
        mode = new TRecordingMode(form->RootMode);
        form->Screen->AlwaysRedraw = false;
        sprite =
            mode->AddSpriteBitmap(Solid(10, 10, MakePixel(200, 0, 0)), 0, 0, 0, 255, false, true);
        Frame();
    }
    TRecordingMode* mode = nullptr;
    TModeSprite* sprite = nullptr;
};

TEST_F(SpriteAnimation, FadeFollowsTheClockWithTruncation) {
    sprite->FadeAlpha(0, 255, 1000);
    struct Step {
        uint32_t at;
        int alpha;
        bool fading;
    } steps[] = {{0, 0, true},     {250, 63, true},   {500, 127, true},
                 {999, 254, true}, {1000, 255, true}, {1001, 255, false}};
    uint32_t now = 0;
    for (const Step& s : steps) {
        // Wait takes a step and not a time, and the subtraction is unsigned, so the table must
        // stay in rising order.
        Wait(s.at - now);
        now = s.at;
        Frame();
        EXPECT_EQ(sprite->Alpha, s.alpha) << "at " << s.at;
        EXPECT_EQ(sprite->Fading, s.fading) << "at " << s.at;
    }
    const uint64_t composed = form->Screen->ComposeCount;
    // With the fade over nobody asks for a redraw, so this frame must not compose.
    Frame();
    EXPECT_EQ(form->Screen->ComposeCount, composed) << "a finished fade leaves the screen idle";
}

TEST_F(SpriteAnimation, MoveEndsAtItsTargetWithTheEndEvent) {
    int ends = 0;
    sprite->OnMoveEnd = [&](TModeSprite*) { ++ends; };
    sprite->MoveTo(100, 50, 200);
    Wait(100);
    Frame();
    // Half of the 200 ms has passed, so both axes are halfway: 100 / 2 and 50 / 2.
    EXPECT_EQ(sprite->X, 50);
    EXPECT_EQ(sprite->Y, 25);
    // 201 ms in total, the first millisecond past the duration.
    Wait(101);
    Frame();
    EXPECT_EQ(sprite->X, 100);
    EXPECT_EQ(sprite->Y, 50);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(sprite->Moving);
}

TEST_F(SpriteAnimation, ZeroOrNegativeDurationsEndAtOnceInsteadOfDividingByZero) {
    for (int duration : {0, -5}) {
        sprite->FadeAlpha(255, 0, duration);
        // 2 ms elapsed is past a duration of 0 as well as -5, so the fade goes straight to its end
        // value of 0 without working out a fraction.
        Wait(2);
        Frame();
        EXPECT_FALSE(sprite->Fading);
        EXPECT_EQ(sprite->Alpha, 0);
    }
}

TEST_F(SpriteAnimation, SkipEffectsEndsEveryTransitionInTheFirstFrame) {
    SkipEffects = true;
    TABitmap* target = Solid(10, 10, MakePixel(0, 0, 255));
    TABitmap* rule = Solid(10, 10, MakePixel(0, 0, 0));
    int move_end = 0, cross_end = 0, mask_end = 0;
    TModeSprite* b = mode->AddSpriteBitmap(Solid(10, 10, 0), 20, 0, 0, 255, false, true);
    TModeSprite* c = mode->AddSpriteBitmap(Solid(10, 10, 0), 40, 0, 0, 255, false, true);
    sprite->OnMoveEnd = [&](TModeSprite*) { ++move_end; };
    b->OnCrossFadeEnd = [&](TModeSprite*) { ++cross_end; };
    c->OnMaskFadeEnd = [&](TModeSprite*) { ++mask_end; };
    sprite->FadeAlpha(0, 200, 5000);
    sprite->MoveTo(300, 300, 5000);
    b->FadeTarget = target;
    b->CrossFade(0, 255, 5000);
    c->FadeTarget = target;
    c->FadeRule = rule;
    c->MaskFade(0, 255, 5000);
    // No Wait comes before this frame, so the clock has not moved and the 5000 ms durations have
    // barely begun. Each transition must still take its end value and report its end once.
    Frame();
    EXPECT_EQ(sprite->Alpha, 200);
    EXPECT_EQ(sprite->X, 300);
    EXPECT_EQ(move_end, 1);
    EXPECT_EQ(cross_end, 1);
    EXPECT_EQ(mask_end, 1);
    EXPECT_EQ(c->Picture, target) << "a rule transition ends showing its target";
    EXPECT_FALSE(sprite->Animating() || b->Animating() || c->Animating());
}

TEST_F(SpriteAnimation, CrossFadeRunsFiftyMillisecondsPastItsDuration) {
    int ends = 0;
    sprite->FadeTarget = Solid(10, 10, MakePixel(0, 0, 200));
    sprite->OnCrossFadeEnd = [&](TModeSprite*) { ++ends; };
    sprite->CrossFade(0, 255, 100);
    // Half of the duration: 255 * 50 / 100 is 127. The red of 200 fades towards the target's 0 and
    // stands at about 200 * 128 / 255, which is 100.
    Wait(50);
    Frame();
    EXPECT_EQ(sprite->CrossAlpha, 127);
    EXPECT_EQ(PixelRed(sprite->Picture->Pixel(0, 0)), 100)
        << "the shown picture is blended in place";
    Wait(100);  // 150 ms: not yet past duration + 50
    Frame();
    EXPECT_EQ(ends, 0);
    // 151 ms, one past the 100 + 50 limit. Code waiting for the end event has to reckon with this
    // tail.
    Wait(1);
    Frame();
    EXPECT_EQ(ends, 1);
}

TEST_F(SpriteAnimation, BlinkHidesAndShowsAndIgnoresSkipEffects) {
    SkipEffects = true;
    int ends = 0;
    sprite->OnBlinkEnd = [&](TModeSprite*) { ++ends; };
    // 100 is the time between flips and 350 the whole length. The frames below fall at 0, 101,
    // 151, 202 and 402 ms.
    sprite->Blink(100, 350);
    Frame();
    EXPECT_TRUE(sprite->Visible);
    Wait(101);
    Frame();
    EXPECT_FALSE(sprite->Visible);
    Wait(50);
    Frame();
    EXPECT_FALSE(sprite->Visible);
    Wait(51);
    Frame();
    EXPECT_TRUE(sprite->Visible);
    Wait(200);  // 402 ms > 350
    Frame();
    EXPECT_FALSE(sprite->Blinking);
    // The end leaves the sprite shown, so a blink cannot finish with it hidden.
    EXPECT_TRUE(sprite->Visible);
    EXPECT_EQ(ends, 1);
}

// One animation ending in a composition must not stop another that still runs, even
// on a screen that composes only when asked.
TEST_F(SpriteAnimation, AnEndingAnimationDoesNotFreezeAnother) {
    TModeSprite* top = mode->AddSpriteBitmap(Solid(5, 5, 0), 50, 50, 10, 255, false, true);
    sprite->FadeAlpha(0, 255, 1000);
    top->FadeAlpha(0, 255, 10);
    Frame();
    Wait(20);
    // If the end of the upper fade withdrew the lower one's request, the lower sprite would stay
    // at its alpha for 20 ms, 255 * 20 / 1000 = 5, and not reach the 127 expected at 500 ms.
    Frame();  // top ends here, after the lower sprite set the flag
    EXPECT_FALSE(top->Fading);
    Wait(480);
    Frame();
    EXPECT_EQ(sprite->Alpha, 127);
}

TEST_F(SpriteAnimation, AnAnimationStartedOnAnIdleScreenBegins) {
    Frame();
    const uint64_t composed = form->Screen->ComposeCount;
    // Starting the fade must itself ask for a composition, since nothing else on this idle screen
    // does. Time counts from this call and not from the first frame drawn, so the first frame at
    // 500 ms already shows 127.
    sprite->FadeAlpha(0, 255, 1000);
    Wait(500);
    Frame();
    EXPECT_EQ(form->Screen->ComposeCount, composed + 1);
    EXPECT_EQ(sprite->Alpha, 127);
}

TEST_F(SpriteAnimation, RuleTransitionProgressesThenShowsTheTarget) {
    // Kept because the transition writes into this bitmap while it runs, but at the end the sprite
    // is given the target bitmap instead, so sprite->Picture no longer leads here.
    TABitmap* shown = sprite->Picture;
    TABitmap* target = Solid(10, 10, MakePixel(0, 0, 250));
    TABitmap* rule = Solid(10, 10, MakePixel(0, 0, 0));
    // Splits the rule in two: columns 0 to 4 stay black and are revealed early, columns 5 to 9
    // become white and are revealed late.
    for (int x = 5; x < 10; ++x)
        for (int y = 0; y < 10; ++y) rule->SetPixel(x, y, MakePixel(255, 255, 255));
    sprite->FadeTarget = target;
    sprite->FadeRule = rule;
    sprite->MaskFade(0, 255, 1000);
    Wait(500);
    Frame();  // CrossAlpha 127, T = 134: dark half revealed, light half not yet
    EXPECT_EQ(sprite->CrossAlpha, 127);
    EXPECT_EQ(shown->Pixel(0, 0), target->Pixel(0, 0));
    EXPECT_EQ(shown->Pixel(9, 0), MakePixel(200, 0, 0));
    // 1051 ms in total, past the duration by more than the 50 ms tail seen in the cross fade.
    Wait(551);
    Frame();
    EXPECT_FALSE(sprite->MaskFading);
    EXPECT_EQ(sprite->Picture, target);
}

}  // namespace
