/*
 * Synthesises sounds from sine, square and sawtooth waves and noise, adding them sample by sample
 * into a float Track and writing it as 16-bit WAV or Ogg Vorbis. Effects are chosen by number,
 * while music is read from a text description and composed bar by bar. Mixing does not limit the
 * level, so Normalise has to run after the last sound is added and before writing. Noise and
 * musical choices come from fixed or given seeds, so the same input gives the same samples.
 */
#include "tools/artgen/sound.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "tools/artgen/canvas.h"

namespace artgen {
namespace {

constexpr int kRate = 44100;
constexpr float kTau = 2 * std::numbers::pi_v<float>;

// A stereo sample buffer in the range −1 … 1.
struct Track {
    // Both channels keep the same length; Size and the bounds check in Add look at the left one
    // only. The constructor sizes right from left, so left must stay declared first.
    std::vector<float> left, right;
    explicit Track(float seconds) : left(size_t(seconds * kRate)), right(left.size()) {}
    size_t Size() const { return left.size(); }
    void Add(size_t i, float v, float pan = 0) {  // pan −1 left … 1 right
        // Samples past the end are dropped, so a sound may be longer than what remains of the
        // track.
        if (i >= left.size()) return;
        // A linear pan: in the centre both sides get about 0.705 of the value, at either extreme
        // one side gets 1.41 and the other nothing.
        left[i] += v * (1 - pan) * 0.5f * 1.41f;
        right[i] += v * (1 + pan) * 0.5f * 1.41f;
    }
    // Adds with wrap-around, so that a looping track's tails continue at its start.
    void AddLooped(size_t i, float v, float pan = 0) { Add(i % left.size(), v, pan); }
    // One gain is used for both channels, which keeps the stereo balance. Quiet tracks are raised
    // as well as loud ones lowered, and the tiny starting maximum avoids a division by zero on
    // silence.
    void Normalise(float peak) {
        float m = 1e-6f;
        for (size_t i = 0; i < Size(); ++i)
            m = std::max({m, std::fabs(left[i]), std::fabs(right[i])});
        for (size_t i = 0; i < Size(); ++i) left[i] *= peak / m, right[i] *= peak / m;
    }
};

// Deterministic white noise.
float White(uint32_t n, uint32_t seed) {
    // Spreads noise from 0 … 1 over -1 … 1. The sample index is the coordinate, so an equal index
    // and seed repeat the same value.
    return Noise(int(n), 0, seed) * 2 - 1;
}

void WriteWav(const Track& t, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + path);
    // These write the bytes in the machine's own order, which must be little-endian to match the
    // RIFF format.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // A frame is two channels of two bytes, so one second takes 176400 bytes.
    uint32_t data = uint32_t(t.Size() * 4);
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header less 8 is 36, plus the
    // samples.
    out.write("RIFF", 4), u32(36 + data), out.write("WAVE", 4);
    // Format chunk of 16 bytes: PCM, two channels, sample rate, bytes per second, bytes per frame,
    // bits per sample.
    out.write("fmt ", 4), u32(16), u16(1), u16(2), u32(kRate), u32(kRate * 4), u16(4), u16(16);
    out.write("data", 4), u32(data);
    for (size_t i = 0; i < t.Size(); ++i) {
        // Clamping comes before the conversion because a value outside the 16-bit range could not
        // be converted properly. The step through int16_t keeps the two's complement bits of
        // negative samples.
        u16(uint16_t(int16_t(std::clamp(t.left[i], -1.0f, 1.0f) * 32767)));
        u16(uint16_t(int16_t(std::clamp(t.right[i], -1.0f, 1.0f) * 32767)));
    }
    // Catches writes that failed after the file was opened, such as on a full disk.
    if (!out) throw std::runtime_error("cannot write " + path);
}

// Encodes in the order libvorbis needs: set up the encoder, write three header packets, feed the
// samples in chunks, signal the end, then flush what is left.
void WriteOgg(const Track& t, const std::string& path) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, kRate, 0.3f) != 0) throw std::runtime_error("vorbis init");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", std::filesystem::path(path).stem().string().c_str());
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x54565801);  // a fixed serial keeps the output reproducible
    std::ofstream out(path, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + path);
    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    ogg_page page;
    // Flushing forces the headers out even though they do not fill a page, so that the audio
    // starts on a new page as Ogg Vorbis requires.
    while (ogg_stream_flush(&stream, &page)) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }
    // Moves everything the encoder has ready through its stages: blocks to packets, packets to
    // pages, pages to the file. It runs after each chunk, and a page that is not yet full waits in
    // the stream for a later call.
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
                    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
                }
            }
        }
    };
    const size_t chunk = 4096;
    for (size_t pos = 0; pos < t.Size(); pos += chunk) {
        size_t n = std::min(chunk, t.Size() - pos);
        // The encoder owns this buffer and takes samples per channel, not interleaved.
        // vorbis_analysis_wrote then tells it how many were filled in, which may be fewer than
        // 4096 for the last chunk.
        float** buffer = vorbis_analysis_buffer(&dsp, int(n));
        std::copy_n(t.left.begin() + pos, n, buffer[0]);
        std::copy_n(t.right.begin() + pos, n, buffer[1]);
        vorbis_analysis_wrote(&dsp, int(n));
        drain();
    }
    // A count of zero marks the end of the input. The encoder then releases its remaining blocks,
    // so drain has to run once more.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page)) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }
    // The block and the DSP state refer to the info structure, so info is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    if (!out) throw std::runtime_error("cannot write " + path);
}

// One-pole low-pass state.
struct LowPass {
    // The last output, carried from one sample to the next, so each sound needs its own instance.
    float y = 0;
    float Step(float x, float cutoff) {
        // The share of the way to move towards the input in one sample: at a cutoff of 3000 Hz it
        // is about 0.35. It is worked out on every call, so callers can sweep the cutoff without a
        // jump in the output.
        float a = 1 - std::exp(-kTau * cutoff / kRate);
        return y += a * (x - y);
    }
};

// Rises in a straight line to 1 over the attack, then falls to about 37% in each further `decay`
// seconds. Attack 0.003 and decay 0.05 give 0.37 at 0.053 s.
float Envelope(float t, float attack, float decay) {
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

// --- effects ------------------------------------------------------------------

void Tone(Track& tr, float start, float f0, float f1, float len, float amp, float decay,
          float pan = 0) {
    float phase = 0;
    for (size_t i = 0; i < size_t(len * kRate); ++i) {
        float t = float(i) / kRate;
        float f = f0 + (f1 - f0) * t / len;
        // The phase is summed step by step, since the frequency changes during a glide and sin(f *
        // t) would bend the pitch wrongly.
        phase += kTau * f / kRate;
        float v = std::sin(phase) + 0.25f * std::sin(2 * phase);
        tr.Add(size_t(start * kRate) + i, v * amp * Envelope(t, 0.003f, decay), pan);
    }
}

void NoiseBurst(Track& tr, float start, float len, float cutoff_from, float cutoff_to, float amp,
                float decay, uint32_t seed, float pan = 0) {
    // Two filters in series cut the highs more steeply than one. Both follow the same cutoff,
    // which moves in a straight line over the length of the burst.
    LowPass lp, lp2;
    for (size_t i = 0; i < size_t(len * kRate); ++i) {
        float t = float(i) / kRate;
        float cutoff = cutoff_from + (cutoff_to - cutoff_from) * t / len;
        float v = lp2.Step(lp.Step(White(uint32_t(i), seed), cutoff), cutoff);
        tr.Add(size_t(start * kRate) + i, v * amp * Envelope(t, 0.002f, decay), pan);
    }
}

// Noise that grows duller from 2500 to 150 Hz over a tone sinking from 90 to 35 Hz. The decays
// follow the length: 1.4 s gives 0.35 s for the noise and about 0.47 s for the tone, so the rumble
// outlasts the crash.
void Boom(Track& tr, float start, float len, float amp, uint32_t seed) {
    NoiseBurst(tr, start, len, 2500, 150, amp, len / 4, seed);
    Tone(tr, start, 90, 35, len, amp * 0.8f, len / 3);
}

// Each case makes a track of fixed length, mixes its parts and normalises it. Amplitudes inside a
// case therefore only weigh its parts against each other; the value given to Normalise sets how
// loud the effect is beside the rest.
Track Effect(int number) {
    switch (number) {
        case 1: {
            Track t(0.05f);
            Tone(t, 0, 2200, 2000, 0.05f, 0.3f, 0.008f);
            t.Normalise(0.25f);
            return t;
        }
        case 102: {
            Track t(0.07f);
            NoiseBurst(t, 0, 0.02f, 6000, 3000, 0.5f, 0.004f, 102);
            Tone(t, 0, 1250, 1150, 0.07f, 0.5f, 0.018f);
            t.Normalise(0.4f);
            return t;
        }
        case 105: {
            Track t(0.25f);
            // Two notes a fifth apart (880 and 1320 Hz), the second 70 ms later; they overlap and
            // lean slightly left and right.
            Tone(t, 0, 880, 880, 0.15f, 0.4f, 0.05f, -0.2f);
            Tone(t, 0.07f, 1320, 1320, 0.18f, 0.4f, 0.07f, 0.2f);
            t.Normalise(0.4f);
            return t;
        }
        case 107:
        case 901: {
            Track t(0.3f);
            // The two numbers share the same noise and differ in direction: 107 brightens from 800
            // to 4000 Hz and 901 darkens the other way.
            NoiseBurst(t, 0, 0.3f, number == 107 ? 800 : 4000, number == 107 ? 4000 : 800, 0.6f,
                       0.1f, 107);
            t.Normalise(0.35f);
            return t;
        }
        case 110: {
            Track t(0.32f);
            for (int k = 0; k < 2; ++k)
                for (size_t i = 0; i < size_t(0.12f * kRate); ++i) {
                    // The position within a 150 Hz cycle, from 0 to 1; its halves give the two
                    // levels of a square wave. The two buzzes last 0.12 s each and start 0.16 s
                    // apart, leaving a gap of 0.04 s.
                    float ph = std::fmod(float(i) * 150 / kRate, 1.0f);
                    float v =
                        (ph < 0.5f ? 1.0f : -1.0f) * Envelope(float(i) / kRate, 0.004f, 0.06f);
                    t.Add(size_t((k * 0.16f) * kRate) + i, v * 0.3f);
                }
            t.Normalise(0.35f);
            return t;
        }
        case 114:
        case 124: {
            Track t(0.03f);
            NoiseBurst(t, 0, 0.03f, 5000, 2000, 0.5f, 0.006f, uint32_t(number));
            // The click of 114 glides down from 1800 to 1600 Hz, that of 124 up from 1500 to the
            // same pitch.
            Tone(t, 0, number == 114 ? 1800 : 1500, 1600, 0.03f, 0.2f, 0.006f);
            t.Normalise(0.3f);
            return t;
        }
        case 120: {
            Track t(1.4f);
            Boom(t, 0, 1.4f, 1, 120);
            t.Normalise(0.6f);
            return t;
        }
        case 121: {
            Track t(0.8f);
            NoiseBurst(t, 0, 0.8f, 4000, 300, 1, 0.12f, 121);
            Tone(t, 0, 120, 50, 0.5f, 0.7f, 0.12f);
            t.Normalise(0.55f);
            return t;
        }
        case 122: {
            Track t(0.6f);
            // Seven shots 75 ms apart and 70 ms long, so they never overlap. Each has its own seed
            // so that they do not sound identical.
            for (int k = 0; k < 7; ++k)
                NoiseBurst(t, k * 0.075f, 0.07f, 5000, 1500, 1, 0.018f, 122 + k, (k % 2) * 0.2f);
            t.Normalise(0.5f);
            return t;
        }
        case 123: {
            Track t(1.9f);
            // The whistle falls for 0.8 s and hardly fades, because its decay is 2 s. The boom
            // starts just as it stops and fills the remaining 1.1 s.
            Tone(t, 0, 1500, 500, 0.8f, 0.25f, 2.0f);
            Boom(t, 0.8f, 1.1f, 1, 123);
            t.Normalise(0.6f);
            return t;
        }
        case 125: {
            Track t(0.6f);
            NoiseBurst(t, 0, 0.35f, 1200, 3000, 0.3f, 0.15f, 125);
            Tone(t, 0.3f, 80, 50, 0.3f, 0.8f, 0.06f);
            t.Normalise(0.45f);
            return t;
        }
        case 201: {
            Track t(2.5f);
            Boom(t, 0, 2.5f, 1, 201);
            // A second boom at half strength, a quarter of a second later, with another seed so
            // that its noise does not double the first.
            Boom(t, 0.25f, 1.5f, 0.5f, 202);
            t.Normalise(0.7f);
            return t;
        }
        case 202: {
            Track t(0.9f);
            Tone(t, 0, 300, 520, 0.5f, 0.15f, 0.5f);
            NoiseBurst(t, 0.55f, 0.35f, 600, 200, 1, 0.06f, 203);
            t.Normalise(0.45f);
            return t;
        }
        case 203: {
            // "CQ" in morse: −·−· −−·−
            Track t(1.7f);
            const char* code = "-.-. --.-";
            float at = 0.02f;
            for (const char* p = code; *p; ++p) {
                // A dash is three dots long and a space is silent. After each symbol comes a gap
                // of 0.06 s; the last dash ends at about 1.70 s, which is the whole track, so a
                // longer message needs a longer one.
                float len = *p == '-' ? 0.18f : *p == '.' ? 0.06f : 0;
                if (len > 0) Tone(t, at, 700, 700, len, 0.3f, 10.0f);
                at += (len > 0 ? len : 0.12f) + 0.06f;
            }
            t.Normalise(0.3f);
            return t;
        }
        case 204: {
            // One rise and fall of the siren, made to loop.
            Track t(4.0f);
            float phase = 0;
            for (size_t i = 0; i < t.Size(); ++i) {
                float s = float(i) / t.Size();
                // The pitch goes from 350 to 650 Hz and back, averaging 500 Hz. Four seconds thus
                // hold about 2000 cycles, and the 2.01 partial about 4020, so both waves end close
                // to where they began and the loop has no click.
                float f = 350 + 300 * (0.5f - 0.5f * std::cos(kTau * s));
                phase += kTau * f / kRate;
                t.Add(i, std::sin(phase) * 0.5f + 0.2f * std::sin(phase * 2.01f));
            }
            t.Normalise(0.4f);
            return t;
        }
        case 205: {
            Track t(2.0f);
            // Eight steps a quarter of a second apart fill the 2 s exactly, alternating left and
            // right over a low thud in the centre.
            for (int k = 0; k < 8; ++k) {
                NoiseBurst(t, k * 0.25f, 0.12f, 900, 300, 1, 0.03f, 205 + k, k % 2 ? 0.3f : -0.3f);
                Tone(t, k * 0.25f, 90, 60, 0.1f, 0.5f, 0.03f);
            }
            t.Normalise(0.45f);
            return t;
        }
        case 904: {
            Track t(0.4f);
            // Three rising notes entering 80 ms apart; the last ends at 0.4 s, together with the
            // track.
            Tone(t, 0, 660, 660, 0.3f, 0.3f, 0.1f);
            Tone(t, 0.08f, 990, 990, 0.3f, 0.3f, 0.12f);
            Tone(t, 0.16f, 1320, 1320, 0.24f, 0.2f, 0.1f);
            t.Normalise(0.4f);
            return t;
        }
    }
    // Reached only by numbers without a case, since each case returns.
    throw std::runtime_error("no effect " + std::to_string(number));
}

// --- music --------------------------------------------------------------------

struct Song {
    // Compose acts on march, battle, tension and anthem; any other text gives the calm
    // arrangement.
    std::string style = "calm";
    // In beats per minute.
    float tempo = 100;
    // Semitones by which all pitched notes are shifted.
    int key = 0;
    uint32_t seed = 1;
    // One chord per bar of four beats, so their number sets the length of the piece.
    std::vector<std::string> chords;
};

Song ReadSong(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    Song song;
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with # are skipped. Settings left out keep their
        // defaults, and several chords lines add up to one list.
        if (line.empty() || line[0] == '#') continue;
        std::stringstream words(line);
        std::string word;
        words >> word;
        if (word == "style")
            words >> song.style;
        else if (word == "tempo")
            words >> song.tempo;
        else if (word == "key")
            words >> song.key;
        else if (word == "seed")
            words >> song.seed;
        else if (word == "chords")
            for (std::string c; words >> c;) song.chords.push_back(c);
        else
            throw std::runtime_error(path + ": unknown line " + line);
    }
    // A tempo that is not a number is stored as 0 by the stream and so is refused here too.
    if (song.chords.empty() || song.tempo < 40)
        throw std::runtime_error(path + ": needs chords and a tempo");
    return song;
}

// Chord symbol to semitones above C: root and its triad (and seventh).
std::vector<int> ChordNotes(const std::string& symbol) {
    static const std::map<char, int> roots{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                           {'G', 7}, {'A', 9}, {'B', 11}};
    // The test for an empty symbol must come first, because symbol[0] is looked up right after it.
    if (symbol.empty() || !roots.count(symbol[0])) throw std::runtime_error("bad chord " + symbol);
    int root = roots.at(symbol[0]);
    std::string rest = symbol.substr(1);
    if (!rest.empty() && rest[0] == '#') root += 1, rest = rest.substr(1);
    if (!rest.empty() && rest[0] == 'b') root -= 1, rest = rest.substr(1);
    // The notes are not folded into one octave: "Am7" gives 9, 12, 16, 19 and "F#dim" gives 6, 9,
    // 12. The root stays first, as Compose builds the bass on it.
    std::vector<int> notes{root};
    if (rest.rfind("dim", 0) == 0)
        notes.insert(notes.end(), {root + 3, root + 6});
    else if (!rest.empty() && rest[0] == 'm')
        notes.insert(notes.end(), {root + 3, root + 7});
    else
        notes.insert(notes.end(), {root + 4, root + 7});
    // Adds the minor seventh, ten semitones above the root, whatever the triad.
    if (rest.find('7') != std::string::npos) notes.push_back(root + 10);
    return notes;
}

// MIDI note 69 is 440 Hz and twelve steps double the frequency, so note 60 gives about 261.6 Hz.
float Frequency(int midi) {
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

enum class Voice { kBrass, kStrings, kFlute, kBass, kPluck };

// Renders one note through its voice's envelope and waveform. The sound runs on for a release
// after `len`, and whatever passes the end of the track wraps to its start.
void Note(Track& tr, float start, float len, int midi, float amp, Voice voice, float pan) {
    const float f = Frequency(midi);
    const float release = voice == Voice::kStrings ? 0.5f : 0.15f;
    const size_t n = size_t((len + release) * kRate);
    LowPass lp;
    float phase = 0, phase2 = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = float(i) / kRate;
        float env;
        switch (voice) {
            case Voice::kStrings:
                env = std::min(1.0f, t / 0.25f);
                break;
            case Voice::kPluck:
                env = std::exp(-t / 0.35f);
                break;
            case Voice::kBass:
                env = std::min(1.0f, t / 0.01f) * std::exp(-t / 1.2f);
                break;
            default:
                // Brass and flute: a quick attack, then a settling to 80% of the level.
                env = std::min(1.0f, t / 0.03f) * (0.8f + 0.2f * std::exp(-t / 0.1f));
        }
        // The release fades with a third of its length as time constant, so about 5% is left where
        // the samples stop and the cut is hardly heard.
        if (t > len) env *= std::exp(-(t - len) / (release / 3));
        float vib = voice == Voice::kFlute || voice == Voice::kStrings
                        ? 1 + 0.004f * std::sin(kTau * 5.5f * t)
                        : 1;
        // Phase counts cycles, not radians: the sawtooth uses its fraction directly, while the
        // sines multiply by kTau. Flute and strings waver by 0.4% at 5.5 Hz.
        phase += f * vib / kRate;
        // A second oscillator 0.4% sharp. Mixed with the first in the strings, it beats slowly, at
        // about 1.8 Hz for a 440 Hz note, and sounds like several players.
        phase2 += f * 1.004f * vib / kRate;
        float saw = 2 * (phase - std::floor(phase)) - 1,
              saw2 = 2 * (phase2 - std::floor(phase2)) - 1;
        float v;
        switch (voice) {
            case Voice::kBrass:
                // The filter opens from 600 towards 3000 Hz in the first 60 ms and follows the
                // envelope, so louder moments are also brighter.
                v = lp.Step(saw, 600 + 2400 * std::min(1.0f, t / 0.06f) * env);
                break;
            case Voice::kStrings:
                v = lp.Step((saw + saw2) * 0.5f, 1800);
                break;
            case Voice::kFlute:
                v = std::sin(kTau * phase) + 0.1f * std::sin(2 * kTau * phase);
                break;
            case Voice::kBass:
                v = std::sin(kTau * phase) + 0.3f * lp.Step(saw, 400);
                break;
            case Voice::kPluck:
                // The tone dulls from 1800 towards 300 Hz while it fades, as a plucked string
                // does.
                v = lp.Step(saw, 1500 * std::exp(-t / 0.2f) + 300);
                break;
        }
        tr.AddLooped(size_t(start * kRate) + i, v * env * amp, pan);
    }
}

void Drum(Track& tr, float start, int kind, float amp, uint32_t seed) {
    // 0 bass drum, 1 snare, 2 timpani roll hit, 3 hat.
    const size_t n = size_t(0.4f * kRate);
    LowPass lp;
    float phase = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = float(i) / kRate;
        float v = 0;
        if (kind == 0) {
            // The pitch drops from 145 Hz towards 55 Hz within a few hundredths of a second, which
            // gives the beat its punch.
            phase += (55 + 90 * std::exp(-t / 0.03f)) / kRate;
            v = std::sin(kTau * phase) * std::exp(-t / 0.12f);
        } else if (kind == 1) {
            v = (lp.Step(White(uint32_t(i), seed), 5000) * 0.8f + 0.3f * std::sin(kTau * 190 * t)) *
                std::exp(-t / 0.06f);
        } else if (kind == 2) {
            phase += 70.0f / kRate;
            v = (std::sin(kTau * phase) + 0.2f * lp.Step(White(uint32_t(i), seed), 800)) *
                std::exp(-t / 0.3f);
        } else {
            // Unfiltered noise with a very short decay; any kind other than 0, 1 and 2 ends up
            // here.
            v = White(uint32_t(i), seed) * std::exp(-t / 0.015f) * 0.4f;
        }
        tr.AddLooped(size_t(start * kRate) + i, v * amp);
    }
}

Track Compose(const Song& s) {
    const float beat = 60.0f / s.tempo;
    const int bars = int(s.chords.size());
    // Exactly the length of the bars, with no room for tails, because Note and Drum wrap them to
    // the start. Eight bars at tempo 120 last 16 s.
    Track tr(bars * 4 * beat);
    uint32_t rnd = s.seed * 2654435761U;
    auto next = [&rnd](int n) {
        // A linear congruential generator on wrapping 32-bit arithmetic. The result is taken from
        // the upper half, since the low bits of such a generator repeat quickly. Rhythm and melody
        // share this one sequence, so an added or removed call changes every later choice in the
        // tune.
        rnd = rnd * 1664525U + 1013904223U;
        return int((rnd >> 16) % uint32_t(n));
    };
    const bool march = s.style == "march", battle = s.style == "battle";
    const bool tension = s.style == "tension", anthem = s.style == "anthem";
    const Voice lead = march || anthem ? Voice::kBrass : battle ? Voice::kBrass : Voice::kFlute;
    // Carried from bar to bar, so that the tune moves on smoothly across chord changes.
    int melody = 72 + s.key;  // current melody note
    for (int bar = 0; bar < bars; ++bar) {
        std::vector<int> chord = ChordNotes(s.chords[bar]);
        const float t0 = bar * 4 * beat;
        // Pad or chords.
        for (size_t k = 0; k < chord.size() && k < 3; ++k) {
            // Only the triad is played here; a seventh is left to the melody.
            int note = 60 + s.key + chord[k];
            // March and battle pluck the chord on the off-beats, between the drum beats; the other
            // styles hold it for the whole bar.
            if (march || battle)
                for (int b = 0; b < 4; ++b)
                    Note(tr, t0 + b * beat + beat / 2, beat * 0.4f, note, 0.05f, Voice::kPluck,
                         0.3f);
            else
                Note(tr, t0, 4 * beat, note - (tension ? 12 : 0), 0.06f, Voice::kStrings,
                     k == 1 ? -0.4f : 0.4f);
        }
        // Bass.
        int root = 36 + s.key + chord[0];
        // The march bass plays the root on the first beat and the fifth on the third.
        if (march) {
            Note(tr, t0, beat, root, 0.22f, Voice::kBass, 0);
            Note(tr, t0 + 2 * beat, beat, root + 7, 0.2f, Voice::kBass, 0);
        } else if (battle) {
            // Eight half-beat notes, of which the fourth and eighth jump up an octave.
            for (int e = 0; e < 8; ++e)
                Note(tr, t0 + e * beat / 2, beat * 0.4f, root + (e % 4 == 3 ? 12 : 0), 0.18f,
                     Voice::kBass, 0);
        } else {
            Note(tr, t0, 2 * beat, root, 0.18f, Voice::kBass, 0);
            // The second half of the bar normally moves to the fifth; in tension it moves only a
            // semitone up, which grates against the chord.
            Note(tr, t0 + 2 * beat, 2 * beat, root + (tension ? 1 : 7), 0.15f, Voice::kBass, 0);
        }
        // Drums.
        if (march)
            for (int b = 0; b < 4; ++b) {
                // Bass drum on beats one and three, snare on two and four, with a softer extra
                // snare half a beat after the fourth.
                Drum(tr, t0 + b * beat, b % 2 ? 1 : 0, b % 2 ? 0.18f : 0.3f, 7 + b);
                if (b == 3) Drum(tr, t0 + b * beat + beat / 2, 1, 0.12f, 11);
            }
        if (battle)
            for (int e = 0; e < 8; ++e) {
                // Over the eight half beats this gives bass drum, hat, snare, hat, played twice.
                Drum(tr, t0 + e * beat / 2,
                     e % 4 == 2 ? 1
                     : e % 2    ? 3
                                : 0,
                     e % 4 == 2 ? 0.22f : 0.2f, 20 + e);
            }
        if (tension && bar % 2 == 0) Drum(tr, t0, 2, 0.25f, 30);
        if (anthem && bar % 4 == 3) Drum(tr, t0 + 3 * beat, 2, 0.2f, 31);
        // Melody: rhythm cells by style, notes stepping to nearby chord tones; the last
        // bar returns to the tonic so that the loop closes.
        static const std::vector<std::vector<float>> cells_march{
            {1, 0.5f, 0.5f, 1, 1}, {1.5f, 0.5f, 1, 1}, {2, 1, 1}, {0.5f, 0.5f, 0.5f, 0.5f, 2}};
        // Each cell lists note lengths in beats and must add up to 4, or the melody would drift
        // against the bars.
        static const std::vector<std::vector<float>> cells_calm{{2, 1, 1}, {3, 1}, {1, 1, 2}, {4}};
        static const std::vector<std::vector<float>> cells_battle{
            {0.5f, 0.5f, 1, 0.5f, 0.5f, 1}, {1, 1, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0.5f, 2}};
        // Tension and anthem use the calm cells too. Every fourth bar takes the last cell of the
        // list, which ends on a long note and closes the phrase.
        const auto& cells = march ? cells_march : battle ? cells_battle : cells_calm;
        const auto& cell =
            cells[(bar % 4 == 3) ? cells.size() - 1 : size_t(next(int(cells.size())))];
        float at = t0;
        for (size_t k = 0; k < cell.size(); ++k) {
            std::vector<int> candidates;
            for (int octave : {60, 72, 84})
                for (int c : chord) {
                    int n = octave + s.key + c;
                    // Keeps steps to five semitones and the tune within a range that moves with
                    // the key. From 72 in key 0 over a C chord, the choices are 67, 72 and 76.
                    if (std::abs(n - melody) <= 5 && n >= 64 + s.key && n <= 86 + s.key)
                        candidates.push_back(n);
                }
            if (bar == bars - 1 && k + 1 == cell.size()) candidates = {72 + s.key};
            // With no chord tone in reach, the previous note is repeated.
            if (!candidates.empty()) melody = candidates[size_t(next(int(candidates.size())))];
            float amp = lead == Voice::kBrass ? 0.12f : 0.14f;
            // Sounding for 92% of its time separates a note from the next; `at` still advances by
            // the full length.
            Note(tr, at, cell[k] * beat * 0.92f, melody, amp, lead, 0);
            if (anthem)
                Note(tr, at, cell[k] * beat * 0.92f, melody - 12, 0.06f, Voice::kStrings, 0);
            at += cell[k] * beat;
        }
    }
    tr.Normalise(0.5f);  // music sits below the effects
    return tr;
}

// Radio static with faint morse that loops; and a short morse message.
Track RadioLoop() {
    Track t(6.0f);
    LowPass lp;
    for (size_t i = 0; i < t.Size(); ++i) {
        // The noise value holds for 300 samples, about 7 ms, so the static jumps from 0.15 to 0.75
        // in short bursts and not in single clicks.
        float crackle = Noise(int(i / 300), 5, 77) > 0.97f ? 0.6f : 0;
        t.Add(i, lp.Step(White(uint32_t(i), 78), 3000) * (0.15f + crackle));
    }
    // Twelve beeps, every third one long. The last ends at about 5.33 s, so only static crosses
    // the loop point at 6 s.
    for (int k = 0; k < 12; ++k)
        Tone(t, 0.3f + k * 0.45f, 820, 820, k % 3 ? 0.08f : 0.22f, 0.08f, 10.0f);
    t.Normalise(0.3f);
    return t;
}

}  // namespace

void GenerateEffects(const Writer& out) {
    // Each number here needs a case in Effect, which throws otherwise and ends the run.
    for (int n : {1, 102, 105, 107, 110, 114, 120, 121, 122, 123, 124, 125, 201, 202, 203, 204, 205,
                  901, 904}) {
        char name[16];
        // Numbers are padded to three digits: 1 becomes SE001.wav.
        std::snprintf(name, sizeof name, "SE%03d.wav", n);
        WriteWav(Effect(n), out.Folder() + "/" + name);
    }
    WriteOgg(RadioLoop(), out.Folder() + "/v_radio_LOOP.ogg");
    WriteOgg(Effect(203), out.Folder() + "/v_morse_001.ogg");
}

void GenerateMusic(const Writer& out, const std::string& source_folder) {
    std::vector<std::filesystem::path> songs;
    for (const auto& entry : std::filesystem::directory_iterator(source_folder + "/music"))
        if (entry.path().extension() == ".txt") songs.push_back(entry.path());
    // Directory iteration has no set order, so sorting makes the songs come out in the same order
    // on each run.
    std::sort(songs.begin(), songs.end());
    for (const auto& path : songs)
        WriteOgg(Compose(ReadSong(path.string())),
                 out.Folder() + "/" + path.stem().string() + ".ogg");
}

}  // namespace artgen
