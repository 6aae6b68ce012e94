// The two decoders: Ogg Vorbis streamed into the output format, WAV decoded whole.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "media/ogg_decoder.h"
#include "platform/common/wav_decoder.h"
#include "tone_files.h"

namespace {

// Drains a source the way a player would, in blocks of 700 stereo frames. Read counts frames while
// the vector counts samples, hence the factor of two. The frames of a short block are appended
// before the loop ends, and a short count is taken as the end, so a source whose length is a
// multiple of 700 gets one more Read that returns 0.
std::vector<int16_t> ReadAll(TPcmSource& source) {
    std::vector<int16_t> all;
    int16_t chunk[2 * 700];
    for (;;) {
        const int got = source.Read(chunk, 700);
        all.insert(all.end(), chunk, chunk + got * 2);
        if (got < 700) break;
    }
    return all;
}

struct FormatCase {
    int rate, channels;
};

}  // namespace

class OggFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(OggFormats, ComesOutAt44100StereoWithTheLevelOfTheTone) {
    TToneSpec tone;
    tone.rate = GetParam().rate;
    tone.channels = GetParam().channels;
    tone.seconds = 0.5;
    tone.amplitude = 0.5;
    std::string error;
    auto decoder = TOggDecoder::Open(EncodeOggTone(tone), error);
    ASSERT_NE(decoder, nullptr) << error;
    EXPECT_EQ(decoder->SourceRate(), tone.rate);
    const std::vector<int16_t> pcm = ReadAll(*decoder);
    const double frames = pcm.size() / 2.0;
    // Half a second at 44100 Hz is 22050 frames whatever the source rate was. The margin of 441
    // frames is 10 ms, room for what resampling adds or drops at the ends.
    EXPECT_NEAR(frames, 22050, 441) << "half a second at the output rate";
    // A sine of amplitude A has the root mean square A / sqrt(2); both channels
    // carry the tone (a mono file is heard on both sides).
    const double expected = 0.5 * 32767 / std::sqrt(2.0);
    std::vector<int16_t> left, right;
    // Leaves out 2000 samples, which is 1000 frames, at each end so that edge effects of the codec
    // and the resampler don't weigh on the level. The bound adds to i instead of subtracting from
    // the size, because an unsigned size below 2000 would wrap round.
    for (size_t i = 2000; i + 2000 < pcm.size(); i += 2) {
        left.push_back(pcm[i]);
        right.push_back(pcm[i + 1]);
    }
    // The expected level is 16383.5 / 1.414, about 11585, and 5 % of it allows for lossy coding.
    EXPECT_NEAR(Rms(left.data(), left.size()), expected, expected * 0.05);
    EXPECT_NEAR(Rms(right.data(), right.size()), expected, expected * 0.05);
}

// The first case already has the output format, the second needs twice the frames and a second
// channel, and the third has to be brought down from a higher rate.
INSTANTIATE_TEST_SUITE_P(Decoders, OggFormats,
                         ::testing::Values(FormatCase{44100, 2}, FormatCase{22050, 1},
                                           FormatCase{48000, 2}));

TEST(OggDecoder, RewindStartsAgainWithTheSameSamples) {
    std::string error;
    auto decoder = TOggDecoder::Open(EncodeOggTone({}), error);
    ASSERT_NE(decoder, nullptr) << error;
    const std::vector<int16_t> first = ReadAll(*decoder);
    int16_t extra[4];
    // ReadAll has already seen the end, so this asks once more: an ended decoder must go on
    // answering 0 until Rewind.
    EXPECT_EQ(decoder->Read(extra, 2), 0) << "ended";
    ASSERT_TRUE(decoder->Rewind());
    EXPECT_EQ(ReadAll(*decoder), first);
}

TEST(OggDecoder, RefusesWhatIsNotOggVorbis) {
    std::vector<uint8_t> truncated = EncodeOggTone({});
    // The first Ogg page of a Vorbis stream takes 58 bytes (27 of header, 1 lacing value, 30 of
    // identification packet), so 60 bytes hold no complete comment or setup header.
    truncated.resize(60);
    const std::vector<std::vector<uint8_t>> bad = {
        {}, {'O', 'g', 'g', 'S'}, EncodeWavTone({}), truncated};
    for (const auto& bytes : bad) {
        std::string error;
        EXPECT_EQ(TOggDecoder::Open(bytes, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST(OggDecoder, ACutFilePlaysUpToTheCutAndLoops) {
    TToneSpec tone;
    tone.seconds = 6.0;  // long enough for several audio pages
    std::vector<uint8_t> bytes = EncodeOggTone(tone);
    bytes.resize(bytes.size() * 2 / 3);  // a download cut short
    std::string error;
    auto decoder = TOggDecoder::Open(bytes, error);
    ASSERT_NE(decoder, nullptr) << error;
    const std::vector<int16_t> pcm = ReadAll(*decoder);
    // Two thirds of six seconds is about four. The bytes are not spread evenly over time, so the
    // check only asks for more than one second and less than five.
    EXPECT_GT(pcm.size(), 2u * 44100) << "the intact part plays";
    EXPECT_LT(pcm.size(), 2u * 5 * 44100);
    ASSERT_TRUE(decoder->Rewind());
    EXPECT_EQ(ReadAll(*decoder), pcm);
}

// Found by fuzzing: in this file the library meets a damaged link. Decoding on
// after that, or after seeking back to loop, divided by zero inside the library.
TEST(OggDecoder, ADamagedLinkEndsTheSoundForGood) {
    std::ifstream in(TARVEX_TEST_DATA "/sound/damaged_link.ogg", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(bytes.empty());
    std::string error;
    auto decoder = TOggDecoder::Open(bytes, error);
    ASSERT_NE(decoder, nullptr) << error;
    // The samples don't matter here. Reading to the end is what brings the decoder to the damaged
    // link, so it has to come before the Rewind that must fail.
    ReadAll(*decoder);
    EXPECT_FALSE(decoder->Rewind());
    int16_t more[2 * 16];
    EXPECT_EQ(decoder->Read(more, 16), 0);

    TAudioMixer mixer;
    // The mixer gets a decoder of its own, since the one above has ended and refuses to start
    // again.
    mixer.SetSource(0, TOggDecoder::Open(bytes, error));
    mixer.Play(0, /*loop=*/true, 1.0f);
    std::vector<int16_t> out(2 * 4096);
    // Eight blocks of 4096 frames are 32768 frames, about 0.74 s at 44100 Hz. Within them the
    // track must reach its end, fail to rewind and be stopped.
    for (int i = 0; i < 8; ++i) mixer.Fill(out.data(), 4096);
    EXPECT_FALSE(mixer.Playing(0)) << "a looping track that cannot restart stops";
}

TEST(WavDecoder, ConvertsEachEncodingToTheOutputFormat) {
    struct Case {
        int rate, channels, bits;
    } cases[] = {{44100, 2, 16}, {22050, 1, 16}, {11025, 1, 8}, {48000, 2, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " ch, " +
                     std::to_string(c.bits) + " bit");
        TToneSpec tone;
        tone.rate = c.rate;
        tone.channels = c.channels;
        tone.seconds = 0.25;
        std::vector<int16_t> stereo;
        std::string error;
        const std::vector<uint8_t> file = EncodeWavTone(tone, c.bits);
        ASSERT_TRUE(DecodeWav(file.data(), file.size(), stereo, error)) << error;
        EXPECT_NEAR(stereo.size() / 2.0, 44100 * 0.25, 64);
        const double expected = 0.5 * 32767 / std::sqrt(2.0);
        // Skips 400 samples at each end. Both channels are measured together, which works because
        // they carry the same tone. The 0.5 in the expected level has to match the default
        // amplitude of TToneSpec, which this test leaves alone.
        EXPECT_NEAR(Rms(stereo.data() + 400, stereo.size() - 800), expected, expected * 0.03);
    }
}

TEST(WavDecoder, RefusesDamagedFiles) {
    std::vector<uint8_t> good = EncodeWavTone({});
    std::vector<uint8_t> no_data = good;
    // Thirty bytes end inside the format chunk, which starts its fields at offset 20, so no data
    // chunk follows.
    no_data.resize(30);
    std::vector<uint8_t> zero_channels = good;
    // Offset 22 is the low byte of the little-endian channel count.
    zero_channels[22] = 0;
    std::vector<uint8_t> absurd_rate = good;  // one frame a second: hours of output
    absurd_rate[24] = 1;
    absurd_rate[25] = absurd_rate[26] = absurd_rate[27] = 0;
    for (const auto& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{'R', 'I', 'F', 'F'},
                              no_data, zero_channels, absurd_rate}) {
        std::vector<int16_t> stereo;
        std::string error;
        EXPECT_FALSE(DecodeWav(bytes.data(), bytes.size(), stereo, error));
        EXPECT_FALSE(error.empty());
    }
}

// Found by fuzzing: a few hundred bytes declaring a 2 GB chunk made SDL allocate
// the declared size before reading.
TEST(WavDecoder, ChunkSizesBeyondTheFileAreNotTrusted) {
    TToneSpec tone;
    tone.rate = 11025;
    tone.channels = 1;
    tone.seconds = 0.02;
    const std::vector<uint8_t> good = EncodeWavTone(tone, 8);
    // The plain WAV header is 44 bytes long, and what follows is sound. At 8 bits mono one byte is
    // one frame, and 11025 Hz goes four times into 44100, hence the four output frames for each
    // byte below.
    const size_t present = good.size() - 44;

    std::vector<uint8_t> cut_data = good;  // data chunk claims 0x850000DD bytes
    cut_data[40] = 0xDD, cut_data[41] = 0, cut_data[42] = 0, cut_data[43] = 0x85;
    std::vector<int16_t> stereo;
    std::string error;
    ASSERT_TRUE(DecodeWav(cut_data.data(), cut_data.size(), stereo, error)) << error;
    EXPECT_NEAR(stereo.size() / 2.0, present * 4.0, 8) << "the bytes that are there play";

    // SDL also reads a file that lacks its RIFF header and begins with "WAVE".
    std::vector<uint8_t> headless(cut_data.begin() + 8, cut_data.end());
    ASSERT_TRUE(DecodeWav(headless.data(), headless.size(), stereo, error)) << error;
    // The vector still held the result of the previous call, so the same count also shows that
    // decoding replaces its contents instead of adding to them.
    EXPECT_NEAR(stereo.size() / 2.0, present * 4.0, 8);

    std::vector<uint8_t> huge_format = good;  // format chunk claims 0xFFFFFF10 bytes
    huge_format[16] = 0x10, huge_format[17] = huge_format[18] = huge_format[19] = 0xFF;
    // An oversized data chunk plays as far as it goes, but a format chunk whose size runs past the
    // file is refused.
    EXPECT_FALSE(DecodeWav(huge_format.data(), huge_format.size(), stereo, error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}
