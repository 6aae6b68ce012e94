// JPEG through libjpeg. libjpeg reports fatal errors through error_exit, which by
// default ends the process; here it jumps back out of the decoder instead. All
// state that changes while decoding lives in a JpegJob that outlives the jump.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
// jerror.h must follow jpeglib.h.
#include <jerror.h>

#include "media/picture_decoder.h"

namespace {

struct JpegJob {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    const uint8_t* data;
    size_t size;
    TABitmap* out;
    std::vector<uint8_t> cmyk_row;  // sized before decoding starts
    bool truncated;
};

void ExitByJump(j_common_ptr info) {
    auto* job = reinterpret_cast<JpegJob*>(info->client_data);
    (*info->err->format_message)(info, job->message);
    std::longjmp(job->jump, 1);
}

// Warnings are not fatal to libjpeg, but a file that ends early is a damaged picture.
void NoteWarning(j_common_ptr info, int level) {
    auto* job = reinterpret_cast<JpegJob*>(info->client_data);
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) job->truncated = true;
}

// A progressive JPEG can hold any number of scans, and each one makes the decoder
// go over the whole picture again; real pictures have a dozen or so.
constexpr int kMaxScans = 256;

void LimitScans(j_common_ptr info) {
    auto* d = reinterpret_cast<j_decompress_ptr>(info);
    if (d->input_scan_number > kMaxScans) {
        auto* job = reinterpret_cast<JpegJob*>(info->client_data);
        std::snprintf(job->message, sizeof job->message, "more than %d scans", kMaxScans);
        std::longjmp(job->jump, 1);
    }
}

// Adobe's CMYK JPEGs store inverted ink values; the colour is ink × black.
void CmykRowToPixels(const uint8_t* cmyk, uint32_t* pixels, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        pixels[x] = MakePixel(static_cast<uint8_t>(c * k / 255), static_cast<uint8_t>(m * k / 255),
                              static_cast<uint8_t>(y * k / 255));
    }
}

// Returns false after an error jump; only JpegJob members change after setjmp.
bool RunJob(JpegJob* job) {
    if (setjmp(job->jump)) return false;
    jpeg_create_decompress(&job->info);  // clears everything but err and client_data
    job->progress.progress_monitor = LimitScans;
    job->info.progress = &job->progress;
    jpeg_mem_src(&job->info, job->data, static_cast<unsigned long>(job->size));
    jpeg_read_header(&job->info, TRUE);
    if (!PictureSizeAllowed(job->info.image_width, job->info.image_height)) {
        std::snprintf(job->message, sizeof job->message, "%s",
                      PictureSizeError(job->info.image_width, job->info.image_height).c_str());
        return false;
    }
    const bool cmyk =
        job->info.jpeg_color_space == JCS_CMYK || job->info.jpeg_color_space == JCS_YCCK;
    job->info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(&job->info);
    const int width = static_cast<int>(job->info.output_width);
    job->out->SetSize(width, static_cast<int>(job->info.output_height));
    if (cmyk) job->cmyk_row.resize(static_cast<size_t>(width) * 4);
    while (job->info.output_scanline < job->info.output_height) {
        uint32_t* row = job->out->Scanline(static_cast<int>(job->info.output_scanline));
        if (cmyk) {
            JSAMPROW rows[1] = {job->cmyk_row.data()};
            jpeg_read_scanlines(&job->info, rows, 1);
            CmykRowToPixels(job->cmyk_row.data(), row, width, job->info.saw_Adobe_marker);
        } else {
            JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(row)};
            jpeg_read_scanlines(&job->info, rows, 1);
            // libjpeg writes 0xFF into the fourth byte; decoded pictures are opaque.
            MakePixelsOpaque(row, static_cast<size_t>(width));
        }
    }
    jpeg_finish_decompress(&job->info);
    return true;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, TABitmap& out, std::string& error) {
    JpegJob job{};
    job.info.err = jpeg_std_error(&job.errors);
    job.errors.error_exit = ExitByJump;
    job.errors.emit_message = NoteWarning;
    job.info.client_data = &job;

    job.data = data;
    job.size = size;
    job.out = &out;
    const bool ok = RunJob(&job);
    jpeg_destroy_decompress(&job.info);
    if (!ok) {
        error = job.message;
        return false;
    }
    if (job.truncated) {
        error = "the JPEG data ends early";
        return false;
    }
    return true;
}
