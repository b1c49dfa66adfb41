// What a player sees and touches in a real window, checked by image
// properties on a virtual display (Xvfb with Mesa's software GL). Each check
// needs something drawn: an empty frame is black.

#include <gtest/gtest.h>

#include "game/Launch.h"
#include "minecars/MinecarItemView.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/GameWindow.h"
#include "platform/services/Log.h"
#include "platform/services/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "window/GameWindowFixture.h"

namespace {
using Rgb = glm::vec3;

class WindowTest : public GameWindowFixture {
protected:
    void Open(glm::ivec2 size) {
        ASSERT_NO_FATAL_FAILURE(GameWindowFixture::Open(size));
        LoadFirstScene();
    }

    RgbaImage Capture() { return window->PresentAndCapture(builder.Build()); }

    // A screen point (origin bottom left) in the captured image (origin top left, letterbox included).
    static Rgb PixelAtScreen(const RgbaImage& image, glm::vec2 screen) {
        // Half of what the image has beyond the screen area is the bar on each side. For an
        // 800x800 image and a 450x800 screen the offset is (175, 0), so screen point (225, 300) is
        // read at x = 400, y = 799 - 300 = 499.
        const glm::ivec2 offset =
            (glm::ivec2(image.width, image.height) - glm::ivec2(Screen::width(), Screen::height())) / 2;
        const int x = std::clamp(offset.x + static_cast<int>(screen.x), 0, image.width - 1);
        const int y = std::clamp(offset.y + Screen::height() - 1 - static_cast<int>(screen.y), 0, image.height - 1);
        const uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 4];
        return Rgb(p[0], p[1], p[2]) / 255.0f;
    }
    // Whether `pixel` is `color` under some light between the ambient and full.
    static bool LitAs(const Rgb& pixel, const Rgb& color) {
        // k is the brightness that brings `color` closest to the pixel, and the last test limits
        // what is left over. Paint (0.8, 0.4, 0) seen as (0.4, 0.2, 0) gives k = 0.4 / 0.8 = 0.5
        // with no remainder. The lower bound on the divisor avoids dividing by zero for black.
        const float k = glm::dot(pixel, color) / std::max(glm::dot(color, color), 1e-6f);
        return k >= FrameBuilder::kAmbient - 0.05f && k <= 1.05f && glm::length(pixel - k * color) < 0.06f;
    }
};

TEST_F(WindowTest, TheSkyShowsWhereTheCameraLooksAtNothing) {
    ASSERT_NO_FATAL_FAILURE(Open({450, 800}));
    Play(2);
    Camera* camera = Scene::Current().FindFirst<Camera>();
    ASSERT_NE(camera, nullptr);
    camera->node()->set_eulerAngles({-80, 0, 0});  // up, away from the level
    // The frame is captured without another step, so no script can turn the camera back first.
    const Rgb pixel = PixelAtScreen(Capture(), {225, 300});
    EXPECT_LT(glm::length(pixel - Rgb(camera->backgroundColor())), 0.02f);
}

TEST_F(WindowTest, ACarRunsOnTheTrackAndTheMoneyLabelShowsItsText) {
    ASSERT_NO_FATAL_FAILURE(Open({450, 800}));
    Play(150);
    const auto cars = Scene::Current().FindAll<MinecarItemView>();
    ASSERT_FALSE(cars.empty());
    const Camera* camera = Scene::Current().FindFirst<Camera>();
    const RgbaImage image = Capture();

    // Some pixel round the car's place shows one of its materials.
    const glm::vec2 at = glm::vec2(camera->WorldToScreenPoint(cars[0]->node()->position()));
    // A car is made of several renderers, and which of them covers the projected point depends on
    // its pose, so every material colour found is accepted.
    std::vector<Rgb> paints;
    for (const MeshRenderer* r : cars[0]->node()->GetComponentsInChildren<MeshRenderer>())
        if (r->sharedMaterial()) paints.emplace_back(r->sharedMaterial()->color());
    ASSERT_FALSE(paints.empty());
    bool carSeen = false;
    // Searches a square of 25 by 25 pixels, since the car's origin need not lie on a visible
    // surface. The search ends once a match is found.
    for (int dy = -12; dy <= 12 && !carSeen; ++dy)
        for (int dx = -12; dx <= 12 && !carSeen; ++dx)
            for (const Rgb& paint : paints)
                carSeen = carSeen || LitAs(PixelAtScreen(image, at + glm::vec2(dx, dy)), paint);
    EXPECT_TRUE(carSeen);

    // The money label's rectangle holds pixels of the text's colour and of the panel under it.
    Node* label = nullptr;
    for (const Text* text : Scene::Current().FindAll<Text>())
        if (text->node()->Path().ends_with("MainWindow/bg/Coin/Text")) label = text->node();
    ASSERT_NE(label, nullptr);
    const auto rect = label->GetComponent<RectTransform>()->screenRect();
    ASSERT_TRUE(rect.has_value());
    const Rgb ink(label->GetComponent<Text>()->color());
    // Each pixel is sorted by its distance from the ink colour, then adds 1 or 0. Dark pixels add
    // 0 unless the ink is dark too, so an undrawn black area cannot pass for the panel. Needing
    // both counts rules out an empty label as well as a solid block.
    int inkPixels = 0, otherPixels = 0;
    for (float y = rect->min.y; y < rect->max.y; y += 1)
        for (float x = rect->min.x; x < rect->max.x; x += 1) {
            const Rgb pixel = PixelAtScreen(image, {x, y});
            (glm::length(pixel - ink) < 0.1f ? inkPixels : otherPixels) +=
                glm::length(pixel) > 0.3f || glm::length(ink) < 0.3f;
        }
    EXPECT_GT(inkPixels, 20);
    EXPECT_GT(otherPixels, 20);
}

TEST_F(WindowTest, AClickAtAWindowPointReachesTheControlThereAtEitherSize) {
    for (glm::ivec2 size : {glm::ivec2(450, 800), glm::ivec2(700, 800)}) {
        ASSERT_NO_FATAL_FAILURE(Open(size));
        Play(5);
        Button* button = nullptr;
        for (Button* b : Scene::Current().FindAll<Button>())
            if (b->node()->Path().ends_with("MainWindow/bg/btnDoubleSpeed")) button = b;
        ASSERT_NE(button, nullptr) << size.x;
        int clicks = 0;
        // The listener refers to the local counter, which is why the scene is torn down at the end
        // of the loop body, before the counter goes out of scope.
        button->onClick().AddListener(UiAction<>([&clicks] { ++clicks; }));
        const glm::vec2 centre = button->node()->GetComponent<RectTransform>()->screenRect()->center();
        // The control is drawn where the click lands.
        EXPECT_GT(glm::length(PixelAtScreen(Capture(), centre)), 0.2f) << size.x;
        // Pushed clicks take window coordinates, while the rectangle is in screen coordinates, so
        // the bars and the flipped y axis matter here.
        const glm::vec2 point = window->ScreenToWindow(centre);
        // Press and release each get a frame of their own, so the button sees both states.
        window->PushMouseButton(point, true);
        Play(1);
        window->PushMouseButton(point, false);
        Play(1);
        EXPECT_EQ(clicks, 1) << size.x << "x" << size.y;
        // Open loads the first scene again for the second size, so window, engine state and
        // singletons are all cleared to give it a fresh start.
        window.reset();
        Engine::Reset();
        ISingleton::DestroyAll();
    }
}

TEST_F(WindowTest, AResizeFillsPortraitAspectsAndKeepsBarsBeyondThem) {
    ASSERT_NO_FATAL_FAILURE(Open({450, 800}));
    // A square window is wider than the widest aspect the game fills (3:4): bars beside it.
    window->Resize({800, 800});
    Play(2);
    EXPECT_EQ(glm::ivec2(Screen::width(), Screen::height()), glm::ivec2(600, 800));
    const RgbaImage image = Capture();
    ASSERT_EQ(glm::ivec2(image.width, image.height), glm::ivec2(800, 800));
    const auto at = [&](int x, int y) {
        const uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 4];
        return Rgb(p[0], p[1], p[2]);
    };
    for (int y : {10, 400, 790}) {
        EXPECT_EQ(at(50, y), Rgb(0)) << y;  // the bars: (800 - 600) / 2 = 100 wide
        EXPECT_EQ(at(750, y), Rgb(0)) << y;
        EXPECT_NE(at(400, y), Rgb(0)) << y;
    }
    // A tall phone's window is filled to its edges.
    window->Resize({450, 975});
    Play(2);
    EXPECT_EQ(glm::ivec2(Screen::width(), Screen::height()), glm::ivec2(450, 975));
}

// The largest size allowed (16384 pixels each way) took 4.4 GB of buffers.
// A window asked for larger than the display, at the start or by a resize,
// is held to it in the shape asked for, with a warning.
TEST_F(WindowTest, AWindowLargerThanTheDisplayIsHeldToIt) {
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(Open({16384, 16384}));
    const glm::ivec2 display = window->displaySize();
    ASSERT_GT(display.x, 0);
    const auto within = [&](const char* when) {
        Play(2);
        const glm::ivec2 drawable = window->drawableSize();
        EXPECT_LE(drawable.x, display.x) << when;
        EXPECT_LE(drawable.y, display.y) << when;
        EXPECT_NEAR(drawable.x, drawable.y, 1) << when << ": the shape asked for";
    };
    within("at the start");
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    window->Resize({450, 800});
    Play(2);
    EXPECT_EQ(window->drawableSize(), glm::ivec2(450, 800)) << "a size that fits is kept";
    window->Resize({16384, 16384});
    within("after a resize");
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
}
}  // namespace
