#pragma once
// The one font face behind every font name: IPA Gothic, found through fontconfig,
// else at its Debian path. Without any font the text primitives draw nothing, keep
// the layout of a monospaced face and log one "Err:" line.

#include <string>

// The file the face was loaded from; empty when no font could be loaded.
const std::string& FontFacePath();
bool FontFaceAvailable();

// Tests and the settings use this to see what a face name resolves to: the file
// of the one face, whatever the name.
std::string ResolveFontFile(const std::string& sjis_face_name);

// The FreeType face (an FT_Face) sized to `pixel_height`; null without a font.
// Only glyph_cache.cpp renders with it.
struct FT_FaceRec_;
FT_FaceRec_* SizedFontFace(int pixel_height);

// Vertical metrics of a line of text of `pixel_height`: the baseline and the
// underline bar, both from the top of the line.
struct TLineMetrics {
    int Baseline = 0;
    int UnderlineTop = 0;
    int UnderlineThickness = 1;
};
TLineMetrics LineMetrics(int pixel_height);
