/*
 * Loads one font face on first use and answers all questions about it from a single shared
 * FaceState. The file comes from fontconfig or, failing that, from a fixed path. SizedFontFace
 * resizes that one face on demand, whereas LineMetrics scales the unsized design values and so
 * works without a font and leaves the current size alone.
 */
#include "media/font_face.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>

#include "media/font.h"
#include "media/log.h"
#include "media/sjis.h"

namespace {

constexpr const char* kFamily = "IPAGothic";
constexpr const char* kDebianPath = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// Asks fontconfig for the family; answers only a file of that very family, so that
// a substitute face with other metrics never slips in.
std::string FindWithFontconfig() {
    if (!FcInit()) return {};
    std::string found;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        bool same_family = false;
        // A match can carry several family names, for example in different languages, so each one
        // is compared.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
            if (std::string(reinterpret_cast<const char*>(family)) == kFamily) same_family = true;
        // The string belongs to `match`, so it is copied into `found` before the pattern is
        // destroyed.
        if (same_family && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            found = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

// Owns the library and the face opened from it. A null `face` is the sign of "no font" that the
// functions below test.
struct FaceState {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string path;
    int sized_to = 0;

    FaceState() {
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            LogError("FreeType could not be started; text is not drawn");
            return;
        }
        std::string candidates[] = {FindWithFontconfig(), kDebianPath};
        for (const std::string& file : candidates) {
            std::error_code ec;
            // The error_code overload reports an unreadable path as absent instead of throwing.
            if (file.empty() || !std::filesystem::exists(file, ec)) continue;
            if (FT_New_Face(library, file.c_str(), 0, &face) == 0) {
                path = file;
                return;
            }
            face = nullptr;
        }
        LogError(
            "no font: install IPA Gothic (Debian package fonts-ipafont-gothic); text is not "
            "drawn");
    }
    ~FaceState() {
        // The face goes first, because closing the library also destroys the faces that belong to
        // it.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    FaceState(const FaceState&) = delete;
    FaceState& operator=(const FaceState&) = delete;
};

// Built once, at the first call from any of the functions below. A failed load is not tried again,
// which also keeps the log to one message.
FaceState& State() {
    static FaceState state;
    return state;
}

}  // namespace

const std::string& DefaultFontName() {
    return SJ("ＭＳ ゴシック");
}

const std::string& FontFacePath() {
    return State().path;
}

bool FontFaceAvailable() {
    return State().face != nullptr;
}

std::string ResolveFontFile(const std::string&) {
    return FontFacePath();
}

// Every caller gets the same face, so a call with another height resizes it for earlier callers
// too; use the result before asking for a different size.
FT_FaceRec_* SizedFontFace(int pixel_height) {
    FaceState& s = State();
    if (!s.face) return nullptr;
    // Skips FreeType when the size is already set. `sized_to` changes only after success, so a
    // failed height is tried again next time.
    if (s.sized_to != pixel_height) {
        if (FT_Set_Pixel_Sizes(s.face, 0, static_cast<FT_UInt>(pixel_height)) != 0) return nullptr;
        s.sized_to = pixel_height;
    }
    return s.face;
}

TLineMetrics LineMetrics(int pixel_height) {
    TLineMetrics m;
    FaceState& s = State();
    // The layout of a Japanese Gothic face when there is no font at all.
    int units = 2048, ascender = 1802, underline_position = -298, underline_thickness = 104;
    if (s.face && s.face->units_per_EM > 0) {
        units = s.face->units_per_EM;
        ascender = s.face->ascender;
        underline_position = s.face->underline_position;
        underline_thickness = std::max<int>(1, s.face->underline_thickness);
    }
    auto scale = [&](int value) {
        long scaled = static_cast<long>(value) * pixel_height;
        // Integer division truncates towards zero, so half a unit is added with the value's own
        // sign to round to the nearest pixel.
        return static_cast<int>((scaled + (scaled >= 0 ? units / 2 : -units / 2)) / units);
    };
    // Worked with the fallback values at height 16: the baseline is 14, the underline position -2
    // and the thickness 1. The bar's top would be 14 + 2 - 0 = 16, just below the line, and is
    // clamped to 15.
    m.Baseline = std::clamp(scale(ascender), 0, pixel_height);
    m.UnderlineThickness = std::max(1, scale(underline_thickness));
    // FreeType gives the centre of the bar; keep it inside the line so that a text
    // drawn on a line-sized picture shows its underline.
    int top = m.Baseline - scale(underline_position) - m.UnderlineThickness / 2;
    m.UnderlineTop = std::clamp(top, 0, std::max(0, pixel_height - m.UnderlineThickness));
    return m;
}
