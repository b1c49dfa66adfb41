#pragma once
// The game's one typeface, DejaVu Sans, in its four styles, rasterized by
// FreeType into the texture atlas on first use of each glyph at each pixel
// size. Metrics are in pixels at that size, y up.
//
// Without the font files (fonts-dejavu-core) the error is logged once and
// labels draw nothing.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include "platform/render/TextureAtlas.h"
#include "platform/ui/Text.h"

struct GlyphInfo {
    std::optional<AtlasRegion> region;  // none for a blank (a space)
    glm::vec2 bearing{0};               // from the pen to the bitmap's top-left corner
    float advance = 0;
};

struct FontMetrics {
    float ascender = 0;   // above the baseline
    float descender = 0;  // below it, negative
    float lineHeight = 0;
};

class Font {
public:
    static constexpr const char* kDefaultFolder = "/usr/share/fonts/truetype/dejavu";

    static Font& Instance();
    static void Reset();

    explicit Font(const std::filesystem::path& folder);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool available() const { return m_available; }
    const GlyphInfo& Glyph(FontStyle style, int pixelSize, char32_t codepoint);
    FontMetrics Metrics(FontStyle style, int pixelSize);

private:
    struct Faces;
    std::unique_ptr<Faces> m_faces;
    bool m_available = false;
    std::map<std::tuple<int, int, char32_t>, GlyphInfo> m_glyphs;
    std::map<std::pair<int, int>, FontMetrics> m_metrics;
};
