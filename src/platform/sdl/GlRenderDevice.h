#pragma once
// The OpenGL renderer. It writes to the common subset of OpenGL 3.3 core
// and OpenGL ES 3.0 (one shader body behind either version line), so that a
// browser build on WebGL 2 can take it over: instanced meshes lit by one
// directional light and an ambient term, and indexed triangles from the
// atlas pages for sprites, particles and the UI. Needs a current context.

#include <memory>

#include "platform/render/RenderDevice.h"

class GlRenderDevice final : public RenderDevice {
public:
    // `es` picks the OpenGL ES shader version line.
    explicit GlRenderDevice(bool es);
    ~GlRenderDevice() override;

    // The drawable's size in pixels; the game's screen is centred in it.
    void SetSurfaceSize(int width, int height);

    void Draw(const RenderFrame& frame, const std::vector<AtlasPage>& pages) override;
    DrawStats lastStats() const override { return m_stats; }
    RgbaImage ReadBackBuffer() override;

private:
    struct State;
    std::unique_ptr<State> m_state;
    DrawStats m_stats;
};
