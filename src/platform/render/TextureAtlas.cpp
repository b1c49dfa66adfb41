/*
 * Packs pictures and glyph coverage into square pages held in memory and hands back where each one
 * landed. A picture gets a free place from Allocate, is copied into the page's bytes, widens the
 * page's dirty band through Touch and comes back as a region from RegionAt. White, Dot and Sprite
 * build their regions on first request and keep them, so later calls just look them up. A
 * front-end reads pages(), copies the dirty rows and then calls MarkUploaded. Reset destroys the
 * instance and its regions, so references taken before it must not be used afterwards.
 */
#include "platform/render/TextureAtlas.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/resources/Resources.h"
#include "platform/services/Log.h"

namespace {
std::unique_ptr<TextureAtlas> s_instance;
uint64_t s_generation = 0;
}  // namespace

TextureAtlas& TextureAtlas::Instance() {
    if (!s_instance) s_instance = std::make_unique<TextureAtlas>();
    return *s_instance;
}

void TextureAtlas::Reset() {
    // The counter lives outside the instance and so survives this; whoever keeps a copy of a
    // region can compare generation() to learn that it is stale.
    s_instance.reset();
    ++s_generation;
}

uint64_t TextureAtlas::generation() { return s_generation; }

std::optional<std::pair<int, glm::ivec2>> TextureAtlas::Allocate(int w, int h) {
    const int pw = w + 2 * kPadding, ph = h + 2 * kPadding;
    if (pw > kPageSize || ph > kPageSize) return std::nullopt;
    // Pages are tried from the oldest, and a new one is added when none has room. The loop ends
    // there at the latest: an empty page has top 0, and the check above proved that the padded box
    // fits.
    for (size_t page = 0;; ++page) {
        if (page == m_pages.size()) {
            m_pages.push_back({std::vector<uint8_t>(size_t{kPageSize} * kPageSize * 4, 0), 0, kPageSize});
            m_packers.emplace_back();
        }
        // Taken after the growth above, which may move the packers. Both vectors grow together, so
        // one index serves a page and its packer.
        Packer& packer = m_packers[page];
        // The lowest shelf that takes the picture without wasting most of its height.
        for (Shelf& shelf : packer.shelves) {
            // A 30 x 14 picture is 32 x 16 once padded: a shelf 32 high takes it (16 * 2 >= 32),
            // one 34 high does not.
            if (ph <= shelf.height && ph * 2 >= shelf.height && shelf.x + pw <= kPageSize) {
                const glm::ivec2 corner{shelf.x + kPadding, shelf.y + kPadding};
                shelf.x += pw;
                return std::pair{static_cast<int>(page), corner};
            }
        }
        if (packer.top + ph <= kPageSize) {
            packer.shelves.push_back({packer.top, ph, pw});
            const glm::ivec2 corner{kPadding, packer.top + kPadding};
            packer.top += ph;
            return std::pair{static_cast<int>(page), corner};
        }
    }
}

// The coordinates leave the padding out: a 32 x 32 picture with its corner at (1, 1) gets 1/2048
// to 33/2048 on both axes.
AtlasRegion TextureAtlas::RegionAt(int page, glm::ivec2 corner, int w, int h) const {
    const float size = static_cast<float>(kPageSize);
    return {page, glm::vec2(corner) / size, glm::vec2(corner + glm::ivec2(w, h)) / size, {w, h}};
}

std::optional<AtlasRegion> TextureAtlas::AddRgba(int width, int height, const uint8_t* rgba) {
    const auto spot = Allocate(width, height);
    if (!spot) return std::nullopt;
    auto& [page, corner] = *spot;
    std::vector<uint8_t>& pixels = m_pages[page].rgba;
    // Every pixel of the padded box takes the nearest picture pixel.
    for (int y = -kPadding; y < height + kPadding; ++y) {
        // Clamping repeats the border: y = -1 reads row 0 and y = height reads row height - 1, so
        // linear filtering at the edge blends the picture with itself.
        const int sy = std::clamp(y, 0, height - 1);
        for (int x = -kPadding; x < width + kPadding; ++x) {
            const int sx = std::clamp(x, 0, width - 1);
            const size_t to = (size_t(corner.y + y) * kPageSize + size_t(corner.x + x)) * 4;
            std::memcpy(&pixels[to], rgba + (size_t(sy) * width + sx) * 4, 4);
        }
    }
    Touch(page, corner.y - kPadding, corner.y + height + kPadding);
    return RegionAt(page, corner, width, height);
}

std::optional<AtlasRegion> TextureAtlas::AddCoverage(int width, int height, const uint8_t* alpha) {
    const auto spot = Allocate(width, height);
    if (!spot) return std::nullopt;
    auto& [page, corner] = *spot;
    std::vector<uint8_t>& pixels = m_pages[page].rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* to = &pixels[(size_t(corner.y + y) * kPageSize + size_t(corner.x + x)) * 4];
            // White even where the coverage is 0, so filtering between two pixels of the picture
            // changes only the alpha.
            to[0] = to[1] = to[2] = 255;
            to[3] = alpha[size_t(y) * width + x];
        }
    }
    // The padding rows are not part of the band, because they keep the zeros the page was created
    // with.
    Touch(page, corner.y, corner.y + height);
    return RegionAt(page, corner, width, height);
}

void TextureAtlas::Touch(int page, int top, int bottom) {
    AtlasPage& p = m_pages[page];
    // A single band covers all changes: rows [10, 20) and then [50, 60) give [10, 60), the rows
    // between included. An empty band is replaced rather than merged, since its 0 would stretch
    // the new one up to the top of the page.
    if (p.dirtyTop >= p.dirtyBottom) {
        p.dirtyTop = top;
        p.dirtyBottom = bottom;
    } else {
        p.dirtyTop = std::min(p.dirtyTop, top);
        p.dirtyBottom = std::max(p.dirtyBottom, bottom);
    }
}

void TextureAtlas::MarkUploaded() {
    for (AtlasPage& page : m_pages) page.dirtyTop = page.dirtyBottom = 0;
}

const AtlasRegion& TextureAtlas::White() {
    if (!m_white) {
        const std::vector<uint8_t> white(4 * 4 * 4, 255);
        // Four pixels plus padding fit any page, so the region is there to be dereferenced below.
        m_white = AddRgba(4, 4, white.data());
        // Sample only the middle so that filtering stays inside the white.
        const glm::vec2 centre = (m_white->uvMin + m_white->uvMax) * 0.5f;
        m_white->uvMin = m_white->uvMax = centre;
    }
    return *m_white;
}

const AtlasRegion& TextureAtlas::Dot() {
    if (!m_dot) {
        constexpr int kSize = 32;
        std::vector<uint8_t> alpha(kSize * kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
                const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
                // Full up to three quarters of the radius, then falling to 0 at the rim. At x = 2,
                // y = 16 the distance is about 0.844, which makes edge about 0.62 and the stored
                // alpha 158.
                const float edge = std::clamp((1 - std::sqrt(dx * dx + dy * dy)) * 4, 0.0f, 1.0f);
                alpha[size_t(y) * kSize + x] = static_cast<uint8_t>(edge * 255);
            }
        }
        m_dot = AddCoverage(kSize, kSize, alpha.data());
    }
    return *m_dot;
}

const AtlasRegion& TextureAtlas::Sprite(std::string_view path) {
    if (auto it = m_sprites.find(path); it != m_sprites.end()) return it->second;
    std::optional<AtlasRegion> region;
    if (const auto asset = Resources::LoadSprite(path)) {
        int w = 0, h = 0, channels = 0;
        const auto* bytes = reinterpret_cast<const stbi_uc*>(asset->png.data());
        stbi_uc* rgba = stbi_load_from_memory(bytes, static_cast<int>(asset->png.size()), &w, &h, &channels, 4);
        if (!rgba) {
            Log::Warning("Sprite \"" + std::string(path) + "\": " + stbi_failure_reason() + "; drawn in plain colour");
        } else {
            // The pixels are copied into the page, so the decoder's buffer can be freed right
            // after.
            region = AddRgba(w, h, rgba);
            stbi_image_free(rgba);
            if (!region)
                Log::Warning("Sprite \"" + std::string(path) +
                             "\" is larger than a texture page; drawn in plain colour");
        }
    } else {
        Log::Warning("No sprite \"" + std::string(path) + "\"; drawn in plain colour");
    }
    // A failure is stored too, as a copy of the white region, so later calls neither read the file
    // nor log again. References into the map stay valid while other sprites are added.
    return m_sprites.emplace(std::string(path), region ? *region : White()).first->second;
}
