// Music and voice files: opening and streaming any bytes, with a restart part way
// through as a looping track does, never faults and never runs away.
//
// Every Ogg page carries a checksum, so nearly every mutation would only make the
// page rejected before Vorbis sees it. The target therefore sets the checksum of
// each page it finds before decoding, to let the mutations reach the decoder.
#include "media/ogg_decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Output read per input before giving up: two minutes at 44 100 Hz.
constexpr long kMaxFrames = 2L * 60 * 44100;

uint32_t OggCrc(const uint8_t* data, size_t size, uint32_t crc) {
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint32_t>(data[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

void SetPageChecksums(std::vector<uint8_t>& file) {
    constexpr size_t kHeader = 27;
    for (size_t at = 0; at + kHeader <= file.size(); ++at) {
        if (std::memcmp(file.data() + at, "OggS", 4) != 0) continue;
        const size_t segments = file[at + 26];
        if (at + kHeader + segments > file.size()) return;
        size_t body = 0;
        for (size_t s = 0; s < segments; ++s) body += file[at + kHeader + s];
        const size_t page = kHeader + segments + body;
        if (at + page > file.size()) return;
        std::memset(file.data() + at + 22, 0, 4);
        const uint32_t crc = OggCrc(file.data() + at, page, 0);
        for (int i = 0; i < 4; ++i) file[at + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
        at += page - 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file(data, data + size);
    SetPageChecksums(file);
    std::string error;
    auto decoder = TOggDecoder::Open(std::move(file), error);
    if (!decoder) {
        if (error.empty()) std::abort();
        return 0;
    }
    int16_t buffer[2 * 1024];
    long total = 0;
    bool rewound = false;
    while (total < kMaxFrames) {
        const int got = decoder->Read(buffer, 1024);
        if (got < 0 || got > 1024) std::abort();
        total += got;
        if (got == 0 || (!rewound && total >= 4096)) {
            if (rewound || !decoder->Rewind()) break;
            rewound = true;
        }
    }
    return 0;
}
