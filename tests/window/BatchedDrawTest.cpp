// How the window's device draws what the frame builder batched: shapes of
// one kind in one draw whatever their materials, each opaque one with its
// outline in that same draw, and a late-game frame in a handful of draws.

#include <gtest/gtest.h>

#include "game/Launch.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/sdl/GameWindow.h"
#include "platform/services/Screen.h"
#include "save/LocalSave.h"
#include "support/EngineFixture.h"
#include "window/GameWindowFixture.h"

namespace {
using Rgb = glm::vec3;

class BatchedDrawTest : public GameWindowFixture {
protected:
    MeshRenderer* MakeShape(PrimitiveMesh mesh, const glm::vec4& color, glm::vec3 at, float size) {
        Node* node = Node::Create("Shape");
        node->set_position(at);
        node->set_localScale(glm::vec3(size));
        auto* renderer = node->AddComponent<MeshRenderer>();
        renderer->set_mesh(mesh);
        auto material = std::make_shared<Material>("paint");
        material->set_color(color);
        renderer->set_sharedMaterial(material);
        return renderer;
    }
    // A screen pixel (origin bottom left) of the captured image, which has no letterbox here.
    static Rgb PixelAt(const RgbaImage& image, int x, int y) {
        const uint8_t* p = &image.pixels[(size_t(image.height - 1 - y) * image.width + x) * 4];
        return Rgb(p[0], p[1], p[2]) / 255.0f;
    }
};

TEST_F(BatchedDrawTest, ShapesOfOneKindGoOutInOneDrawWithTheirOutlines) {
    ASSERT_NO_FATAL_FAILURE(Open({450, 800}));
    Node* eye = Node::Create("Camera");
    eye->set_position({0, 0, -10});
    Camera* camera = eye->AddComponent<Camera>();
    camera->set_backgroundColor({1, 1, 1, 1});
    // Boxes in four colours in a row, a sphere below them: two draws.
    const glm::vec4 colors[] = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.9f, 0.2f, 1}, {0.2f, 0.2f, 0.9f, 1}, {0.9f, 0.9f, 0.2f, 1}};
    for (int i = 0; i < 4; ++i) MakeShape(PrimitiveMesh::Box, colors[i], {-2.1f + 1.4f * float(i), 2, 0}, 1);
    MakeShape(PrimitiveMesh::Sphere, colors[0], {0, -2, 0}, 2);
    Frames(1);
    const RgbaImage image = window->PresentAndCapture(builder.Build());
    EXPECT_EQ(window->device().lastStats().drawCalls, 2);

    // 80 pixels a unit: each box is lit in its own colour at its centre, and
    // an outline darker than any of them runs round it, just past its edge.
    const Rgb outline(0.231f, 0.165f, 0.102f);
    for (int i = 0; i < 4; ++i) {
        const int centreX = 225 + static_cast<int>(80 * (-2.1f + 1.4f * float(i))), centreY = 400 + 160;
        const Rgb face = PixelAt(image, centreX, centreY);
        EXPECT_LT(glm::length(glm::normalize(face) - glm::normalize(Rgb(colors[i]))), 0.05f) << i;
        float nearest = 1;
        for (int x = centreX + 38; x <= centreX + 44; ++x)
            nearest = std::min(nearest, glm::length(PixelAt(image, x, centreY) - outline));
        EXPECT_LT(nearest, 0.1f) << i;
        EXPECT_LT(glm::length(PixelAt(image, centreX + 48, centreY) - Rgb(1)), 0.02f) << i;  // the sky beyond
    }
}

TEST_F(BatchedDrawTest, ALateGameFrameTakesAHandfulOfDraws) {
    ASSERT_NO_FATAL_FAILURE(Open({450, 975}));
    // The longest route with all 22 excavators and 20 cars, as bench/late-game-save.txt has it.
    LocalSave::SetInt("CONTENTLEVEL_Railway_0", 4);
    LocalSave::SetInt("CONTENTLEVEL_AddRoute_0", 21);
    LocalSave::SetList("MinecarInfo_0_mineCarIndex",
                       std::vector<int>{0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5});
    LoadFirstScene();
    for (int i = 0; i < 600; ++i) {
        Engine::Step(Engine::kFixedStep);
        if (i % 30 == 0) window->Present(builder.Build());
    }
    window->Present(builder.Build());
    const DrawStats stats = window->device().lastStats();
    EXPECT_GT(stats.triangles, 20000);  // the whole level is there
    EXPECT_LE(stats.drawCalls, 10);
}
}  // namespace
