// The sound system on the headless back end, which renders the mix as its
// virtual clock advances; and with no output device at all.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/headless/headless_platform.h"
#include "sound_fixture.h"

namespace {

// Installs a headless platform for the length of each test. platform_ is a member, so it exists
// before the constructor body registers it, and the destructor body unregisters it before it is
// destroyed.
class PlatformSoundTest : public SoundTest {
  protected:
    PlatformSoundTest() { SetPlatform(&platform_); }
    ~PlatformSoundTest() override { SetPlatform(nullptr); }

    std::vector<int16_t> Samples() const { return platform_.AudioSamples(); }

    THeadlessPlatform platform_;
};

}  // namespace

TEST_F(PlatformSoundTest, WithoutADeviceEverythingIsSilentAndTheVolumesAreKept) {
    platform_.SetAudioDeviceAvailable(false);
    files_["BGM01.ogg"] = EncodeOggTone({});
    TSoundSystem sound(Reader());
    sound.SetVoiceVolume(20000);
    sound.SetMusicVolume(30000);
    sound.SetEffectVolume(10000);
    EXPECT_FALSE(sound.StartOutput());
    EXPECT_TRUE(sound.NoSound());
    sound.PlayBGM(1);
    sound.PlaySE(102, false);
    sound.PlayVoice("v", false);
    sound.StopMutedSounds();
    EXPECT_EQ(sound.CurBGM(), 0);
    EXPECT_EQ(sound.CurVoice(), "");
    // Not one file was read, so the play calls stop before they load rather than playing into
    // nothing.
    EXPECT_TRUE(reads_.empty());
    // Kept as loaded, so that the settings file written at the end keeps them.
    EXPECT_EQ(sound.VoiceVolume(), 20000);
    EXPECT_EQ(sound.MusicVolume(), 30000);
    EXPECT_EQ(sound.EffectVolume(), 10000);
}

TEST_F(PlatformSoundTest, TheOutputPlaysTheMixAsTimePassesAndStopsWithTheSoundSystem) {
    TToneSpec tone;
    tone.seconds = 0.2;
    files_["BGM01.ogg"] = EncodeOggTone(tone);
    {
        TSoundSystem sound(Reader());
        sound.SetMusicVolume(TSoundSystem::kMaxVolume / 2);
        ASSERT_TRUE(sound.StartOutput());
        EXPECT_FALSE(sound.NoSound());
        sound.PlayBGMEx(1, false);
        platform_.Advance(100);
        const std::vector<int16_t> first = Samples();
        // 100 ms at 44100 frames a second is 4410 frames of two interleaved samples.
        ASSERT_EQ(first.size(), 2u * 4410);
        // A sine with a peak of a quarter of full scale has an RMS of 8191.75 / 1.414, about 5792.
        EXPECT_NEAR(RmsOf(first, 2000), 0.25 * 32767 / std::sqrt(2.0), 600);
        platform_.ClearAudioSamples();
        platform_.Advance(200);
        // The tone ends at 200 ms, 4410 frames into this second stretch; the check starts 5000
        // frames in, just past it.
        EXPECT_EQ(RmsOf(Samples(), 2 * 5000), 0.0) << "played once, then silent";
        EXPECT_TRUE(platform_.AudioRunning());
    }
    EXPECT_FALSE(platform_.AudioRunning()) << "the output no longer reaches a freed mixer";
}
