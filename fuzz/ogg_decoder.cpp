// Music and voice files: opening and streaming any bytes, with a restart part way
// through as a looping track does, never faults and never runs away.
#include "media/ogg_decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// Output read per input before giving up: two minutes at 44 100 Hz.
constexpr long kMaxFrames = 2L * 60 * 44100;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto decoder = TOggDecoder::Open(std::vector<uint8_t>(data, data + size), error);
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
