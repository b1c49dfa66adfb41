#pragma once
// The game's typefaces, rasterized by FreeType into the texture atlas on first
// use of each glyph at each pixel size. Metrics are in pixels at that size, y up.
//
// Labels draw in Comfortaa Bold (fonts-comfortaa), a rounded face that suits
// a casual game: as it is for the normal style, thickened for bold, slanted
// for italic (it has no italic of its own). Any character it lacks comes from
// DejaVu Sans (fonts-dejavu-core) in the same style, which covers all the game
// shows, and so do whole labels where Comfortaa is missing.
//
// Without the DejaVu files the error is logged once and labels draw nothing.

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
    static constexpr const char* kDisplayFolder = "/usr/share/fonts/truetype/comfortaa";

    static Font& Instance();
    static void Reset();
    // Moves at each Reset: what was measured with an earlier font is stale.
    static uint64_t generation();

    // DejaVu Sans from `folder`, the rounded display face from `displayFolder`
    // (none when it is empty or holds no such face).
    explicit Font(const std::filesystem::path& folder, const std::filesystem::path& displayFolder = {});
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool available() const { return m_available; }
    // Whether labels draw in the rounded face (else DejaVu Sans alone).
    bool rounded() const { return m_rounded; }
    const GlyphInfo& Glyph(FontStyle style, int pixelSize, char32_t codepoint);
    // Whether a face has the character; one that none has draws as a blank box.
    bool Covers(char32_t codepoint) const;
    FontMetrics Metrics(FontStyle style, int pixelSize);

private:
    struct Faces;
    std::unique_ptr<Faces> m_faces;
    bool m_available = false;
    bool m_rounded = false;
    std::map<std::tuple<int, int, char32_t>, GlyphInfo> m_glyphs;
    std::map<std::pair<int, int>, FontMetrics> m_metrics;
};
