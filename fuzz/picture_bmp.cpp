// The BMP decoder with mask combining.
#include "fuzz/picture_fuzz_input.h"
#include "media/picture_decoder.h"

TARVEX_PICTURE_FUZZ_LIMITS

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPictureWithMask(data, size, DecodeBmpPicture);
    return 0;
}
