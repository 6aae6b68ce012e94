#include "media/ogg_decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/common/audio_converter.h"

// The file's bytes and vorbisfile's state; its address is the callbacks' handle,
// so it lives on the heap and never moves.
struct TOggMemoryFile {
    std::vector<uint8_t> bytes;
    size_t position = 0;
    OggVorbis_File vorbis{};
    bool open = false;

    ~TOggMemoryFile() {
        if (open) ov_clear(&vorbis);
    }
};

namespace {

// vorbisfile reads the file through these; every access is checked against the
// size of the buffer.
size_t ReadBytes(void* dest, size_t size, size_t count, void* handle) {
    auto* file = static_cast<TOggMemoryFile*>(handle);
    if (size == 0 || file->position >= file->bytes.size()) return 0;
    const size_t items = std::min(count, (file->bytes.size() - file->position) / size);
    std::memcpy(dest, file->bytes.data() + file->position, items * size);
    file->position += items * size;
    return items;
}

int SeekBytes(void* handle, ogg_int64_t offset, int whence) {
    auto* file = static_cast<TOggMemoryFile*>(handle);
    const auto size = static_cast<ogg_int64_t>(file->bytes.size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<ogg_int64_t>(file->position);
    else if (whence == SEEK_END)
        base = size;
    else if (whence != SEEK_SET)
        return -1;
    if (offset < -base || offset > size - base) return -1;
    file->position = static_cast<size_t>(base + offset);
    return 0;
}

long TellBytes(void* handle) {
    return static_cast<long>(static_cast<TOggMemoryFile*>(handle)->position);
}

// Consecutive damaged stretches tolerated before a stream counts as ended.
constexpr int kMaxHoles = 64;
// Bytes asked of ov_read at a time.
constexpr int kDecodeChunk = 4096;

}  // namespace

TOggDecoder::TOggDecoder() = default;
TOggDecoder::~TOggDecoder() = default;

std::unique_ptr<TOggDecoder> TOggDecoder::Open(std::vector<uint8_t> bytes, std::string& error) {
    std::unique_ptr<TOggDecoder> decoder(new TOggDecoder());
    decoder->file_ = std::make_unique<TOggMemoryFile>();
    TOggMemoryFile& file = *decoder->file_;
    file.bytes = std::move(bytes);
    const ov_callbacks callbacks{ReadBytes, SeekBytes, nullptr, TellBytes};
    const int opened = ov_open_callbacks(&file, &file.vorbis, nullptr, 0, callbacks);
    if (opened != 0) {
        error = "not an Ogg Vorbis file (" + std::to_string(opened) + ")";
        return nullptr;
    }
    file.open = true;
    // A chained file may change its format from one link to the next; the
    // converter is made for one format, so such a file is refused whole.
    const long links = ov_streams(&file.vorbis);
    const vorbis_info* first = ov_info(&file.vorbis, 0);
    if (links < 1 || !first) {
        error = "no Vorbis stream";
        return nullptr;
    }
    for (long link = 1; link < links; ++link) {
        const vorbis_info* info = ov_info(&file.vorbis, static_cast<int>(link));
        if (!info || info->rate != first->rate || info->channels != first->channels) {
            error = "the links of the file differ in format";
            return nullptr;
        }
    }
    decoder->rate_ = static_cast<int>(std::clamp<long>(first->rate, 0, kMaxSourceRate + 1));
    decoder->channels_ = first->channels;
    decoder->converter_ = TAudioConverter::Create(decoder->rate_, decoder->channels_, error);
    if (!decoder->converter_) return nullptr;
    return decoder;
}

bool TOggDecoder::DecodeMore() {
    int16_t pcm[kDecodeChunk / sizeof(int16_t)];
    const int frame_bytes = channels_ * static_cast<int>(sizeof(int16_t));
    for (int holes = 0; holes < kMaxHoles; ++holes) {
        int link = 0;
        const long got = ov_read(&file_->vorbis, reinterpret_cast<char*>(pcm), kDecodeChunk,
                                 /*bigendianp=*/0, /*word=*/2, /*sgned=*/1, &link);
        if (got == OV_HOLE) continue;
        if (got < 0) {
            // After a damaged link the library's state is not fit for more
            // decoding, not even after a seek: the sound ends here for good.
            damaged_ = true;
            return false;
        }
        if (got == 0) return false;
        return converter_->Put(pcm, static_cast<int>(got / frame_bytes));
    }
    return false;
}

int TOggDecoder::Read(int16_t* stereo, int frames) {
    at_start_ = false;
    int done = 0;
    while (done < frames) {
        const int got = converter_->Get(stereo + static_cast<size_t>(done) * 2, frames - done);
        done += got;
        if (done == frames) break;
        if (ended_) break;
        if (!DecodeMore()) {
            converter_->Flush();
            ended_ = true;
        }
    }
    return done;
}

bool TOggDecoder::Rewind() {
    if (damaged_) return false;
    if (at_start_) return true;
    if (ov_pcm_seek(&file_->vorbis, 0) != 0) return false;
    converter_->Clear();
    ended_ = false;
    at_start_ = true;
    return true;
}
