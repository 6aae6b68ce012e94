// Sound files found by name in the sound archive and the loose sound folder.
#include "media/sound_files.h"

#include <gtest/gtest.h>

#include <cmath>

#include "media/game_storages.h"
#include "media/sound_system.h"
#include "tests/support/resource_fixture.h"
#include "tone_files.h"

namespace {

class SoundFilesTest : public ResourceFixture {
  protected:
    // Filling the mixer's output moves playback on, so a second call measures the next 4410
    // frames. The first 1000 samples (500 stereo frames) are left out of the level.
    static double Level(TSoundSystem& sound) {
        std::vector<int16_t> out(2 * 4410);
        sound.Mixer().Fill(out.data(), 4410);
        return Rms(out.data() + 1000, out.size() - 1000);
    }
};

}  // namespace

TEST_F(SoundFilesTest, EffectsAndMusicComeFromTheArchiveOrTheLooseFolder) {
    TToneSpec loud, quiet;
    quiet.amplitude = 0.1;
    WriteArchive("Sound.nsr", {{"SE102.wav", EncodeWavTone(loud)},
                               {"BGM01.ogg", EncodeOggTone(loud)},
                               {"SE105.wav", std::vector<uint8_t>{'R', 'I', 'F', 'F'}}});
    // The name differs in case from the archive's, and the tone has a fifth of the default
    // amplitude, so the measured level tells which of the two files was played.
    WriteFile("sound/bgm01.OGG", EncodeOggTone(quiet));  // replaces the archive's
    ASSERT_TRUE(OpenGameArchives(dir_).empty());

    TSoundSystem sound(SoundFileReader(&SoundStorage, "sound\\"));
    sound.SetMusicVolume(TSoundSystem::kMaxVolume);
    sound.SetEffectVolume(TSoundSystem::kMaxVolume);
    // The RMS of a sine is its peak divided by the square root of 2: here about 11585.
    const double loud_rms = 0.5 * 32767 / std::sqrt(2.0);

    sound.PlaySE(102, false);
    EXPECT_NEAR(Level(sound), loud_rms, loud_rms * 0.02);
    // The effect must stop first, or its tone would add to the music's level.
    sound.PlaySE(0, false);
    sound.PlayBGM(1);
    EXPECT_NEAR(Level(sound), loud_rms / 5, loud_rms / 5 * 0.1) << "the loose file plays";

    sound.PlayBGM(0);
    sound.PlaySE(105, false);  // in the archive, but not a WAV file
    sound.PlaySE(106, false);  // nowhere
    EXPECT_EQ(Level(sound), 0.0);
    const std::string log = ErrorLog();
    EXPECT_NE(log.find("Err:cannot play SE105.wav"), std::string::npos) << log;
    EXPECT_NE(log.find("Err:sound file not found: SE106.wav"), std::string::npos) << log;
}

TEST_F(SoundFilesTest, VoiceNamesThatLeaveTheSoundFolderAreNotRead) {
    // The file exists one level above the sound folder, where the voice name plus ".ogg" would
    // lead, so silence means that the name was refused and not that nothing was there.
    WriteFile("secret.ogg", EncodeOggTone({}));
    TSoundSystem sound(SoundFileReader(&SoundStorage, "sound\\"));
    sound.SetVoiceVolume(TSoundSystem::kMaxVolume);
    sound.PlayVoice("..\\secret", false);
    EXPECT_FALSE(sound.VoicePlaying());
    EXPECT_EQ(Level(sound), 0.0);
}
