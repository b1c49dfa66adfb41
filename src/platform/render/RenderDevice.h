#pragma once
// The one interface through which a frame reaches a graphics API. A device
// draws a RenderFrame into its back buffer, letterboxing the game's screen
// into the surface it owns, uploads the atlas pages that changed, and counts
// what it drew. The window front-end implements it with OpenGL; nothing else
// in the game knows which API draws.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/render/RenderFrame.h"
#include "platform/render/TextureAtlas.h"

struct DrawStats {
    int drawCalls = 0;
    long triangles = 0;
};

// Straight RGBA pixels, rows from the top.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // Uploads the rows of each page marked dirty (a page the device has not
    // seen, whole), then draws.
    virtual void Draw(const RenderFrame& frame, const std::vector<AtlasPage>& pages) = 0;
    // What the last Draw issued.
    virtual DrawStats lastStats() const = 0;
    // The whole back buffer as last drawn, letterbox included.
    virtual RgbaImage ReadBackBuffer() = 0;
};
