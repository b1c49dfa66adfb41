// The track follows the railway and add-route upgrades, and the map.

#include "core/Send.h"
#include "platform/render/Renderer.h"
#include "support/BusRecorder.h"
#include "track/LevelFixture.h"

namespace {
// Stands in for the cars' controller, which owns the flag the upgrade buttons read.
struct ShowFlag : PurchaseShow {
    bool showing = false;
    void SetShowing(bool on) override { showing = on; }
};

class LineCtrlTest : public LevelFixture {
protected:
    // One flag per route, in order of railway level, so a whole expected state can be compared at
    // once.
    static std::vector<bool> RoutesActive() {
        std::vector<bool> out;
        for (const auto& route : Line().lineCtrls) out.push_back(route->ObjGo->activeSelf());
        return out;
    }
    static int VisibleExcavators(const LineItemCtrl& route) {
        int n = 0;
        for (const auto& ex : route.excavators) n += ex->ObjGo->activeSelf() ? 1 : 0;
        return n;
    }
    // Indices of the weapon models an excavator shows.
    static std::vector<int> Weapons(const std::vector<Ref<Node>>& models) {
        std::vector<int> out;
        for (size_t i = 0; i < models.size(); ++i)
            if (models[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
};

TEST_F(LineCtrlTest, FirstStartShowsRouteZeroWithItsFirstExcavator) {
    Boot();
    EXPECT_EQ(RoutesActive(), (std::vector<bool>{true, false, false, false, false}));
    const LineItemCtrl& route = *Line().curLineItemCtrl;
    EXPECT_EQ(&route, Line().lineCtrls[0].get());
    EXPECT_EQ(Line().GetSpline(), route.spline);
    EXPECT_TRUE(route.excavators[0]->ObjGo->activeSelf());
    EXPECT_EQ(VisibleExcavators(route), 1);
    EXPECT_EQ(Weapons(route.excavators[0]->transModel), std::vector<int>{0});
}

TEST_F(LineCtrlTest, RaisingTheRailwaySwitchesTheRouteAndKeepsTheExcavatorCount) {
    // Written before Boot, because the managers pick up the saved levels as they start.
    SaveLevels(0, 1, 5);
    Boot();
    // Attached after Boot, so refreshes sent during start-up are not counted.
    BusRecorder bus({SendType::RefreshSpline});
    // Takes the railway from 1 to 2. Unlike set_Level, AddLv announces the change, and the track
    // follows without a call to Refresh.
    TrackOf(BottomCdt::Railway).AddLv();
    EXPECT_EQ(RoutesActive(), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(bus.Count(SendType::RefreshSpline), 1);
    const LineItemCtrl& route = *Line().curLineItemCtrl;
    EXPECT_EQ(&route, Line().lineCtrls[2].get());
    for (size_t k = 0; k < route.excavators.size(); ++k) {
        // Add-route level 5 shows indices 0 to 5, six excavators in all. The count carries over to
        // the new route while the weapon follows the new railway level.
        EXPECT_EQ(route.excavators[k]->ObjGo->activeSelf(), k <= 5) << k;
        if (k <= 5) {
            EXPECT_EQ(Weapons(route.excavators[k]->transModel), std::vector<int>{2}) << k;
        }
    }
}

TEST_F(LineCtrlTest, ARailwayLevelWithoutARouteLeavesTheLastTrack) {
    Boot();
    SplinePath* before = Line().GetSpline();
    // The routes cover levels 0 to 4, so 5 is the first level with none. All routes are hidden,
    // yet the spline stays that of route 0, which leaves callers of GetSpline a usable path.
    TrackOf(BottomCdt::Railway).set_Level(5);
    Line().Refresh();
    EXPECT_EQ(RoutesActive(), std::vector<bool>(5, false));
    EXPECT_EQ(Line().GetSpline(), before);
}

TEST_F(LineCtrlTest, BuyingAnExcavatorFliesOneInAndBlocksTheButtonsForASecond) {
    // Level 2 shows excavators 0 to 2, so the purchase below adds the one at index 3.
    SaveLevels(0, 0, 2);
    Boot();
    LineItemCtrl& route = *Line().curLineItemCtrl;
    // The excavator's node becomes active at once and only this child is held back, so the two are
    // checked separately.
    Node* model = route.excavators[3]->ObjGo->GetChild(0);
    Node* flyer = Line().mainEx->trans.get();
    ShowFlag show;
    // A raw pointer to a local object, so it is cleared at the end of the test, before that object
    // goes. The checks in between are all non-fatal, so the last line is always reached.
    BackgroundMgr::Instance().purchaseShow = &show;
    TrackOf(BottomCdt::AddRoute).AddLv();
    EXPECT_TRUE(show.showing);
    EXPECT_TRUE(route.excavators[3]->ObjGo->activeSelf());
    EXPECT_FALSE(model->activeSelf()) << "the new excavator appears after a second";
    EXPECT_FALSE(flyer->activeSelf());

    // The flyer waits half a second, flies for the other half and is gone at 60 frames. The checks
    // fall at 30, 45 and 60 frames: at its starting point, on its way, and replaced by the real
    // model.
    Frames(30);  // 0.5 s
    EXPECT_TRUE(flyer->activeSelf());
    EXPECT_LT(glm::distance(flyer->position(), glm::vec3(0, 20, -5)), 1e-4f);
    EXPECT_EQ(Weapons(Line().mainEx->transWeapon), std::vector<int>{0});
    Frames(15);
    EXPECT_GT(glm::distance(flyer->position(), glm::vec3(0, 20, -5)), 1.0f) << "it flies towards its place";

    Frames(15);  // 1.0 s
    EXPECT_FALSE(flyer->activeSelf());
    EXPECT_FALSE(show.showing);
    EXPECT_TRUE(model->activeSelf());
    BackgroundMgr::Instance().purchaseShow = nullptr;
}

TEST_F(LineCtrlTest, OtherPurchasesLeaveTheTrackAlone) {
    Boot();
    BusRecorder bus({SendType::RefreshSpline});
    TrackOf(BottomCdt::MineCar).AddLv();
    TrackOf(BottomCdt::MergeCar).AddLv();
    EXPECT_EQ(bus.Count(SendType::RefreshSpline), 0);
    EXPECT_EQ(VisibleExcavators(*Line().curLineItemCtrl), 1);
}

TEST_F(LineCtrlTest, AMessageWithoutATrackIsLoggedAndIgnored) {
    Boot();
    LogCapture log;
    Send::SendMsg(SendType::ContentInfoChange);
    // This message does carry an argument, but a string in place of a BottomCdt. It must be
    // treated like the empty message before it, hence two identical log lines.
    Send::SendMsg(SendType::ContentInfoChange, Args{std::string("Railway")});
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>(2, "LineCtrl.ContentInfoChange: the message carries no BottomCdt"));
}

TEST_F(LineCtrlTest, MapChangeShowsTheNewMapsDecorationRouteAndPaint) {
    // Saved for map 1 while the game boots on map 0: each map keeps its own levels, and these
    // count only after the switch.
    SaveLevels(1, 3, 4);
    BackgroundMgr& bg = Boot();
    BusRecorder bus({SendType::RefreshSpline});
    CurrencyMgr::Instance().SetLevel(1);
    Frames(61);  // the covered switch waits a second
    ASSERT_EQ(bg.transWorld.size(), 3u);
    EXPECT_FALSE(bg.transWorld[0]->activeSelf());
    EXPECT_TRUE(bg.transWorld[1]->activeSelf());
    EXPECT_FALSE(bg.transWorld[2]->activeSelf());
    EXPECT_EQ(RoutesActive(), (std::vector<bool>{false, false, false, true, false}));
    EXPECT_EQ(bus.Count(SendType::RefreshSpline), 1);
    const LineItemCtrl& route = *Line().curLineItemCtrl;
    // Add-route level 4 shows indices 0 to 4.
    EXPECT_EQ(VisibleExcavators(route), 5);
    // Goes through the hidden excavators as well, so that one bought later on this map already
    // wears its paint.
    for (const auto& ex : route.excavators) {
        EXPECT_EQ(ex->meshRenderer->sharedMaterial()->name(), "Material/Excavator/minecar02");
        EXPECT_EQ(ex->meshRenderer2->sharedMaterial()->name(), "Material/Excavator/minecar02");
    }
}
}  // namespace
