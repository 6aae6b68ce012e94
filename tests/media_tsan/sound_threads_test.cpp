// Game-thread sound operations while another thread keeps refilling the output,
// as the audio thread does. ThreadSanitizer reports any access to shared state
// that the mixer does not guard; the program also checks that the mix went on.
#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "media/log.h"
#include "media/sound_system.h"
#include "tests/media/tone_files.h"

int main() {
    SetErrorLogFile("");  // missing files are part of the workout
    std::map<std::string, std::vector<uint8_t>> files;
    TToneSpec short_tone;
    short_tone.seconds = 0.05;
    TToneSpec other_rate = short_tone;
    other_rate.rate = 22050;
    other_rate.channels = 1;
    files["BGM01.ogg"] = EncodeOggTone(short_tone);
    files["BGM02.ogg"] = EncodeOggTone(other_rate);
    files["v_loop.ogg"] = EncodeOggTone(short_tone);
    files["v_once.ogg"] = EncodeOggTone(other_rate);
    files["SE102.wav"] = EncodeWavTone(short_tone);
    files["SE105.wav"] = EncodeWavTone(other_rate, 8);

    TSoundSystem sound([&files](const std::string& name, std::vector<uint8_t>& bytes) {
        auto it = files.find(name);  // the map is only read, and only by this thread
        if (it == files.end()) return false;
        bytes = it->second;
        return true;
    });
    sound.SetMusicVolume(TSoundSystem::kMaxVolume);
    sound.SetVoiceVolume(TSoundSystem::kMaxVolume);
    sound.SetEffectVolume(TSoundSystem::kMaxVolume);

    std::atomic<bool> done{false};
    std::atomic<long> loud_samples{0};
    std::thread audio([&] {
        std::vector<int16_t> buffer(2 * 512);
        while (!done.load()) {
            sound.Mixer().Fill(buffer.data(), 512);
            for (int16_t s : buffer)
                if (s > 1000 || s < -1000) loud_samples.fetch_add(1, std::memory_order_relaxed);
        }
    });

    const char* voices[] = {"v_loop", "v_once", "", "missing_voice"};
    for (int i = 0; i < 400; ++i) {
        sound.PlayBGMEx(1 + i % 3, i % 2 == 0);  // BGM03 is missing
        sound.PlaySE(i % 5 == 4 ? 0 : (i % 2 ? 102 : 105), i % 3 == 0);
        sound.PlayVoice(voices[i % 4], false);
        if (i % 7 == 0) sound.PreviewMusicVolume(1000 * (i % 33), 1);
        if (i % 11 == 0) sound.PreviewVoiceVolume(20000);
        if (i % 13 == 0) sound.PreviewEffectVolume(i * 50);
        if (i % 17 == 0) sound.RestartMusic(2);
        if (i % 19 == 0) sound.StopMutedSounds();
        (void)sound.VoicePlaying();
        if (i % 50 == 0) std::this_thread::yield();
    }
    sound.StopMusicAndEffect();
    done.store(true);
    audio.join();

    if (loud_samples.load() == 0) {
        std::fputs("the mixer never produced the tones\n", stderr);
        return 1;
    }
    return 0;
}
