/*
 * Turns a picture name into pixels, from a loose file or an archive, with a mask worked into the
 * fourth byte. Load and LoadPlain describe the request in a key and the present state of the bytes
 * in a source string, ask the cache with both, and decode only on a miss. The finished picture,
 * mask included, is then put into the cache. UnmaskedBytes repeats Load's search without decoding,
 * so a change to Load's rules has to be made there too.
 */
#include "media/stg_bitmap.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "media/colour_ops.h"
#include "media/game_storages.h"
#include "media/log.h"
#include "media/loose_files.h"
#include "media/memory_stream.h"
#include "media/picture_cache.h"
#include "media/picture_decoder.h"
#include "media/sjis_case.h"

namespace {

// Indexed by the result of PictureKind, so the order must match its numbers 0, 1 and 2.
constexpr const char* kMaskExtensions[3] = {".BMP", ".PNG", ".JPG"};

// Position of the extension's dot in the file-name part, or npos.
size_t ExtensionDot(std::string_view file_name) {
    return file_name.rfind('.');
}

void DecodeLooseFile(const std::string& path, std::string_view name, TABitmap& out) {
    const std::vector<uint8_t> bytes = ReadWholeFile(path, TFileKind::Picture);
    DecodePicture(bytes.data(), bytes.size(), name, out);
}

void DecodeMember(TStorage& storage, std::string_view name, TABitmap& out) {
    // Data() and Size() take no name, so they are read straight after the Extract they belong to.
    storage.Extract(name);
    DecodePicture(storage.Data(), storage.Size(), name, out);
}

// An all-black mask: every pixel opaque.
void MakeOpaque(TABitmap& picture) {
    MakePixelsOpaque(picture.Data(), static_cast<size_t>(picture.Width()) * picture.Height());
}

// Where a loose file's bytes stand now: its path, size and modification time.
std::string LooseSource(const std::string& path) {
    // With an error_code these calls do not throw; a file that has vanished still gives a source
    // string, built from the library's failure values.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    const auto time = std::filesystem::last_write_time(path, ec);
    return path + '|' + std::to_string(size) + '|' +
           std::to_string(time.time_since_epoch().count());
}

// Where an archive member's bytes stand: its archive, entry, place and size.
std::string MemberSource(const TStorage& archive, std::string_view name) {
    const int index = archive.Find(name);
    // The absence of a mask is thus part of the source too, and differs from any mask's entry.
    if (index < 0) return "-";
    const TArchiveEntry& entry = archive.Directory()[static_cast<size_t>(index)];
    return archive.FileName() + '|' + std::to_string(index) + '|' + std::to_string(entry.offset) +
           '|' + std::to_string(entry.size);
}

// The cache key of a load: how it loads, from which archives and folder, what.
std::string CacheKey(const char* how, const TStgBitmap& bitmap, std::string_view name) {
    // Two 64-bit pointers in the usual hexadecimal form take up to 18 characters each, 39 with the
    // bars and the final null.
    char archives[48];
    std::snprintf(archives, sizeof archives, "%p|%p|", static_cast<const void*>(bitmap.Storage),
                  static_cast<const void*>(bitmap.Storage2));
    // The leading word keeps a masked and a plain load of the same name apart in the cache.
    return std::string(how) + '|' + archives + bitmap.Folder + '|' + std::string(name);
}

}  // namespace

int PictureKind(std::string_view name) {
    const std::string_view file = ResourceFileName(name);
    const size_t dot = ExtensionDot(file);
    if (dot == std::string_view::npos) return 0;
    const std::string ext = SjisUpperCase(file.substr(dot));
    if (ext == ".PNG") return 1;
    if (ext == ".JPG") return 2;
    return 0;
}

std::string MaskNameFor(std::string_view name) {
    const std::string_view file = ResourceFileName(name);
    // Without a dot the position is npos, and min keeps the whole name: "face.png" gives
    // "face_m.PNG", "face" gives "face_m.BMP".
    std::string mask(file.substr(0, std::min(ExtensionDot(file), file.size())));
    mask += "_m";
    mask += kMaskExtensions[PictureKind(name)];
    return mask;
}

void CombineWithMask(TABitmap& picture, const TABitmap& mask) {
    for (int y = 0; y < picture.Height(); ++y) {
        uint32_t* row = picture.Scanline(y);
        const uint32_t* mask_row = y < mask.Height() ? mask.Scanline(y) : nullptr;
        // Below the mask's last row nothing is covered, so mask_row is never read when it is null.
        const int covered = mask_row ? std::min(picture.Width(), mask.Width()) : 0;
        for (int x = 0; x < picture.Width(); ++x) {
            const uint32_t t = x < covered ? PixelBlue(mask_row[x]) : 0;
            // The colours stay and any earlier fourth byte is replaced: a white mask pixel gives t
            // = 255, fully transparent.
            row[x] = (row[x] & 0x00FFFFFF) | t << 24;
        }
    }
}

// The three settings are public and can be changed before a load; either archive may be null, as
// the lookups test for it.
TStgBitmap::TStgBitmap() : Storage(&GraphStorage), Storage2(&Graph2Storage), Folder("graph\\") {}

void TStgBitmap::ShowPlaceholder(std::string_view name, int width, int height) {
    std::string line = "picture not found: ";
    line += name;
    LogError(line);
    // The size comes from the caller's cell layout, which may come from data files.
    SetSize(std::clamp(width, 1, kPlaceholderMaxSide), std::clamp(height, 1, kPlaceholderMaxSide));
    Fill(kPlaceholderColour);
    HasAlpha = false;
}

bool TStgBitmap::TakeCached(const std::string& key, const std::string& source) {
    const TABitmap* cached = PictureCache().Find(key, source);
    if (cached == nullptr) return false;
    // Only the base part is assigned, so this object's own archives and folder stay as they are.
    TABitmap::operator=(*cached);
    return true;
}

bool TStgBitmap::Load(std::string_view name, int placeholder_width, int placeholder_height) {
    // The object may be loaded again, so the flag of the previous picture must not survive.
    HasAlpha = false;
    const std::string mask_name = MaskNameFor(name);
    const bool pic_rule = SjisContainsNoCase(name, "PIC");
    const std::string key = CacheKey("load", *this, name);
    if (const auto loose = FindLooseFile(Folder, name, TSubfolders::Allow)) {
        // The mask name has lost its subfolder: for "sub\a.png" the file "a_m.PNG" is looked for.
        const auto loose_mask = FindLooseFile(Folder, mask_name);
        const std::string source =
            "loose|" + LooseSource(*loose) + '|' + (loose_mask ? LooseSource(*loose_mask) : "-");
        // The source covers picture and mask, so changing, adding or removing a loose mask leads
        // to a fresh decoding.
        if (TakeCached(key, source)) return true;
        DecodeLooseFile(*loose, name, *this);
        if (loose_mask) {
            TABitmap mask;
            DecodeLooseFile(*loose_mask, mask_name, mask);
            // CombineWithMask reads only the blue byte; without this step a pure red mask pixel
            // would count as black, that is opaque.
            Greyscale(mask);
            CombineWithMask(*this, mask);
            HasAlpha = true;
        } else if (pic_rule) {
            MakeOpaque(*this);
            HasAlpha = true;
        }
        PictureCache().Put(key, source, *this);
        return true;
    }
    TStorage* archive = ArchiveHolding(name);
    if (!archive) {
        // A placeholder is not put into the cache, so the next load searches again and logs again
        // if the picture is still absent.
        ShowPlaceholder(name, placeholder_width, placeholder_height);
        return false;
    }
    const std::string source =
        "member|" + MemberSource(*archive, name) + '|' + MemberSource(*archive, mask_name);
    if (TakeCached(key, source)) return true;
    DecodeMember(*archive, name, *this);
    if (archive->Contains(mask_name)) {
        TABitmap mask;
        // The picture is already decoded by now, so this extraction may replace the bytes the
        // archive holds.
        DecodeMember(*archive, mask_name, mask);
        CombineWithMask(*this, mask);
        HasAlpha = true;
    } else if (pic_rule) {
        MakeOpaque(*this);
        HasAlpha = true;
    }
    PictureCache().Put(key, source, *this);
    return true;
}

TStorage* TStgBitmap::ArchiveHolding(std::string_view name) const {
    if (Storage2 && Storage2->Contains(name)) return Storage2;
    if (Storage && Storage->Contains(name)) return Storage;
    return nullptr;
}

bool TStgBitmap::UnmaskedBytes(std::string_view name, std::vector<uint8_t>& bytes) const {
    const std::string mask_name = MaskNameFor(name);
    if (SjisContainsNoCase(name, "PIC")) return false;
    if (const auto loose = FindLooseFile(Folder, name, TSubfolders::Allow)) {
        // A loose picture settles the search as in Load: if it has a mask, the archives are not
        // asked.
        if (FindLooseFile(Folder, mask_name)) return false;
        bytes = ReadWholeFile(*loose, TFileKind::Picture);
        return true;
    }
    TStorage* archive = ArchiveHolding(name);
    if (!archive || archive->Contains(mask_name) || !archive->Extract(name)) return false;
    // Copied out, so the caller's bytes do not depend on what the archive extracts next.
    bytes.assign(archive->Data(), archive->Data() + archive->Size());
    return true;
}

bool TStgBitmap::LoadPlain(std::string_view name, int placeholder_width, int placeholder_height) {
    HasAlpha = false;
    const std::string key = CacheKey("plain", *this, name);
    if (const auto loose = FindLooseFile(Folder, name, TSubfolders::Allow)) {
        const std::string source = "loose|" + LooseSource(*loose);
        if (TakeCached(key, source)) return true;
        DecodeLooseFile(*loose, name, *this);
        PictureCache().Put(key, source, *this);
        return true;
    }
    // Only Storage is asked, so a picture held by Storage2 alone ends as a placeholder here
    // although Load would find it.
    if (!Storage || !Storage->Contains(name)) {
        ShowPlaceholder(name, placeholder_width, placeholder_height);
        return false;
    }
    const std::string source = "member|" + MemberSource(*Storage, name);
    if (TakeCached(key, source)) return true;
    DecodeMember(*Storage, name, *this);
    PictureCache().Put(key, source, *this);
    return true;
}

void DrawPictureFile(TABitmap& target, int x, int y, std::string_view name) {
    TStgBitmap picture;
    // The result is not needed: if the picture is not found, the 32 × 32 placeholder is drawn in
    // its place.
    picture.Load(name);
    DrawPicture(target, x, y, picture);
}
