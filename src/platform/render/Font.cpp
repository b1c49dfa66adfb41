/*
 * Opens four font faces with FreeType and serves line metrics and rendered glyphs from caches. A
 * miss sets the face to the wanted pixel size, reads or renders from it, and stores the result;
 * glyph pixels go to the shared texture atlas. If the library or one of the faces fails to open,
 * the font stays unavailable and lookups return default values.
 */
#include "platform/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

#include "platform/Log.h"

namespace {
std::unique_ptr<Font> s_font;

// The order must match the values of FontStyle, which index the faces opened from this list.
constexpr const char* kFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                  "DejaVuSans-BoldOblique.ttf"};
}  // namespace

struct Font::Faces {
    FT_Library library = nullptr;
    FT_Face faces[4] = {};
    int sizes[4] = {};  // the pixel size each face is set to

    FT_Face At(FontStyle style, int pixelSize) {
        const int i = static_cast<int>(style);
        // A face holds one size at a time, so it is set again only when the size changes.
        if (sizes[i] != pixelSize) {
            FT_Set_Pixel_Sizes(faces[i], 0, static_cast<FT_UInt>(pixelSize));
            sizes[i] = pixelSize;
        }
        return faces[i];
    }
    // Faces go before the library, which would otherwise free them first and leave these pointers
    // dangling.
    ~Faces() {
        for (FT_Face face : faces)
            if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

Font& Font::Instance() {
    if (!s_font) s_font = std::make_unique<Font>(kDefaultFolder);
    return *s_font;
}

// References obtained from Instance dangle after this; its next call opens the fonts again.
void Font::Reset() { s_font.reset(); }

Font::Font(const std::filesystem::path& folder) : m_faces(std::make_unique<Faces>()) {
    if (FT_Init_FreeType(&m_faces->library) != 0) {
        Log::Error("Font: FreeType does not start; labels are not drawn");
        return;
    }
    for (int i = 0; i < 4; ++i) {
        const std::string file = (folder / kFiles[i]).string();
        if (FT_New_Face(m_faces->library, file.c_str(), 0, &m_faces->faces[i]) != 0) {
            Log::Error("Font: cannot open " + file + " (install fonts-dejavu-core); labels are not drawn");
            return;
        }
    }
    m_available = true;
}

Font::~Font() = default;

FontMetrics Font::Metrics(FontStyle style, int pixelSize) {
    const auto key = std::pair(static_cast<int>(style), pixelSize);
    if (auto it = m_metrics.find(key); it != m_metrics.end()) return it->second;
    FontMetrics metrics;
    if (m_available) {
        // FreeType gives these in 64ths of a pixel: 1184 means 18.5 pixels.
        const FT_Size_Metrics& m = m_faces->At(style, pixelSize)->size->metrics;
        metrics = {static_cast<float>(m.ascender) / 64.0f, static_cast<float>(m.descender) / 64.0f,
                   static_cast<float>(m.height) / 64.0f};
    }
    return m_metrics.emplace(key, metrics).first->second;
}

const GlyphInfo& Font::Glyph(FontStyle style, int pixelSize, char32_t codepoint) {
    const auto key = std::tuple(static_cast<int>(style), pixelSize, codepoint);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return it->second;
    GlyphInfo glyph;
    FT_Face face = m_available ? m_faces->At(style, pixelSize) : nullptr;
    // A glyph that fails to load is stored blank as well, so it is not tried again.
    if (face && FT_Load_Char(face, codepoint, FT_LOAD_RENDER) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
        glyph.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
        // A space has no pixels but still keeps the advance set above.
        if (bitmap.width > 0 && bitmap.rows > 0) {
            const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
            std::vector<uint8_t> alpha(size_t(w) * h);
            // FreeType's rows are pitch bytes apart, which can be more than the width, so they are
            // copied into tightly packed rows.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) alpha[size_t(y) * w + x] = bitmap.buffer[y * bitmap.pitch + x];
            glyph.region = TextureAtlas::Instance().AddCoverage(w, h, alpha.data());
        }
    }
    return m_glyphs.emplace(key, glyph).first->second;
}
