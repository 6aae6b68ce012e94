// The four sound operations and the mixer's output, rendered directly.
#include <gtest/gtest.h>

#include <cmath>

#include "media/sjis.h"
#include "sound_fixture.h"

namespace {

constexpr int kHalf = 16384;  // a volume setting of one half
// A tone at half of full scale has a peak of 16383.5 and so an RMS of about 11585. The level
// checks below are multiples of this.
const double kToneRms = 0.5 * 32767 / std::sqrt(2.0);

TToneSpec Tone(double seconds) {
    TToneSpec tone;
    tone.seconds = seconds;
    return tone;
}

// The prefix and the name must be on the same line, so an error about another file doesn't count.
// With a start position of 0, rfind matches the prefix at the line's beginning and nowhere else.
bool HasErrorLine(const std::string& log, const std::string& name) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Err:", 0) == 0 && line.find(name) != std::string::npos) return true;
    return false;
}

}  // namespace

class SoundSystemTest : public SoundTest {
  protected:
    // The base class is built first and destroyed last, so the file map and the log outlive the
    // sound system. The reader looks in the map at the time of a request, which lets a test add
    // its files after this constructor has run.
    SoundSystemTest() : sound_(Reader()) {
        sound_.SetMusicVolume(TSoundSystem::kMaxVolume);
        sound_.SetVoiceVolume(TSoundSystem::kMaxVolume);
        sound_.SetEffectVolume(TSoundSystem::kMaxVolume);
    }
    std::vector<int16_t> Render(int frames) { return SoundTest::Render(sound_.Mixer(), frames); }

    TSoundSystem sound_;
};

TEST_F(SoundSystemTest, MusicAtHalfVolumeHasHalfTheLevel) {
    files_["BGM01.ogg"] = EncodeOggTone(Tone(1.0));
    sound_.SetMusicVolume(kHalf);
    sound_.PlayBGM(1);
    EXPECT_EQ(sound_.CurBGM(), 1);
    // Half a second of a one-second tone, so the end of the track can't lower the level.
    const std::vector<int16_t> out = Render(22050);
    EXPECT_NEAR(RmsOf(out, 2000), kToneRms * 0.5, kToneRms * 0.5 * 0.05);
}

TEST_F(SoundSystemTest, EffectLevelFollowsTheAttenuation) {
    files_["SE102.wav"] = EncodeWavTone(Tone(0.5));
    // The expected gain is 10^(attenuation / 2000). The half setting gives -1500 and so about
    // 0.178; setting 1 gives -3000 and so about 0.032, a level near 366.
    struct Case {
        int setting;
        double gain;
    } cases[] = {{32767, 1.0}, {kHalf, std::pow(10.0, -1500 / 2000.0)}, {1, std::pow(10.0, -1.5)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        sound_.SetEffectVolume(c.setting);
        // A pass renders 0.25 s of a 0.5 s tone. The third pass would be silent if PlaySE did not
        // start the effect afresh with the new volume.
        sound_.PlaySE(102, false);
        const std::vector<int16_t> out = Render(11025);
        EXPECT_NEAR(RmsOf(out), kToneRms * c.gain, kToneRms * c.gain * 0.01 + 1);
    }
}

// The scale is linear from -3000 to 0, with fractions going to the quieter side: 16384 lies at
// -1499.95 and gives -1500, and 32766 lies at -0.09 and gives -1.
TEST(SoundVolumes, EffectAttenuationIsInHundredthsOfADecibel) {
    EXPECT_EQ(TSoundSystem::EffectAttenuation(0), -3000);
    EXPECT_EQ(TSoundSystem::EffectAttenuation(1), -3000);
    EXPECT_EQ(TSoundSystem::EffectAttenuation(16384), -1500);
    EXPECT_EQ(TSoundSystem::EffectAttenuation(32766), -1);
    EXPECT_EQ(TSoundSystem::EffectAttenuation(32767), 0);
    EXPECT_NEAR(TAudioMixer::AttenuationGain(-2000), 0.1, 1e-6);
}

TEST_F(SoundSystemTest, MusicPlayedOnceEndsAndLoopingMusicGoesOn) {
    files_["BGM02.ogg"] = EncodeOggTone(Tone(0.25));
    sound_.PlayBGMEx(2, false);
    std::vector<int16_t> out = Render(44100);
    // The tone lasts 11025 frames. Measuring up to frame 10000 and again from frame 12000 keeps
    // clear of the exact end; the factor 2 turns stereo frames into sample indices.
    EXPECT_GT(RmsOf(out, 0, 2 * 10000), kToneRms * 0.9);
    EXPECT_EQ(RmsOf(out, 2 * 12000), 0.0) << "silent after its end";
    EXPECT_FALSE(sound_.Mixer().Playing(0));

    // Number 0 stops the music and clears the current number, so the next call is a new start with
    // looping on and not a repeat of number 2.
    sound_.PlayBGMEx(0, true);
    sound_.PlayBGMEx(2, true);
    out = Render(44100);
    // Four times round; the seam at each restart is the only break.
    for (int quarter = 0; quarter < 4; ++quarter)
        EXPECT_GT(RmsOf(out, 2 * (quarter * 11025 + 1000), 2 * (quarter * 11025 + 10000)),
                  kToneRms * 0.9)
            << quarter;
    EXPECT_TRUE(sound_.Mixer().Playing(0));
}

TEST_F(SoundSystemTest, StoppingSilencesAtOnce) {
    files_["BGM03.ogg"] = EncodeOggTone(Tone(2.0));
    files_["SE110.wav"] = EncodeWavTone(Tone(2.0));
    files_["v001.ogg"] = EncodeOggTone(Tone(2.0));
    sound_.PlayBGM(3);
    sound_.PlaySE(110, false);
    sound_.PlayVoice("v001", false);
    // A level above that of one tone shows that the sounds are mixed together and don't replace
    // one another.
    EXPECT_GT(RmsOf(Render(4410)), kToneRms);
    sound_.PlayBGM(0);
    sound_.PlaySE(0, false);
    // Voices go by name, so the empty name is their stop request, as 0 is for music and effects.
    sound_.PlayVoice("", false);
    EXPECT_EQ(RmsOf(Render(4410)), 0.0);
    EXPECT_EQ(sound_.CurBGM(), 0);
    EXPECT_EQ(sound_.CurSE(), 0);
    EXPECT_EQ(sound_.CurVoice(), "");
}

TEST(SoundVolumes, VoiceLoopsWhenItsNameSaysLoop) {
    struct Case {
        std::string name;
        bool loops;
    } cases[] = {
        {"v_loop01", true},
        {"LOOP", true},
        {"bgLoOp", true},
        {"loo_p", false},
        {"voice01", false},
        {"", false},
        {SJ("声") + "Loop", true},
        // Here 4C ('L') is the trail byte of a double-byte character, not a letter.
        {std::string("\x81") + "LOOP", false},
    };
    // The word may stand anywhere in the name and in any mix of Latin case, but its four letters
    // must be adjacent. The search has to go by whole Shift-JIS characters: 81 4C is one
    // character, which leaves just "OOP".
    for (const Case& c : cases) EXPECT_EQ(TSoundSystem::NameAsksForLoop(c.name), c.loops) << c.name;
}

TEST_F(SoundSystemTest, VoiceNamedLoopLoopsWhateverTheFlagSays) {
    files_["sea_LOOP.ogg"] = EncodeOggTone(Tone(0.25));
    files_["line01.ogg"] = EncodeOggTone(Tone(0.25));
    sound_.PlayVoice("sea_LOOP", false);
    // Four times the length of the tone: a voice played once would have ended by now.
    Render(44100);
    EXPECT_TRUE(sound_.VoicePlaying());
    EXPECT_GT(RmsOf(Render(4410), 1000), kToneRms * 0.9);

    sound_.PlayVoice("line01", false);
    Render(44100);
    EXPECT_FALSE(sound_.VoicePlaying()) << "an ordinary voice plays once";
}

TEST_F(SoundSystemTest, TheSameMusicIsNeverRestarted) {
    files_["BGM04.ogg"] = EncodeOggTone(Tone(1.0));
    sound_.PlayBGMEx(4, false);
    // 30000 and the later 15000 frames together pass the track's 44100. Had the second PlayBGM
    // restarted it, the music would still be playing at the end.
    Render(30000);
    sound_.SetMusicVolume(kHalf);
    sound_.PlayBGM(4);  // same number: not reloaded, not restarted, even with another volume
    EXPECT_EQ(reads_["BGM04.ogg"], 1);
    Render(15000);
    EXPECT_FALSE(sound_.Mixer().Playing(0)) << "the first start's end came as planned";

    // RestartMusic is the way round the same-number rule: it reads the file again and starts it.
    sound_.RestartMusic(4);
    EXPECT_EQ(reads_["BGM04.ogg"], 2);
    EXPECT_TRUE(sound_.Mixer().Playing(0));
}

TEST_F(SoundSystemTest, TheSameVoiceIsNotRestartedButAnotherIs) {
    files_["a.ogg"] = EncodeOggTone(Tone(0.5));
    files_["b.ogg"] = EncodeOggTone(Tone(0.5));
    sound_.PlayVoice("a", false);
    sound_.PlayVoice("a", false);
    // The reader counts its calls, so a count of 1 shows that the repeated request did not even
    // load the file.
    EXPECT_EQ(reads_["a.ogg"], 1);
    sound_.PlayVoice("b", false);
    EXPECT_EQ(sound_.CurVoice(), "b");
    EXPECT_EQ(reads_["b.ogg"], 1);
}

TEST_F(SoundSystemTest, VolumeZeroSkipsTheStartAndKeepsTheCurrentNumber) {
    files_["BGM05.ogg"] = EncodeOggTone(Tone(1.0));
    files_["BGM06.ogg"] = EncodeOggTone(Tone(1.0));
    files_["SE102.wav"] = EncodeWavTone(Tone(1.0));
    sound_.PlayBGM(5);
    sound_.PlaySE(102, true);
    sound_.SetMusicVolume(0);
    sound_.SetEffectVolume(0);
    // With the music muted, the request changes nothing: the file isn't read and 5 stays the
    // current number.
    sound_.PlayBGM(6);
    EXPECT_EQ(sound_.CurBGM(), 5);
    EXPECT_EQ(reads_["BGM06.ogg"], 0);
    // Stopping the effect works whatever its volume.
    sound_.PlaySE(0, false);
    EXPECT_FALSE(sound_.Mixer().EffectPlaying());
    EXPECT_EQ(sound_.CurSE(), 0);

    // Besides stopping the muted music, this resets its number to 0, so a later request for 5
    // would no longer match the current one.
    sound_.StopMutedSounds();
    EXPECT_FALSE(sound_.Mixer().Playing(0));
    EXPECT_EQ(sound_.CurBGM(), 0);
}

TEST_F(SoundSystemTest, MissingFilesStaySilentAndAreLogged) {
    files_["BGM07.ogg"] = EncodeOggTone(Tone(2.0));
    files_["SE120.wav"] = EncodeWavTone(Tone(2.0));
    // The file can be read but holds six bytes, too few for a WAV header, so the failure comes
    // from decoding.
    files_["SE121.wav"] = {'R', 'I', 'F', 'F', 0, 0};
    sound_.PlayBGM(7);
    sound_.PlaySE(120, true);
    EXPECT_GT(RmsOf(Render(4410)), kToneRms);

    // Both older sounds last 2 s, and the effect loops, so silence after these requests means that
    // a failed start still stopped what was playing.
    sound_.PlayBGM(8);         // missing
    sound_.PlaySE(125, true);  // missing
    EXPECT_EQ(RmsOf(Render(4410)), 0.0) << "nothing older is played again";
    EXPECT_EQ(sound_.CurBGM(), 8);
    sound_.PlaySE(121, false);  // damaged
    sound_.PlayVoice("nobody", false);
    EXPECT_EQ(RmsOf(Render(4410)), 0.0);
    EXPECT_EQ(sound_.CurVoice(), "nobody") << "not tried again";
    sound_.PlayVoice("nobody", false);
    // A failed name is kept as the current voice. The second request counts as a repeat, which
    // spares another read and another log line.
    EXPECT_EQ(reads_["nobody.ogg"], 1);

    const std::string log = ErrorLog();
    for (const char* name : {"BGM08.ogg", "SE125.wav", "SE121.wav", "nobody.ogg"})
        EXPECT_TRUE(HasErrorLine(log, name)) << name << "\n" << log;
}

TEST_F(SoundSystemTest, FileNamesHaveTheirDigits) {
    sound_.PlaySE(7, false);
    sound_.PlaySE(1234, false);
    sound_.PlayBGM(3);
    sound_.PlayBGM(123);
    // Effect numbers are padded to three digits and music numbers to two; longer numbers are not
    // cut. None of the files exists, but the reader counts a name before looking it up.
    for (const char* name : {"SE007.wav", "SE1234.wav", "BGM03.ogg", "BGM123.ogg"})
        EXPECT_EQ(reads_[name], 1) << name;
}

TEST_F(SoundSystemTest, MusicStartReportsTheGamesCurrentMusic) {
    std::vector<int> reported;
    sound_.OnMusicStarted = [&](int no) { reported.push_back(no); };
    files_["BGM09.ogg"] = EncodeOggTone(Tone(0.5));
    sound_.PlayBGM(9);
    sound_.PlayBGM(9);
    sound_.PlayBGM(0);
    // One report for three calls: neither the repeat of 9 nor the stop counts as a start.
    EXPECT_EQ(reported, std::vector<int>{9});
}

TEST_F(SoundSystemTest, DraggingTheMusicKnobOnASilentFirstRunLoadsTheCurrentMusic) {
    files_["BGM10.ogg"] = EncodeOggTone(Tone(0.5));
    sound_.SetMusicVolume(0);
    sound_.PlayBGM(10);
    EXPECT_FALSE(sound_.Mixer().HasSource(0));
    // The start was skipped while muted, so there is no source whose volume could change. The
    // preview takes the music number as well, so that it can load and start the track itself.
    sound_.PreviewMusicVolume(kHalf, 10);
    EXPECT_TRUE(sound_.Mixer().Playing(0));
    EXPECT_EQ(sound_.CurBGM(), 10);
    EXPECT_NEAR(RmsOf(Render(11025), 2000), kToneRms * 0.5, kToneRms * 0.5 * 0.05);
    // The two renders of 11025 frames together take up the 0.5 s tone, so the second level is
    // right only if this call doesn't wait for a new start.
    sound_.PreviewMusicVolume(TSoundSystem::kMaxVolume, 10);
    EXPECT_EQ(reads_["BGM10.ogg"], 1) << "a playing track only changes its volume";
    EXPECT_NEAR(RmsOf(Render(11025), 2000), kToneRms, kToneRms * 0.05);

    // Nothing to preview without a current music or a loaded voice.
    sound_.PreviewVoiceVolume(kHalf);
    EXPECT_FALSE(sound_.VoicePlaying());
}
