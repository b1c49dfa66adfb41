#pragma once
// Every picture the renderer draws from, packed into a few large RGBA pages:
// the sprites (decoded from their PNG files on first use) and the glyphs of
// the fonts. Packing them together lets a whole canvas, or every sprite and
// particle of the level, go out in one draw call per page whatever the number
// of nodes. A front-end uploads the rows of a page that changed.
//
// A sprite that cannot be had is logged once and draws as the plain white
// region, so its element still shows its colour.

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct AtlasRegion {
    int page = 0;
    glm::vec2 uvMin{0};  // texture coordinates, v = 0 at the top of the page
    glm::vec2 uvMax{0};
    glm::ivec2 size{0};  // pixels of the picture
};

struct AtlasPage {
    std::vector<uint8_t> rgba;  // kPageSize x kPageSize, rows from the top
    // The rows changed since MarkUploaded: [dirtyTop, dirtyBottom), empty when top >= bottom.
    int dirtyTop = 0;
    int dirtyBottom = 0;
};

class TextureAtlas {
public:
    static constexpr int kPageSize = 2048;
    // Transparent pixels around each glyph, repeated edge pixels around each
    // sprite: enough that filtering never reads a neighbour.
    static constexpr int kPadding = 1;

    static TextureAtlas& Instance();
    // Drops every page (tests, a lost graphics context).
    static void Reset();
    // Moves at each Reset: a region kept from an earlier generation is gone.
    static uint64_t generation();

    // A sprite by resource path, packed on first use.
    const AtlasRegion& Sprite(std::string_view path);
    // A plain white region for solid fills; its centre samples pure white.
    const AtlasRegion& White();
    // A soft white disc, for particles.
    const AtlasRegion& Dot();
    // Packs `alpha` (one byte per pixel, rows from the top) as white with that
    // coverage; for glyphs. None when it does not fit a page at all.
    std::optional<AtlasRegion> AddCoverage(int width, int height, const uint8_t* alpha);
    // Packs straight RGBA pixels, rows from the top, extruding the edges.
    std::optional<AtlasRegion> AddRgba(int width, int height, const uint8_t* rgba);

    const std::vector<AtlasPage>& pages() const { return m_pages; }
    // A device has copied every change; later changes start a new dirty band.
    void MarkUploaded();

private:
    struct Shelf {
        int y, height, x;
    };
    struct Packer {
        std::vector<Shelf> shelves;
        int top = 0;
    };
    // Room for a picture of w x h pixels plus padding: page and top-left corner.
    std::optional<std::pair<int, glm::ivec2>> Allocate(int w, int h);
    AtlasRegion RegionAt(int page, glm::ivec2 corner, int w, int h) const;
    void Touch(int page, int top, int bottom);

    std::vector<AtlasPage> m_pages;
    std::vector<Packer> m_packers;
    std::map<std::string, AtlasRegion, std::less<>> m_sprites;
    std::optional<AtlasRegion> m_white;
    std::optional<AtlasRegion> m_dot;
};
