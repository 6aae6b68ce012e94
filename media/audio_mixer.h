#pragma once
// The mixer behind the one output stream (44 100 Hz, signed 16-bit, stereo): three
// tracks fed by streaming decoders (0 music, 2 voice; 1 unused) and the effect
// channel, which plays one decoded buffer. The output back end calls Fill from
// its audio thread; every other operation comes from the game thread. One mutex
// guards all of the state. Decoders are opened before they are handed in and freed
// after they are taken out, so the game thread never holds the lock while parsing.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// A decoder that yields output-format frames (44 100 Hz interleaved stereo).
class TPcmSource {
  public:
    virtual ~TPcmSource() = default;
    // Writes up to `frames` frames; fewer only at the end of the sound (0 = ended).
    virtual int Read(int16_t* stereo, int frames) = 0;
    // Back to the first frame; false when the source cannot restart.
    virtual bool Rewind() = 0;
};

using TEffectSamples = std::shared_ptr<const std::vector<int16_t>>;

class TAudioMixer {
  public:
    static constexpr int kTracks = 3;

    // Mixes the next `frames` frames into `stereo` (overwriting it). A track or an
    // effect that reaches its end starts again when it loops and stops otherwise.
    void Fill(int16_t* stereo, int frames);

    // Replaces the track's decoder (null empties the track) and stops the track.
    // The previous decoder is handed back so that the caller frees it outside the lock.
    std::unique_ptr<TPcmSource> SetSource(int track, std::unique_ptr<TPcmSource> source);
    // Starts the track from the beginning of its decoder; nothing when it has none.
    void Play(int track, bool loop, float volume);
    void Stop(int track);
    void SetVolume(int track, float volume);
    bool Playing(int track) const;
    bool HasSource(int track) const;

    // Replaces the effect buffer (null empties the channel) and stops the effect.
    void SetEffect(TEffectSamples samples);
    // Starts the effect buffer from its beginning; nothing when there is none.
    void PlayEffect(bool loop);
    void StopEffect();
    // Attenuation in hundredths of a decibel (0 = full level, negative = quieter).
    void SetEffectAttenuation(int hundredths_db);
    bool EffectPlaying() const;

    // The linear gain of an attenuation: 10^(hundredths_db / 2000).
    static float AttenuationGain(int hundredths_db);

  private:
    struct Track {
        std::unique_ptr<TPcmSource> source;
        bool playing = false;
        bool loop = false;
        float volume = 1.0f;
    };
    struct Effect {
        TEffectSamples samples;
        size_t position = 0;  // in samples (two per frame)
        bool playing = false;
        bool loop = false;
        float gain = 1.0f;
    };

    void MixTrack(Track& track, float* mix, int frames);
    void MixEffect(float* mix, int frames);

    mutable std::mutex lock_;
    Track tracks_[kTracks];
    Effect effect_;
    std::vector<int16_t> scratch_;  // decoder output before it is scaled into the mix
    std::vector<float> mix_;
};
