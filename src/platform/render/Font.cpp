/*
 * Turns a character, style and pixel size into a glyph image in the texture atlas plus its
 * placement, and keeps each result so that FreeType does the work once per key. Glyph and Metrics
 * pick a face through Faces, which also sets the size and slant that face needs, so a face must be
 * fetched through it right before each use. One shared instance is made on demand and dropped by
 * Reset.
 */
#include "platform/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <vector>

#include "platform/services/Log.h"

namespace {
std::unique_ptr<Font> s_font;
uint64_t s_generation = 0;

// Indexed by the integer value of FontStyle, so the order must match that enum.
constexpr const char* kFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                  "DejaVuSans-BoldOblique.ttf"};
// The display face: its Bold for every style, since its Regular is too thin to
// read at phone size over the busy level; bold labels are thickened further
// and italic ones slanted, as DejaVu's oblique leans (about 11 degrees).
constexpr const char* kDisplayFile = "Comfortaa-Bold.ttf";
// A 16.16 fixed-point shear: x moves by 0.2 of the height above the baseline, so a point 10 pixels
// up shifts 2 to the right.
constexpr FT_Fixed kSlant = static_cast<FT_Fixed>(0.2 * 0x10000);
// How much a bold label's strokes thicken, as a share of the pixel size.
constexpr float kEmbolden = 1.0f / 20.0f;

bool IsBold(FontStyle style) { return style == FontStyle::Bold || style == FontStyle::BoldAndItalic; }
}  // namespace

// Owns the FreeType handles. The sizes start at 0, meaning not set yet, and spare a resize when
// the same size is asked for again.
struct Font::Faces {
    FT_Library library = nullptr;
    FT_Face faces[4] = {};      // DejaVu Sans by style
    FT_Face display = nullptr;  // the rounded face
    int sizes[4] = {};          // the pixel size each face is set to
    int displaySize = 0;

    FT_Face At(FontStyle style, int pixelSize) {
        const int i = static_cast<int>(style);
        if (sizes[i] != pixelSize) {
            FT_Set_Pixel_Sizes(faces[i], 0, static_cast<FT_UInt>(pixelSize));
            sizes[i] = pixelSize;
        }
        return faces[i];
    }
    // The rounded face for a style, sized and slanted for it; none without one.
    FT_Face DisplayAt(FontStyle style, int pixelSize) {
        if (!display) return nullptr;
        if (displaySize != pixelSize) {
            FT_Set_Pixel_Sizes(display, 0, static_cast<FT_UInt>(pixelSize));
            displaySize = pixelSize;
        }
        const bool italic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
        FT_Matrix slant{0x10000, italic ? kSlant : 0, 0, 0x10000};
        // Set on every call, unlike the size, because all styles share this one face and an italic
        // slant would otherwise carry over to the next upright glyph.
        FT_Set_Transform(display, &slant, nullptr);
        return display;
    }
    // Faces go before the library, because FT_Done_FreeType destroys the faces it still holds and
    // closing them afterwards would touch freed memory.
    ~Faces() {
        for (FT_Face face : faces)
            if (face) FT_Done_Face(face);
        if (display) FT_Done_Face(display);
        if (library) FT_Done_FreeType(library);
    }
};

Font& Font::Instance() {
    if (!s_font) s_font = std::make_unique<Font>(kDefaultFolder, kDisplayFolder);
    return *s_font;
}

// References obtained from Instance or Glyph dangle after this; the next Instance call opens the
// files again.
void Font::Reset() {
    s_font.reset();
    ++s_generation;
}

uint64_t Font::generation() { return s_generation; }

Font::Font(const std::filesystem::path& folder, const std::filesystem::path& displayFolder)
    : m_faces(std::make_unique<Faces>()) {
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
    // Reached only with all four DejaVu faces open, so At never hands out a null face while this
    // is set. The display face is optional and its failure leaves this true.
    m_available = true;
    if (displayFolder.empty()) return;
    const std::string file = (displayFolder / kDisplayFile).string();
    if (FT_New_Face(m_faces->library, file.c_str(), 0, &m_faces->display) != 0) {
        // Null is how DisplayAt, Covers and the destructor recognise that there is no display
        // face.
        m_faces->display = nullptr;
        Log::Warning("Font: cannot open " + file + " (install fonts-comfortaa); labels are drawn in DejaVu Sans");
        return;
    }
    m_rounded = true;
}

// Defined here because destroying the unique_ptr needs the complete Faces type, which the header
// only declares.
Font::~Font() = default;

FontMetrics Font::Metrics(FontStyle style, int pixelSize) {
    const auto key = std::pair(static_cast<int>(style), pixelSize);
    if (auto it = m_metrics.find(key); it != m_metrics.end()) return it->second;
    FontMetrics metrics;
    if (m_available) {
        FT_Face face = m_rounded ? m_faces->DisplayAt(style, pixelSize) : m_faces->At(style, pixelSize);
        const FT_Size_Metrics& m = face->size->metrics;
        // FreeType gives these in 1/64 pixel, so 1216 becomes 19. Without fonts the zeros are
        // cached as well.
        metrics = {static_cast<float>(m.ascender) / 64.0f, static_cast<float>(m.descender) / 64.0f,
                   static_cast<float>(m.height) / 64.0f};
    }
    return m_metrics.emplace(key, metrics).first->second;
}

bool Font::Covers(char32_t codepoint) const {
    if (!m_available) return false;
    if (m_faces->display && FT_Get_Char_Index(m_faces->display, codepoint) != 0) return true;
    // Every DejaVu style must have the character, since the answer is given without knowing which
    // style will draw it.
    for (FT_Face face : m_faces->faces)
        if (FT_Get_Char_Index(face, codepoint) == 0) return false;
    return true;
}

// The reference stays good while further glyphs are added, because map nodes do not move. A glyph
// that fails to load is cached too, blank and with no advance, and is not tried again.
const GlyphInfo& Font::Glyph(FontStyle style, int pixelSize, char32_t codepoint) {
    const auto key = std::tuple(static_cast<int>(style), pixelSize, codepoint);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return it->second;
    GlyphInfo glyph;
    FT_Face face = nullptr;
    if (m_available) {
        // The rounded face where it has the character, else DejaVu's.
        face = m_rounded ? m_faces->DisplayAt(style, pixelSize) : nullptr;
        // Index 0 is FreeType's answer for a character the face lacks.
        if (!face || FT_Get_Char_Index(face, codepoint) == 0) face = m_faces->At(style, pixelSize);
    }
    // DejaVu has bold files of its own, so only the display face is thickened.
    const bool thicken = face && face == m_faces->display && IsBold(style);
    if (face && FT_Load_Char(face, codepoint, FT_LOAD_DEFAULT) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        FT_Pos grown = 0;
        if (thicken && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            // In 1/64 pixel: at size 20 this is 20 / 20 * 64 = 64, one whole pixel. It has to come
            // before rendering, as it reshapes the outline and not the bitmap.
            grown = static_cast<FT_Pos>(static_cast<float>(pixelSize) * kEmbolden * 64.0f);
            FT_Outline_Embolden(&slot->outline, grown);
        }
        if (slot->format != FT_GLYPH_FORMAT_BITMAP) FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
        const FT_Bitmap& bitmap = slot->bitmap;
        // Emboldening the outline leaves the slot's advance as it was, so the growth is added here
        // to keep thickened letters from crowding.
        glyph.advance = static_cast<float>(slot->advance.x + grown) / 64.0f;
        glyph.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
        // A space has an empty bitmap: it keeps its advance but takes no room in the atlas.
        if (bitmap.width > 0 && bitmap.rows > 0) {
            const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
            std::vector<uint8_t> alpha(size_t(w) * h);
            // Copied by row because the bitmap's pitch may exceed its width, while the atlas is
            // handed tightly packed rows.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) alpha[size_t(y) * w + x] = bitmap.buffer[y * bitmap.pitch + x];
            glyph.region = TextureAtlas::Instance().AddCoverage(w, h, alpha.data());
        }
    }
    return m_glyphs.emplace(key, glyph).first->second;
}
