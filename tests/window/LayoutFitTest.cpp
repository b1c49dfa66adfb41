// Every route fits the screen between the main window's controls, at every
// portrait aspect from a tablet's 3:4 to the tallest phones' 9:21: no track,
// car or excavator under the top bar, the side buttons or the bottom panel,
// and the world reaches every edge. Read from the scene's own rectangles; a
// screenshot of each case goes to $RAILMINE_LAYOUT_SHOTS when it is set.

#include <gtest/gtest.h>

#include <cstdlib>

#include "game/Launch.h"
#include "minecars/MinecarItemView.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/PngFile.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/GameWindow.h"
#include "platform/services/Screen.h"
#include "platform/spline/SplinePath.h"
#include "platform/ui/RectTransform.h"
#include "save/LocalSave.h"
#include "support/EngineFixture.h"
#include "track/BackgroundMgr.h"
#include "track/CameraMgr.h"
#include "track/LineCtrl.h"
#include "track/LineItemCtrl.h"
#include "ui/base/WindowMgr.h"

namespace {
// The controls over the level, each with the labels that hang below it.
const char* const kControls[] = {"Coin",           "Buttn_map",      "Btn_dragons", "Btn_sound",
                                 "LeftBtn/carvip", "btnDoubleSpeed", "content"};
// The add-route level that shows every excavator of each route.
constexpr int kAllExcavators[] = {6, 10, 12, 16, 21};

class LayoutFitTest : public EngineFixture {
protected:
    void TearDown() override {
        window.reset();
        Screen::SetSize(750, 1334);
        EngineFixture::TearDown();
    }

    void Boot(glm::ivec2 size, int route) {
        LocalSave::SetInt("CONTENTLEVEL_Railway_0", route);
        LocalSave::SetInt("CONTENTLEVEL_AddRoute_0", kAllExcavators[route]);
        LocalSave::SetInt("TutorialID", 4);
        std::vector<int> cars;
        for (int i = 0; i < 20; ++i) cars.push_back(i % 7);
        LocalSave::SetList("MinecarInfo_0_mineCarIndex", cars);
        std::string error;
        window = GameWindow::Open({size, false, false}, error);
        ASSERT_NE(window, nullptr) << error;
        window->onScreenChanged = &Launch::RefitToScreen;
        LoadFirstScene();
        // Long enough for the cars to be out on the track and the camera to settle.
        for (int i = 0; i < 600; ++i) {
            window->PumpEvents();
            Engine::Step(Engine::kFixedStep);
        }
        window->Present(builder.Build());
    }

    std::vector<std::pair<std::string, Rect>> ControlRects() const {
        std::vector<std::pair<std::string, Rect>> rects;
        BaseWindow* main = WindowMgr::Instance().FindWindow("MainWindow");
        Node* bg = main ? main->node()->Find("bg") : nullptr;
        if (!bg) return rects;
        for (const char* path : kControls) {
            Node* control = bg->Find(path);
            if (!control || !control->activeInHierarchy()) continue;
            std::vector<Node*> parts{control};
            for (int i = 0; i < control->childCount(); ++i) parts.push_back(control->GetChild(i));
            for (Node* part : parts)
                if (auto* rect = part->activeInHierarchy() ? part->GetComponent<RectTransform>() : nullptr)
                    if (auto screen = rect->screenRect()) rects.emplace_back(part->Path(), *screen);
        }
        return rects;
    }

    // Every place of the level that must stay clear: track, excavators shown and cars running.
    std::vector<std::pair<std::string, glm::vec3>> LevelPoints() const {
        std::vector<std::pair<std::string, glm::vec3>> points;
        LineItemCtrl* route = BackgroundMgr::Instance().lineCtrl->curLineItemCtrl;
        for (int i = 0; i < 100; ++i)
            points.emplace_back("track " + std::to_string(i), route->spline->EvaluatePosition(i / 100.0f));
        for (const auto& excavator : route->excavators)
            if (excavator->ObjGo->activeInHierarchy()) points.emplace_back(excavator->ObjGo->Path(), excavator->ObjGo->position());
        for (const MinecarItemView* car : Scene::Current().FindAll<MinecarItemView>())
            points.emplace_back(car->node()->Path(), car->node()->position());
        return points;
    }

    std::unique_ptr<GameWindow> window;
    FrameBuilder builder;
};

TEST_F(LayoutFitTest, EveryRouteClearsTheControlsAtEveryPortraitAspect) {
    const struct {
        const char* aspect;
        glm::ivec2 size;
    } screens[] = {{"3:4", {600, 800}}, {"9:16", {450, 800}}, {"9:21", {432, 1008}}};
    const char* shots = std::getenv("RAILMINE_LAYOUT_SHOTS");
    for (const auto& screen : screens) {
        for (int route = 0; route < 5; ++route) {
            const std::string name = std::string(screen.aspect) + " route " + std::to_string(route);
            ASSERT_NO_FATAL_FAILURE(Boot(screen.size, route));
            // The world fills the window: no bars at these aspects.
            EXPECT_EQ(glm::ivec2(Screen::width(), Screen::height()), window->drawableSize()) << name;
            const Camera* camera = CameraMgr::Instance().camera.get();
            ASSERT_NE(camera, nullptr);
            const auto controls = ControlRects();
            ASSERT_GE(controls.size(), 6u) << name;
            // A car or an excavator stands about a unit round its point.
            const float unit = static_cast<float>(Screen::height()) / (2 * camera->orthographicSize());
            for (const auto& [what, world] : LevelPoints()) {
                const glm::vec2 at(camera->WorldToScreenPoint(world));
                EXPECT_TRUE(at.x >= unit && at.y >= unit && at.x <= Screen::width() - unit &&
                            at.y <= Screen::height() - unit)
                    << name << ": " << what << " at " << at.x << ", " << at.y << " is off the screen";
                for (const auto& [control, rect] : controls) {
                    const Rect grown{rect.min - glm::vec2(unit), rect.max + glm::vec2(unit)};
                    EXPECT_FALSE(grown.Contains(at)) << name << ": " << what << " is under " << control;
                }
            }
            if (shots) {
                const std::string path = std::string(shots) + "/layout-" + std::to_string(screen.size.x) + "x" +
                                         std::to_string(screen.size.y) + "-route" + std::to_string(route) + ".png";
                WritePng(path, window->PresentAndCapture(builder.Build()));
            }
            window.reset();
            Engine::Reset();
            ISingleton::DestroyAll();
            PreferenceStore::Install(std::make_unique<MemoryPreferenceStore>());
        }
    }
}
}  // namespace
