/*
 * Sums the streamed tracks and one in-memory effect into interleaved 16-bit stereo. Fill pulls the
 * audio, while the control calls change track and effect state under the same lock, so a change
 * lands between two fills and never inside one. A track needs SetSource and then Play, which
 * rewinds it; the effect likewise needs SetEffect and then PlayEffect. Sounds that run out clear
 * their own playing flag during a fill, which is how Playing and EffectPlaying learn of the end.
 */
#include "media/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

bool ValidTrack(int track) {
    return track >= 0 && track < TAudioMixer::kTracks;
}

}  // namespace

// The caller's buffer must hold two samples for each frame; with zero or fewer frames it is left
// untouched.
void TAudioMixer::Fill(int16_t* stereo, int frames) {
    if (frames <= 0) return;
    std::lock_guard guard(lock_);
    const size_t samples = static_cast<size_t>(frames) * 2;
    // Most of the time nothing plays (the headless game renders every waited
    // millisecond): silence needs no mixing.
    const bool any_track = std::any_of(std::begin(tracks_), std::end(tracks_),
                                       [](const Track& t) { return t.playing && t.source; });
    if (!any_track && !(effect_.playing && effect_.samples)) {
        std::fill_n(stereo, samples, int16_t{0});
        return;
    }
    // Summing in float lets the total pass the 16-bit range midway: 30000 + 10000 - 20000 still
    // gives 20000. Only the final sum is clamped, and before the cast, which is undefined for
    // values out of range.
    mix_.assign(samples, 0.0f);
    if (scratch_.size() < samples) scratch_.resize(samples);
    for (Track& track : tracks_) MixTrack(track, mix_.data(), frames);
    MixEffect(mix_.data(), frames);
    for (size_t i = 0; i < samples; ++i) {
        const float v = std::nearbyint(mix_[i]);
        stereo[i] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
    }
}

void TAudioMixer::MixTrack(Track& track, float* mix, int frames) {
    if (!track.playing || !track.source) return;
    int done = 0;
    bool rewound_without_progress = false;
    while (done < frames) {
        const int got = track.source->Read(scratch_.data(), frames - done);
        if (got <= 0) {
            // A looping sound that yields nothing even right after a rewind is
            // empty or broken: stop it rather than spin.
            if (track.loop && !rewound_without_progress && track.source->Rewind()) {
                rewound_without_progress = true;
                continue;
            }
            track.playing = false;
            return;
        }
        // Progress allows another rewind, so a loop shorter than the buffer can repeat within one
        // fill: 100 frames looped into 250 are read as 100, 100 and 50.
        rewound_without_progress = false;
        float* out = mix + static_cast<size_t>(done) * 2;
        for (int i = 0; i < got * 2; ++i) out[i] += scratch_[i] * track.volume;
        done += got;
    }
}

void TAudioMixer::MixEffect(float* mix, int frames) {
    Effect& e = effect_;
    if (!e.playing || !e.samples) return;
    const std::vector<int16_t>& data = *e.samples;
    // Without this check an empty looping effect would never leave the loop below, since each pass
    // would copy nothing.
    if (data.empty()) {
        e.playing = false;
        return;
    }
    size_t out = 0;
    const size_t wanted = static_cast<size_t>(frames) * 2;
    while (out < wanted) {
        // Position counts samples, not frames. An effect that ends exactly with the buffer still
        // counts as playing until the next fill gets here.
        if (e.position >= data.size()) {
            if (!e.loop) {
                e.playing = false;
                return;
            }
            e.position = 0;
        }
        const size_t n = std::min(wanted - out, data.size() - e.position);
        for (size_t i = 0; i < n; ++i) mix[out + i] += data[e.position + i] * e.gain;
        out += n;
        e.position += n;
    }
}

// Leaves the track stopped and hands back the previous source, so that it is destroyed by the
// caller after the lock is released. An invalid track returns the new source itself.
std::unique_ptr<TPcmSource> TAudioMixer::SetSource(int track, std::unique_ptr<TPcmSource> source) {
    if (!ValidTrack(track)) return source;
    std::lock_guard guard(lock_);
    Track& t = tracks_[track];
    t.playing = false;
    std::swap(t.source, source);
    return source;
}

void TAudioMixer::Play(int track, bool loop, float volume) {
    if (!ValidTrack(track)) return;
    std::lock_guard guard(lock_);
    Track& t = tracks_[track];
    t.volume = volume;
    t.loop = loop;
    // A missing source or a failed rewind leaves the track stopped, though its volume and loop
    // setting are kept.
    t.playing = t.source && t.source->Rewind();
}

void TAudioMixer::Stop(int track) {
    if (!ValidTrack(track)) return;
    std::lock_guard guard(lock_);
    tracks_[track].playing = false;
}

void TAudioMixer::SetVolume(int track, float volume) {
    if (!ValidTrack(track)) return;
    std::lock_guard guard(lock_);
    tracks_[track].volume = volume;
}

bool TAudioMixer::Playing(int track) const {
    if (!ValidTrack(track)) return false;
    std::lock_guard guard(lock_);
    return tracks_[track].playing;
}

bool TAudioMixer::HasSource(int track) const {
    if (!ValidTrack(track)) return false;
    std::lock_guard guard(lock_);
    return tracks_[track].source != nullptr;
}

void TAudioMixer::SetEffect(TEffectSamples samples) {
    {
        std::lock_guard guard(lock_);
        effect_.playing = false;
        effect_.position = 0;
        std::swap(effect_.samples, samples);
    }
    // `samples` now holds the previous buffer, freed here outside the lock.
}

void TAudioMixer::PlayEffect(bool loop) {
    std::lock_guard guard(lock_);
    effect_.position = 0;
    effect_.loop = loop;
    effect_.playing = effect_.samples != nullptr;
}

void TAudioMixer::StopEffect() {
    std::lock_guard guard(lock_);
    effect_.playing = false;
}

void TAudioMixer::SetEffectAttenuation(int hundredths_db) {
    const float gain = AttenuationGain(hundredths_db);
    std::lock_guard guard(lock_);
    effect_.gain = gain;
}

bool TAudioMixer::EffectPlaying() const {
    std::lock_guard guard(lock_);
    return effect_.playing;
}

float TAudioMixer::AttenuationGain(int hundredths_db) {
    // An amplitude ratio is 10^(dB/20), and hundredths make the divisor 2000: 0 gives 1.0 and
    // -2000 gives 0.1.
    return static_cast<float>(std::pow(10.0, hundredths_db / 2000.0));
}
