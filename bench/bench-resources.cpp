// Resource figures: archive lookup through the index against the linear
// upper-casing scan over the directory, and picture loading through the loaders
// (archive extraction, format recognition, decoding) against bare libpng and
// libjpeg decoding the same bytes from memory.
#include <png.h>
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "media/archive_writer.h"
#include "media/game_storages.h"
#include "media/log.h"
#include "media/picture_writer.h"
#include "media/sjis_case.h"
#include "media/stg_bitmap.h"
#include "media/storage.h"

namespace {

// The thread's own processor time, so that other programs on the machine do not
// count (the work includes its system calls).
double ThreadNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

double TimeOnce(const std::function<void()>& work) {
    const double start = ThreadNs();
    work();
    return ThreadNs() - start;
}

// The best of `rounds` timings of `work`, in nanoseconds.
double BestOf(int rounds, const std::function<void()>& work) {
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) best = std::min(best, TimeOnce(work));
    return best;
}

// Best timings of two pieces of work measured in alternation, so that both see the
// same state of the machine.
std::pair<double, double> BestOfAlternating(int rounds, const std::function<void()>& a,
                                            const std::function<void()>& b) {
    double best_a = 1e300, best_b = 1e300;
    for (int r = 0; r < rounds; ++r) {
        best_a = std::min(best_a, TimeOnce(a));
        best_b = std::min(best_b, TimeOnce(b));
    }
    return {best_a, best_b};
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The directory walk an archive reader does without an index.
int LinearFind(const TStorage& storage, const std::string& name) {
    const std::string wanted = SjisUpperCase(name);
    const auto& dir = storage.Directory();
    for (size_t i = 0; i < dir.size(); ++i)
        if (SjisUpperCase(TStorage::EntryName(dir[i])) == wanted) return static_cast<int>(i);
    return -1;
}

volatile long g_sink;

void BenchLookup(const std::string& dir) {
    constexpr int kMembers = 5000;
    std::vector<TArchiveMember> members;
    std::vector<std::string> queries;
    char name[64];
    for (int i = 0; i < kMembers; ++i) {
        std::snprintf(name, sizeof name, "%s%05d.%s", i % 3 ? "pic" : "Ic_A", i,
                      i % 2 ? "jpg" : "png");
        members.push_back({name, {}});
        std::string query = name;
        if (i % 2) query = SjisUpperCase(query);
        queries.push_back(query);
    }
    for (int i = 0; i < 500; ++i) queries.push_back("missing" + std::to_string(i) + ".png");
    // A fixed shuffle so that the scan does not always stop early.
    for (size_t i = queries.size() - 1; i > 0; --i)
        std::swap(queries[i], queries[(i * 7919) % (i + 1)]);

    std::vector<uint8_t> bytes;
    std::string error;
    BuildArchive(members, bytes, error);
    const std::string path = dir + "/lookup.nsr";
    WriteFile(path, bytes);
    TStorage storage;
    storage.Open(path);

    const double indexed = BestOf(5, [&] {
        long sum = 0;
        for (const std::string& q : queries) sum += storage.Find(q);
        g_sink = sum;
    });
    const double scanned = BestOf(3, [&] {
        long sum = 0;
        for (const std::string& q : queries) sum += LinearFind(storage, q);
        g_sink = sum;
    });
    const double n = static_cast<double>(queries.size());
    std::printf("archive_lookup_index_ns = %.1f\n", indexed / n);
    std::printf("archive_lookup_scan_ns = %.1f\n", scanned / n);
    std::printf("archive_lookup_ratio = %.4f\n", indexed / scanned);
}

// A 1024 × 600 picture with gradients, edges and some noise, like a scene background.
TABitmap ScenePicture() {
    TABitmap b(1024, 600);
    uint32_t noise = 12345;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            noise = noise * 1103515245u + 12345u;
            const int n = (noise >> 24) & 15;
            const int band = ((x / 64) + (y / 48)) % 2 ? 40 : 0;
            b.SetPixel(x, y,
                       MakePixel(static_cast<uint8_t>((x / 4 + n + band) & 255),
                                 static_cast<uint8_t>((y / 3 + n) & 255),
                                 static_cast<uint8_t>(((x + y) / 8 + band) & 255)));
        }
    }
    return b;
}

bool BarePng(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& pixels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    image.format = PNG_FORMAT_BGRA;
    pixels.assign(PNG_IMAGE_SIZE(image), 0);
    return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
}

bool BareJpeg(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& pixels) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    const size_t stride = size_t{info.output_width} * 4;
    pixels.assign(stride * info.output_height, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

void BenchDecode(const std::string& dir) {
    const TABitmap scene = ScenePicture();
    std::vector<uint8_t> png, jpeg;
    EncodePng(scene, png);
    EncodeJpeg(scene, 85, jpeg);
    std::vector<uint8_t> archive;
    std::string error;
    BuildArchive({{"bg.png", png}, {"bg.jpg", jpeg}}, archive, error);
    WriteFile(dir + "/Graph.nsr", archive);
    OpenGameArchives(dir);

    std::vector<uint8_t> pixels;
    TStgBitmap picture;
    struct Case {
        const char* name;
        const std::vector<uint8_t>* bytes;
        bool (*bare)(const std::vector<uint8_t>&, std::vector<uint8_t>&);
        int rounds;  // about a second of work each
    } cases[] = {{"png", &png, BarePng, 50}, {"jpeg", &jpeg, BareJpeg, 250}};
    for (const Case& c : cases) {
        const std::string member = std::string("bg.") + (c.bytes == &png ? "png" : "jpg");
        const auto [bare, loader] = BestOfAlternating(
            c.rounds, [&] { c.bare(*c.bytes, pixels); }, [&] { picture.Load(member); });
        std::printf("picture_decode_%s_bare_ms = %.3f\n", c.name, bare / 1e6);
        std::printf("picture_decode_%s_loader_ms = %.3f\n", c.name, loader / 1e6);
        std::printf("picture_decode_%s_ratio = %.4f\n", c.name, loader / bare);
    }
    CloseGameArchives();
}

}  // namespace

int main() {
    char pattern[] = "/tmp/tarvex-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string dir = pattern;
    SetErrorLogFile("");
    BenchLookup(dir);
    BenchDecode(dir);
    std::filesystem::remove_all(dir);
    return 0;
}
