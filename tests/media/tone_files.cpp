/*
 * Builds short sine tones entirely in memory, as Ogg Vorbis or WAV bytes, and measures the level
 * of 16-bit samples. Both encoders take their samples from the same function, so one spec
 * describes the same wave in either format, with the same value in each channel. The helpers
 * append to the output vector in file order, so the order of the calls is the layout of the file.
 */
#include "tone_files.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

namespace {

// The phase comes from the frame number, so no rounding error builds up. At 441 Hz and rate 44100
// a period is 100 frames, and frame 25 gives the full amplitude.
double ToneSample(const TToneSpec& tone, long frame) {
    return tone.amplitude * std::sin(2.0 * std::numbers::pi * tone.frequency * frame / tone.rate);
}

void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Low byte first, as RIFF needs; bits above the 16th are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeOggTone(const TToneSpec& tone) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, tone.channels, tone.rate, 0.5f) != 0) std::abort();
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);

    std::vector<uint8_t> out;
    ogg_packet header, comments, codebooks;
    // The three header packets must come first, and flushing them forces a page end, so audio
    // starts on a fresh page.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) AppendPage(out, page);

    const long total = std::lround(tone.seconds * tone.rate);
    long written = 0;
    bool finished = false;
    while (!finished) {
        // At the defaults, 22050 frames make 21 blocks of 1024 and a last one of 546; after that n
        // is 0.
        const long n = std::min<long>(1024, total - written);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < tone.channels; ++c)
                    buffer[c][i] = static_cast<float>(ToneSample(tone, written + i));
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            written += n;
        } else {
            // A count of zero marks the end of input, which lets the encoder flag its last packet.
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    AppendPage(out, page);
                    // The encoder holds samples back, so the end-of-stream page ends the loop, not
                    // the count of frames written.
                    if (ogg_page_eos(&page)) finished = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::vector<uint8_t> EncodeWavTone(const TToneSpec& tone, int bits) {
    const long frames = std::lround(tone.seconds * tone.rate);
    const uint32_t bytes_per_sample = bits / 8;
    const uint32_t data_bytes = static_cast<uint32_t>(frames) * tone.channels * bytes_per_sample;
    std::vector<uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // 36 is what follows this field before the samples: 4 for WAVE, 24 for the format chunk, 8 for
    // the data header.
    Put32(out, 36 + data_bytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, tone.channels);
    Put32(out, tone.rate);
    Put32(out, tone.rate * tone.channels * bytes_per_sample);
    Put16(out, tone.channels * bytes_per_sample);
    Put16(out, bits);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, data_bytes);
    for (long i = 0; i < frames; ++i) {
        const double v = ToneSample(tone, i);
        for (int c = 0; c < tone.channels; ++c) {
            // 8-bit WAV samples are unsigned around 128: v = 1 gives 255 and v = -1 gives 1.
            if (bits == 8)
                out.push_back(static_cast<uint8_t>(std::lround(128 + v * 127)));
            else
                Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))));
        }
    }
    return out;
}

double Rms(const int16_t* samples, size_t count) {
    if (count == 0) return 0.0;
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / count);
}
