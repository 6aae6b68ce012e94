// The PNG decoder that reads a band of rows at a time (the strategy map's click map):
// the header, then bands of varying height until every row is there or it fails.
#include "fuzz/picture_fuzz_input.h"
#include "media/png_rows.h"

TARVEX_PICTURE_FUZZ_LIMITS

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte sets the band height, so short and tall bands are both explored.
    const int band = 1 + data[0] % 64;
    TABitmap picture;
    TPngRows rows;
    if (!rows.Begin(std::vector<uint8_t>(data + 1, data + size), picture)) return 0;
    for (int guard = 0; guard < 1 << 16; ++guard) {
        if (rows.DecodeRows(band) || rows.Failed()) break;
    }
    return 0;
}
