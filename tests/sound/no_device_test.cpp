// The sound system on a platform whose audio output may or may not exist.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "sound_fixture.h"

namespace {

// Only the audio part of the platform matters here.
class AudioOnlyPlatform : public TPlatform {
  public:
    explicit AudioOnlyPlatform(bool has_device) : has_device_(has_device) {}
    bool OpenWindow(const std::string&, int, int) override { return true; }
    void CloseWindow() override {}
    void SetTitle(const std::string&) override {}
    void SetFullScreen(bool) override {}
    bool FullScreen() const override { return false; }
    void Present(const TABitmap&, int, int) override {}
    bool PollEvent(TInputEvent&) override { return false; }
    void PumpEvents() override {}
    void WaitFrame() override {}
    void WaitEvent(uint32_t) override {}
    void Sleep(uint32_t) override {}
    uint32_t Ticks() const override { return 0; }
    bool Active() const override { return true; }
    void WarpMouse(int, int) override {}
    void SetCursorPicture(const TABitmap&, int, int) override {}
    uint32_t ShiftState() const override { return 0; }
    bool CapsLockOn() const override { return false; }
    // Without a device the callback is dropped and fill_ stays empty, so a test may call fill_
    // only after a start that succeeded.
    bool StartAudio(TAudioFill fill) override {
        if (!has_device_) return false;
        fill_ = std::move(fill);
        return true;
    }
    // Clearing fill_ releases the callback, and the count lets a test see how often the output was
    // stopped.
    void StopAudio() override {
        fill_ = nullptr;
        ++stops_;
    }
    // There is no audio thread here: the mix runs only when a test calls fill_ itself, so the lock
    // has nothing to guard.
    void LockAudio() override {}
    void UnlockAudio() override {}

    TAudioFill fill_;
    int stops_ = 0;

  private:
    bool has_device_;
};

class PlatformSoundTest : public SoundTest {
  protected:
    // Each test's platform is a local of its body and is already destroyed when the fixture goes,
    // so the registered pointer has to be cleared before the next test.
    ~PlatformSoundTest() override { SetPlatform(nullptr); }
};

}  // namespace

TEST_F(PlatformSoundTest, WithoutADeviceEverythingIsSilentAndTheVolumesAreKept) {
    AudioOnlyPlatform platform(/*has_device=*/false);
    SetPlatform(&platform);
    // The track is there to be found, so an empty reads_ further down means PlayBGM gave up before
    // asking for the file.
    files_["BGM01.ogg"] = EncodeOggTone({});
    TSoundSystem sound(Reader());
    // Three different values, so that a volume stored in the wrong channel would show below.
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
    EXPECT_TRUE(reads_.empty());
    EXPECT_EQ(sound.VoiceVolume(), 20000);
    EXPECT_EQ(sound.MusicVolume(), 30000);
    EXPECT_EQ(sound.EffectVolume(), 10000);
}

TEST_F(PlatformSoundTest, TheOutputPlaysTheMixAndStopsWithTheSoundSystem) {
    AudioOnlyPlatform platform(/*has_device=*/true);
    SetPlatform(&platform);
    files_["BGM01.ogg"] = EncodeOggTone({});
    {
        // The inner block destroys the sound system while the platform is still alive, so stops_
        // can be read afterwards.
        TSoundSystem sound(Reader());
        sound.SetMusicVolume(TSoundSystem::kMaxVolume);
        ASSERT_TRUE(sound.StartOutput());
        EXPECT_FALSE(sound.NoSound());
        sound.PlayBGM(1);
        // Two samples for each of the 4410 frames requested, 8820 in all.
        std::vector<int16_t> out(2 * 4410);
        platform.fill_(out.data(), 4410);
        EXPECT_GT(RmsOf(out, 1000), 5000.0);
    }
    EXPECT_EQ(platform.stops_, 1) << "the audio thread no longer reaches a freed mixer";
}
