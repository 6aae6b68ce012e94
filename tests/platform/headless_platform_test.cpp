// The headless back end's clock, audio sink and pointer.

#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

namespace {

// Milliseconds become frames at 44100 a second, two samples to a frame, and the remainder carries
// over between steps: ten steps of 44.1 frames must give 441, where rounding each one down would
// give 440.
TEST(HeadlessPlatform, AdvancingTheClockRendersTheAudioOfThatTime) {
    THeadlessPlatform platform;
    int calls = 0;
    int16_t next = 0;
    ASSERT_TRUE(platform.StartAudio([&](int16_t* stereo, int frames) {
        ++calls;
        for (int i = 0; i < frames * 2; ++i) stereo[i] = next++;
    }));
    platform.Advance(1000);
    EXPECT_EQ(platform.AudioSamples().size(), 44100u * 2);
    EXPECT_GT(calls, 1) << "in pieces, as a device asks for them";
    platform.ClearAudioSamples();
    for (int i = 0; i < 10; ++i) platform.Advance(1);  // 44.1 frames a millisecond
    EXPECT_EQ(platform.AudioSamples().size(), 441u * 2);
    // Clearing drops the stored samples but not the callback's counter, so the first new sample is
    // number 88200, which wraps to 88200 - 65536 = 22664 in 16 bits.
    EXPECT_EQ(platform.AudioSamples().front(), static_cast<int16_t>(44100 * 2));
    platform.Sleep(100);  // the program standing still also lets time pass
    EXPECT_EQ(platform.Ticks(), 1110u);
    EXPECT_EQ(platform.AudioSamples().size(), (441u + 4410u) * 2);
    platform.StopAudio();
    platform.Advance(1000);
    EXPECT_EQ(platform.AudioSamples().size(), (441u + 4410u) * 2);
}

// Only the last thirty seconds are kept, oldest first, however long the clock runs
// and however the pieces fall on the end of the buffer.
TEST(HeadlessPlatform, TheAudioKeptIsTheLastThirtySecondsInOrder) {
    THeadlessPlatform platform;
    uint32_t next = 0;
    ASSERT_TRUE(platform.StartAudio([&](int16_t* stereo, int frames) {
        for (int i = 0; i < frames * 2; ++i) stereo[i] = static_cast<int16_t>(next++);
    }));
    // The limit counts samples, not frames: 30 × 44100 × 2 = 2646000. The first step, 29999 ms,
    // ends 45 frames short of it, and the 7 ms step crosses it.
    const size_t keep = size_t{THeadlessPlatform::kAudioKeepSeconds} * kAudioRate * 2;
    for (uint32_t ms : {29999u, 7u, 1u, 30000u, 12345u, 3u}) {
        platform.Advance(ms);
        const std::vector<int16_t> kept = platform.AudioSamples();
        ASSERT_EQ(kept.size(), std::min<size_t>(next, keep)) << ms;
        // `next` counts the samples ever made, so the oldest one kept must be number next -
        // kept.size().
        for (size_t i = 0; i < kept.size(); ++i)
            ASSERT_EQ(kept[i], static_cast<int16_t>(next - kept.size() + i)) << ms << " at " << i;
    }
    platform.ClearAudioSamples();
    platform.Advance(2);
    // Two milliseconds are 88.2 frames; even with the half frame left over from the 72355 ms
    // before, only 88 are whole.
    EXPECT_EQ(platform.AudioSamples().size(), 88u * 2);
}

TEST(HeadlessPlatform, WithoutADeviceAudioDoesNotStart) {
    THeadlessPlatform platform;
    platform.SetAudioDeviceAvailable(false);
    EXPECT_FALSE(platform.StartAudio([](int16_t*, int) {}));
    EXPECT_FALSE(platform.AudioRunning());
}

TEST(HeadlessPlatform, AWarpMovesThePointerAndSendsAMotion) {
    THeadlessPlatform platform;
    // The test pushes no event here: the warp itself must queue the motion that is polled below.
    platform.WarpMouse(70, 590);
    TInputEvent e;
    ASSERT_TRUE(platform.PollEvent(e));
    EXPECT_EQ(e.kind, TInputEvent::Kind::MouseMove);
    EXPECT_EQ(e.x, 70);
    EXPECT_EQ(e.y, 590);
    EXPECT_EQ(platform.PointerX(), 70);
    EXPECT_EQ(platform.WarpCount(), 1);
    platform.PushEvent({TInputEvent::Kind::Deactivate});
    ASSERT_TRUE(platform.PollEvent(e));
    EXPECT_FALSE(platform.Active());
}

}  // namespace
