/*
 * Begin checks the header, sizes the caller's picture and stores libpng's state; each DecodeRows
 * call then carries on at NextRow and writes straight into that picture. A null state_ means there
 * is nothing left to decode, whether the rows are done, decoding failed or Begin refused the file.
 */
#include "media/png_rows.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "media/picture_decoder.h"

struct TPngRows::TState {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    // Kept here because libpng goes on reading from these bytes in later DecodeRows calls.
    std::vector<uint8_t> Bytes;
    size_t Read = 0;
    TABitmap* Out = nullptr;
    int NextRow = 0;

    // Also frees libpng's structures on Begin's early returns, when Info may still be null.
    ~TState() {
        if (Png != nullptr)
            png_destroy_read_struct(&Png, Info != nullptr ? &Info : nullptr, nullptr);
    }
};

namespace {

// libpng's errors jump back to the setjmp of the call in progress.
void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

void ReadBytes(png_structp png, png_bytep data, size_t length) {
    auto* state = static_cast<TPngRows::TState*>(png_get_io_ptr(png));
    // Read never passes the end, so the subtraction cannot wrap; png_error does not return, so the
    // copy runs only with enough bytes.
    if (length > state->Bytes.size() - state->Read) png_error(png, "the PNG data ends early");
    std::memcpy(data, state->Bytes.data() + state->Read, length);
    state->Read += length;
}

}  // namespace

TPngRows::TPngRows() = default;
TPngRows::~TPngRows() = default;

bool TPngRows::Begin(std::vector<uint8_t> bytes, TABitmap& out) {
    // An earlier decoding is dropped even if the new file is then refused.
    state_.reset();
    failed_ = false;
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return false;
    auto state = std::make_unique<TState>();
    state->Bytes = std::move(bytes);
    state->Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (state->Png == nullptr) return false;
    state->Info = png_create_info_struct(state->Png);
    if (state->Info == nullptr) return false;
    png_set_read_fn(state->Png, state.get(), ReadBytes);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    if (setjmp(png_jmpbuf(state->Png))) return false;
    png_read_info(state->Png, state->Info);
    png_get_IHDR(state->Png, state->Info, &width, &height, &depth, &colour, &interlace, nullptr,
                 nullptr);
    const bool plain = depth == 8 &&
                       (colour == PNG_COLOR_TYPE_RGB || colour == PNG_COLOR_TYPE_RGB_ALPHA) &&
                       interlace == PNG_INTERLACE_NONE &&
                       png_get_valid(state->Png, state->Info,
                                     PNG_INFO_gAMA | PNG_INFO_sRGB | PNG_INFO_iCCP | PNG_INFO_cHRM |
                                         PNG_INFO_tRNS) == 0;
    if (!plain || !PictureSizeAllowed(width, height)) return false;
    // Blue, green, red and a fourth byte, which becomes 0 (opaque) row by row.
    png_set_bgr(state->Png);
    if (colour == PNG_COLOR_TYPE_RGB) png_set_filler(state->Png, 0, PNG_FILLER_AFTER);
    png_read_update_info(state->Png, state->Info);
    // png_read_row is given no buffer size, so a row must fill exactly one uint32_t per pixel.
    if (png_get_rowbytes(state->Png, state->Info) != size_t{width} * 4) return false;
    out.SetSize(static_cast<int>(width), static_cast<int>(height));
    state->Out = &out;
    state_ = std::move(state);
    return true;
}

bool TPngRows::DecodeRows(int rows) {
    if (state_ == nullptr) return true;
    TState& s = *state_;
    // At least one row is decoded per call, so a caller looping until true gets there even with
    // rows = 0. At row 96 of 100, a request for 10 ends at 100.
    const int end = std::min(s.Out->Height(), s.NextRow + std::max(rows, 1));
    // The jump target set in Begin died with that call, so each call sets its own. After an error
    // the rows already decoded stay in the picture.
    if (setjmp(png_jmpbuf(s.Png))) {
        failed_ = true;
        state_.reset();
        return true;
    }
    for (; s.NextRow < end; ++s.NextRow) {
        uint32_t* row = s.Out->Scanline(s.NextRow);
        png_read_row(s.Png, reinterpret_cast<png_bytep>(row), nullptr);
        MakePixelsOpaque(row, static_cast<size_t>(s.Out->Width()));
    }
    if (s.NextRow < s.Out->Height()) return false;
    state_.reset();
    return true;
}
