// Every route fits the screen between the main window's controls, at every
// portrait aspect from a tablet's 3:4 to the tallest phones' 9:21: no track,
// car or excavator under the top bar, the side buttons, the boost countdowns
// or the bottom panel, and the world reaches every edge; the egg stand beyond
// the track is seen whole or not at all; the dig amounts rise no higher than
// the top bar, behind no control and never over one another. Read from the
// scene's own rectangles; a screenshot of each case goes to
// $RAILMINE_LAYOUT_SHOTS when it is set.

#include <gtest/gtest.h>

#include <cstdlib>

#include "fx/FxCtrl.h"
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
#include "platform/ui/Text.h"
#include "save/LocalSave.h"
#include "support/EngineFixture.h"
#include "window/GameWindowFixture.h"
#include "track/BackgroundMgr.h"
#include "track/CameraMgr.h"
#include "track/IncomeTexts.h"
#include "track/LineCtrl.h"
#include "track/LineItemCtrl.h"
#include "ui/base/WindowMgr.h"
#include "ui/screens/MainWindow.h"

namespace {
// The controls over the level, each with the labels that hang below it.
const char* const kControls[] = {"Coin",           "Buttn_map",     "Btn_dragons",    "Btn_sound",      "Btn_settings",
                                 "LeftBtn/carvip", "LeftBtn/Boost", "LeftBtn/Income", "btnDoubleSpeed", "content"};
// Those along the top of the screen, which the dig amounts stay under.
const char* const kTopBar[] = {"Coin", "Buttn_map", "Btn_dragons", "LeftBtn/Boost", "LeftBtn/Income"};
// The add-route level that shows every excavator of each route.
constexpr int kAllExcavators[] = {6, 10, 12, 16, 21};

class LayoutFitTest : public GameWindowFixture {
protected:

    void Boot(glm::ivec2 size, int route) {
        LocalSave::SetInt("CONTENTLEVEL_Railway_0", route);
        LocalSave::SetInt("CONTENTLEVEL_AddRoute_0", kAllExcavators[route]);
        LocalSave::SetInt("TutorialID", 4);
        std::vector<int> cars;
        for (int i = 0; i < 20; ++i) cars.push_back(i % 7);
        LocalSave::SetList("MinecarInfo_0_mineCarIndex", cars);
        ASSERT_NO_FATAL_FAILURE(Open(size));
        LoadFirstScene();
        // Long enough for the cars to be out on the track and the camera to settle.
        for (int i = 0; i < 600; ++i) {
            window->PumpEvents();
            Engine::Step(Engine::kFixedStep);
        }
        // Both boosts a fly reward gives, counting down.
        MainWindow* main = MainWindow::Instance();
        ASSERT_NE(main, nullptr);
        main->DicCountDown.at(CountDownCdt::Speed).StartCount(150, {});
        main->DicCountDown.at(CountDownCdt::Double).StartCount(150, {});
        Engine::Step(Engine::kFixedStep);
        window->Present(builder.Build());
    }

    std::vector<std::pair<std::string, Rect>> ControlRects() const { return ControlRects(kControls); }

    template <size_t N>
    std::vector<std::pair<std::string, Rect>> ControlRects(const char* const (&paths)[N]) const {
        std::vector<std::pair<std::string, Rect>> rects;
        BaseWindow* main = WindowMgr::Instance().FindWindow("MainWindow");
        Node* bg = main ? main->node()->Find("bg") : nullptr;
        if (!bg) return rects;
        for (const char* path : paths) {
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

    // The dig amounts on the screen now, where they are drawn.
    static std::vector<Rect> AmountRects() {
        std::vector<Rect> rects;
        for (const FxCtrl_TextPro* fx : Scene::Current().FindAll<FxCtrl_TextPro>())
            if (fx->node()->activeInHierarchy() && fx->text && fx->text->node()->activeInHierarchy())
                if (auto rect = IncomeTexts::ScreenRect(*fx->text); rect && rect->size().x > 0 && rect->size().y > 0)
                    rects.push_back(*rect);
        return rects;
    }
};

bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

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
            // The egg stand and its price buttons, beyond the track: whole on the screen or off it.
            for (const char* path : {"Dragon/Egg", "Buy"}) {
                Node* stand = BackgroundMgr::Instance().transBg->Find(path);
                ASSERT_NE(stand, nullptr) << path;
                size_t in = 0, all = 0;
                std::vector<Node*> parts{stand};
                for (size_t k = 0; k < parts.size(); ++k) {
                    for (int c = 0; c < parts[k]->childCount(); ++c) parts.push_back(parts[k]->GetChild(c));
                    const glm::vec2 at(camera->WorldToScreenPoint(parts[k]->position()));
                    in += at.x >= 0 && at.y >= 0 && at.x <= Screen::width() && at.y <= Screen::height();
                    ++all;
                }
                EXPECT_TRUE(in == 0 || in == all) << name << ": " << in << " of the " << all << " parts of " << path
                                                  << " are on the screen";
            }
            // Four seconds of digs, every amount of every frame.
            const auto shown = ControlRects();
            float topBar = static_cast<float>(Screen::height());
            for (const auto& [control, rect] : ControlRects(kTopBar)) topBar = std::min(topBar, rect.min.y);
            size_t amounts = 0;
            bool failed = false;  // one frame's failures are enough to tell
            for (int frame = 0; frame < 240 && !failed; ++frame) {
                Engine::Step(Engine::kFixedStep);
                const std::vector<Rect> rects = AmountRects();
                amounts = std::max(amounts, rects.size());
                for (size_t i = 0; i < rects.size(); ++i) {
                    const Rect& a = rects[i];
                    if (a.max.y > topBar + 1) {
                        failed = true;
                        ADD_FAILURE() << name << ": a dig amount reaches into the top bar at frame " << frame << ", to "
                                      << a.max.y << " of " << topBar;
                    }
                    for (const auto& [control, rect] : shown) {
                        if (!Overlap(a, rect)) continue;
                        failed = true;
                        ADD_FAILURE() << name << ": a dig amount rises behind " << control << " at frame " << frame;
                    }
                    for (size_t k = i + 1; k < rects.size(); ++k) {
                        const Rect& b = rects[k];
                        if (!Overlap(a, b)) continue;
                        failed = true;
                        ADD_FAILURE() << name << ": two dig amounts overlap at frame " << frame << ": (" << a.min.x
                                      << ", " << a.min.y << ")-(" << a.max.x << ", " << a.max.y << ") and ("
                                      << b.min.x << ", " << b.min.y << ")-(" << b.max.x << ", " << b.max.y << ")";
                    }
                }
            }
            EXPECT_GE(amounts, 3u) << name << ": the cars dig too little to show the amounts";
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
