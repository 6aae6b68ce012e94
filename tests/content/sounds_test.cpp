// Every sound of the packed archive plays through the game's own decoders: effects
// are short and unclipped, music tracks are long enough to loop unnoticed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "content_archives.h"
#include "media/game_storages.h"
#include "media/ogg_decoder.h"
#include "media/sjis.h"
#include "platform/common/wav_decoder.h"

namespace content {
namespace {

// Each test opens the packed archives and is skipped when Sound.nsr is absent.
class PackedSounds : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(TARVEX_GAME_DIR) / "Sound.nsr"))
            GTEST_SKIP() << "no packed archives in " << TARVEX_GAME_DIR;
        EXPECT_TRUE(OpenGameArchives(TARVEX_GAME_DIR).empty());
    }
    void TearDown() override { CloseGameArchives(); }

    // Copies the bytes out, so the result does not depend on what SoundStorage holds later. A
    // failed extraction is recorded, but the function still returns whatever the storage offers.
    static std::vector<uint8_t> Extract(const std::string& name) {
        EXPECT_TRUE(SoundStorage.Extract(name));
        return {SoundStorage.Data(), SoundStorage.Data() + SoundStorage.Size()};
    }
};

// The extension must be given in upper case, since only the name is converted. A name that is
// nothing but the extension does not match.
bool EndsWith(const std::string& name, const std::string& ext) {
    std::string upper = UpperLatin(name);
    return upper.size() > ext.size() &&
           upper.compare(upper.size() - ext.size(), ext.size(), ext) == 0;
}

// Works in int because -32768 has the magnitude 32768, which does not fit into int16_t. Both
// channels count towards the one peak.
int Peak(const int16_t* samples, size_t count) {
    int peak = 0;
    for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}

constexpr int kFramesPerSecond = 44100;

TEST_F(PackedSounds, EffectsDecodeAreShortAudibleAndUnclipped) {
    int effects = 0;
    for (const Member& m : ContentArchives::Get().Members("Sound")) {
        if (!EndsWith(m.name, ".WAV")) continue;
        SCOPED_TRACE(SjisToUtf8(m.name));
        ++effects;
        auto bytes = Extract(m.name);
        std::vector<int16_t> stereo;
        std::string error;
        ASSERT_TRUE(DecodeWav(bytes.data(), bytes.size(), stereo, error)) << error;
        // The samples of left and right alternate, so two of them make one frame. The limit below
        // is 5 * 44100 = 220500 frames.
        size_t frames = stereo.size() / 2;
        EXPECT_LE(frames, size_t(5 * kFramesPerSecond)) << "an effect, not a track";
        int peak = Peak(stereo.data(), stereo.size());
        EXPECT_GT(peak, 1000) << "inaudible";
        EXPECT_LT(peak, 30000) << "clipped or too loud beside the music";
    }
    // Fails when no name matched, as the loop would otherwise pass on an empty archive.
    EXPECT_GT(effects, 0);
}

TEST_F(PackedSounds, MusicAndVoicesDecodeAndTracksLastAtLeastHalfAMinute) {
    int tracks = 0;
    for (const Member& m : ContentArchives::Get().Members("Sound")) {
        if (!EndsWith(m.name, ".OGG")) continue;
        SCOPED_TRACE(SjisToUtf8(m.name));
        std::string error;
        auto decoder = TOggDecoder::Open(Extract(m.name), error);
        ASSERT_TRUE(decoder) << error;
        // Read counts in frames, while the buffer needs two samples for each, hence 2 * 4096 here
        // and n * 2 for the peak.
        std::vector<int16_t> block(2 * 4096);
        size_t frames = 0;
        int peak = 0;
        for (int n; (n = decoder->Read(block.data(), 4096)) > 0;) {
            frames += size_t(n);
            peak = std::max(peak, Peak(block.data(), size_t(n) * 2));
        }
        EXPECT_GT(peak, 1000) << "inaudible";
        EXPECT_LT(peak, 32000) << "clipped";
        // Only names that begin with BGM must reach 30 * 44100 = 1323000 frames; other OGG files,
        // such as voices, may be shorter.
        if (UpperLatin(m.name).rfind("BGM", 0) == 0) {
            ++tracks;
            EXPECT_GE(frames, size_t(30 * kFramesPerSecond))
                << "a track loops after " << frames << " frames";
        }
    }
    EXPECT_GT(tracks, 0);
}

}  // namespace
}  // namespace content
