// One excavator of a route, from the route's own template, met by a car.

#include <algorithm>
#include <cmath>

#include "Orvel/util/RotateProxy.h"
#include "economy/AcNumMgr.h"
#include "fx/FxCtrl.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "refdata/RefDataMgr.h"
#include "track/IncomeTexts.h"
#include "track/LevelFixture.h"

namespace {

// A quaternion and its negative are the same rotation, so the sign of the dot product is dropped.
// The dot is the cosine of half the angle between the two, so 0.9999 lets through a difference of
// about 1.6 degrees.
bool SameRotation(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 0.9999f; }

// Holds one excavator built over a slot from the template, without a route around it. The tests
// place a FakeCar by hand and let Frames() run the triggers and Excavator::Update, then read the
// excavator's own fields.
class ExcavatorTest : public LevelFixture {
protected:
    Node* node = nullptr;
    std::unique_ptr<Excavator> ex;

    void SetUp() override {
        LevelFixture::SetUp();
        CurrencyMgr::Instance().Init();
        node = SceneTemplate::Instantiate("Prefab/Bg/ExcavatorSlot", nullptr);
        ex = std::make_unique<Excavator>(node);
        // The stepper keeps a bare pointer and uses it in every frame, so `ex` has to outlive the
        // stepper's node; TearDown resets the engine before it lets go of `ex`.
        Node::Create("Stepper")->AddComponent<ExcavatorStepper>()->excavator = ex.get();
    }
    void TearDown() override {
        Engine::Reset();  // the node's last trigger exits still reach a live excavator
        ex.reset();
        LevelFixture::TearDown();
    }
    glm::vec3 Mid() const { return ex->transMid->position(); }

    // A car driven in a straight line through the dig point, `step` units a frame.
    struct Pass {
        float entry = 0;   // distance to the dig point when the pass began
        float digAt = -1;  // distance at the dig
        glm::quat armAtEntry{}, armAtMiddle{};
    };
    // Runs from 7 units before the dig point to 7 beyond it. Both ends lie well outside the 1.8
    // units at which car and trigger meet, so each call is one complete pass and the same car can
    // be sent through again.
    Pass DriveThrough(FakeCar* car, float step = 0.05f) {
        Pass pass;
        const glm::vec3 start = Mid() + glm::vec3(-7, 0, 0);
        for (float x = 0; x <= 14; x += step) {
            car->node()->set_position(start + glm::vec3(x, 0, 0));
            const int digsBefore = car->digs;
            Frames(1);
            const float distance = glm::distance(car->node()->position(), Mid());
            // ObjTemp is set while a car is inside, and an entry of 0 means none noted yet, so
            // this runs only on the first frame of the pass. The distance is the one the excavator
            // itself recorded, not the one measured here.
            if (ex->ObjTemp && pass.entry == 0) {
                pass.entry = ex->maxLen;
                pass.armAtEntry = ex->transExcavator->localRotation();
            }
            if (car->digs > digsBefore) pass.digAt = distance;
            // Adding up float steps may never give exactly 7, so the frame within half a step of
            // it is taken: at 0.05 a frame, x between 6.975 and 7.025.
            if (std::abs(x - 7) < step / 2) pass.armAtMiddle = ex->transExcavator->localRotation();
        }
        return pass;
    }
    // Indices of the models that are switched on, in ascending order, so that a test can compare
    // them with a plain list.
    static std::vector<int> Weapons(const std::vector<Ref<Node>>& models) {
        std::vector<int> out;
        for (size_t i = 0; i < models.size(); ++i)
            if (models[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
};

TEST_F(ExcavatorTest, ACarPassingThroughDigsOnceAtHalfItsEntryDistance) {
    FakeCar* car = FakeCar::Create({0, 0, -50});
    const Pass pass = DriveThrough(car);
    EXPECT_EQ(car->digs, 1);
    EXPECT_EQ(car->attacks, 1);
    // The spheres touch at 1.5 + 0.3 = 1.8, but the car moves 0.05 a frame and may already be that
    // much deeper when the entry is noticed; 0.06 covers one step.
    EXPECT_NEAR(pass.entry, 1.8f, 0.06f) << "the car's sphere (1.5) meets the trigger (0.3)";
    EXPECT_LT(pass.digAt, pass.entry / 2);
    // An entry noted at 1.75 has its half at 0.875. The first frame below that is at 0.85, inside
    // the band from 0.775 to 0.875; a dig one or more frames late drops towards its lower edge and
    // out of it.
    EXPECT_GT(pass.digAt, pass.entry / 2 - 0.1f) << "the first frame within half the entry distance";
    EXPECT_TRUE(SameRotation(pass.armAtEntry, QuatFromEuler({60, 180, 0})));
    EXPECT_TRUE(SameRotation(pass.armAtMiddle, QuatFromEuler({140, 180, 0})));
    EXPECT_FALSE(ex->ObjTemp) << "the car has left";
    EXPECT_TRUE(SameRotation(ex->transExcavator->localRotation(), QuatFromEuler({60, 180, 0})));

    DriveThrough(car);
    EXPECT_EQ(car->digs, 2) << "every entry re-arms the dig";
}

TEST_F(ExcavatorTest, ACarTakenOffMidPassLeavesTheArmRaisedTheRightWayUp) {
    // Starts at 1.7, already within reach, and stops just short of the dig point, so the arm is
    // close to its lowest when the car vanishes.
    FakeCar* car = FakeCar::Create(Mid() + glm::vec3(-1.7f, 0, 0));
    for (float x = -1.7f; x < 0; x += 0.1f) {
        car->node()->set_position(Mid() + glm::vec3(x, 0, 0));
        Frames(1);
    }
    // The node is switched off where it stands and never moves out of the trigger, so the end of
    // the pass has to come from the car's disappearance alone.
    car->node()->SetActive(false);  // merged away while under the lowered arm
    Frames(2);
    EXPECT_FALSE(ex->ObjTemp);
    EXPECT_TRUE(SameRotation(ex->transExcavator->localRotation(), QuatFromEuler({60, 180, 0})));
}

TEST_F(ExcavatorTest, ACarThatStaysFarFromTheDigPointDoesNotDig) {
    FakeCar* car = FakeCar::Create({0, 0, -50});
    for (float x = -7; x <= 7; x += 0.05f) {
        // At 1.2 to the side the car enters when x is about -1.34, since 1.34 and 1.2 make a
        // distance of 1.8. Half of that is 0.9, which the car never reaches, so the pass begins
        // and ends without a dig.
        car->node()->set_position(Mid() + glm::vec3(x, 0, 1.2f));  // enters at 1.8, never nearer than 1.2
        Frames(1);
    }
    EXPECT_EQ(car->digs, 0);
}

TEST_F(ExcavatorTest, BodiesThatAreNoCarsStartNoPass) {
    Node* stone = Node::Create("Stone");
    // As large as a car's sphere and set right on the dig point, so the bodies surely overlap;
    // what it lacks is the car's layer and a CarDigTarget.
    stone->AddComponent<SphereCollider>()->radius = 1.5f;
    stone->set_position(Mid());
    Frames(2);
    EXPECT_FALSE(ex->ObjTemp);
    EXPECT_FALSE(ex->isEnter);
}

TEST_F(ExcavatorTest, TheIncomeTextShowsTheCarsPayAndMarksDoubling) {
    // The wallet is compared with its earlier amount, so the test doesn't depend on what a new
    // game starts with.
    const double before = CurrencyMgr::Instance().Money();
    // Set before the drive, because the dig reads it: 125 paid at a factor of 2 must give 250 both
    // in the wallet and on the label.
    CurrencyMgr::Instance().DoubleGold = 2;
    FakeCar* car = FakeCar::Create({0, 0, -50});
    car->pay = 125;
    DriveThrough(car, 0.1f);
    EXPECT_EQ(CurrencyMgr::Instance().Money(), before + 250);
    Node* text = Scene::Current().Find("Pool/Text_Income(Clone)");
    ASSERT_NE(text, nullptr);
    const RichText& label = *text->GetComponent<FxCtrl_TextPro>()->text;
    EXPECT_EQ(label.text(), "250") << "the amount the wallet gained";
    EXPECT_GT(label.color().x, 0.9f);
    EXPECT_LT(label.color().y, 0.7f) << "in the boost's orange, not the usual gold";

    // 181 frames are three seconds at 60 a second and one more. The rest of the drive after the
    // dig has already used up some of the text's time.
    Frames(181);
    EXPECT_FALSE(text->activeSelf()) << "three seconds later it is back in the pool";

    CurrencyMgr::Instance().DoubleGold = 1;
    car->pay = 625;
    DriveThrough(car, 0.1f);
    // `text` and `label` are still the objects found after the first dig: the pool only switches
    // the node off, so seeing the new amount through them proves the reuse.
    EXPECT_TRUE(text->activeSelf()) << "the next dig reuses it";
    EXPECT_EQ(label.text(), "625");
    EXPECT_GT(label.color().y, 0.8f) << "gold again once the boost is over";
}

TEST_F(ExcavatorTest, TheDigEffectIsTheMapsOwn) {
    // Map levels count from 0, so level 1 goes with the effect numbered 02. It is set before the
    // drive because the effect appears at the dig.
    CurrencyMgr::Instance().set_Level(1);
    DriveThrough(FakeCar::Create({0, 0, -50}), 0.1f);
    Node* fx = Scene::Current().Find("Pool/Effect_work02(Clone)");
    ASSERT_NE(fx, nullptr);
    EXPECT_LT(glm::distance(fx->position(), ex->transAttackPos->position()), 1e-4f);
}

TEST_F(ExcavatorTest, WeaponModelsFollowTheRailwayLevel) {
    // Each level shows the model of its own index, except level 4, which adds model 4 to model 3.
    // All rows run on one excavator, so ShowModel must also hide what the row before had shown.
    const struct {
        int level;
        std::vector<int> shown;
    } cases[] = {
        {0, {0}}, {1, {1}}, {2, {2}}, {3, {3}}, {4, {3, 4}},
    };
    for (const auto& c : cases) {
        ex->ShowModel(c.level);
        EXPECT_EQ(Weapons(ex->transModel), c.shown) << c.level;
    }
}

TEST_F(ExcavatorTest, TheWeaponSpinsFastWhileACarIsInside) {
    // In each row the idle speed is half the fast one about the same axis. Level 0 has no row, as
    // the table covers only the four weapons with a RotateProxy.
    const struct {
        int level;
        RotateProxy* proxy;
        glm::vec3 fast, idle;
    } cases[] = {
        {1, ex->RotateProxy02.get(), {0, 1000, 0}, {0, 500, 0}},
        {2, ex->RotateProxy03.get(), {0, 0, -1000}, {0, 0, -500}},
        {3, ex->RotateProxy04.get(), {0, 0, 400}, {0, 0, 200}},
        {4, ex->RotateProxy05.get(), {0, 0, 400}, {0, 0, 200}},
    };
    FakeCar* car = FakeCar::Create({0, 0, -50});
    for (const auto& c : cases) {
        ASSERT_NE(c.proxy, nullptr) << c.level;
        ex->ShowModel(c.level);
        // Enter and exit are called directly and no frame runs, while the car stays 50 units away,
        // so no trigger event of the engine mixes in. The exit also empties the excavator for the
        // next row.
        ex->OnTriggerEnter(car->node());
        EXPECT_EQ(c.proxy->speed, c.fast) << c.level;
        ex->OnTriggerExit(car->node());
        EXPECT_EQ(c.proxy->speed, c.idle) << c.level;
    }
}

TEST_F(ExcavatorTest, AppearingHidesTheModelForASecondWithASmokePuff) {
    Node* model = node->GetChild(0);
    // The slot is already active after SetUp, so it has to go off and on again to appear. The
    // model must be hidden at once, before a frame has run.
    node->SetActive(false);
    node->SetActive(true);
    EXPECT_FALSE(model->activeSelf());
    Node* smoke = Scene::Current().Find("Pool/SmokeAppear(Clone)");
    ASSERT_NE(smoke, nullptr);
    EXPECT_TRUE(smoke->activeSelf());
    Frames(61);
    EXPECT_TRUE(model->activeSelf());
}

using MainExTest = LevelFixture;

TEST_F(MainExTest, ShowsOneWeaponInTheMapsPaint) {
    BackgroundMgr& bg = Boot();
    MainEx& flyer = *bg.lineCtrl->mainEx;
    flyer.ShowModel(4);
    std::vector<int> shown;
    for (size_t i = 0; i < flyer.transWeapon.size(); ++i)
        if (flyer.transWeapon[i]->activeSelf()) shown.push_back(static_cast<int>(i));
    // Unlike an excavator on a route, which shows models 3 and 4 together at level 4, the flying
    // one shows model 4 alone.
    EXPECT_EQ(shown, std::vector<int>{4});
    for (const Ref<MeshRenderer>& renderer : flyer.meshRenderers)
        EXPECT_EQ(renderer->sharedMaterial()->name(), "Material/Excavator/minecar01");
}
}  // namespace

// The floating amounts in the game's camera, measured as the frame builder
// draws world-standing labels: at the label node's screen point, its glyphs
// scaled by the label unit and the node's scale.
class IncomeTextsTest : public LevelFixture {
protected:
    Camera* camera = nullptr;

    void SetUp() override {
        LevelFixture::SetUp();
        CurrencyMgr::Instance().Init();
        RefDataMgr::Instance().InitBasic();  // the money suffixes
        camera = SceneTemplate::Instantiate("Prefab/Camera/Camera", nullptr)->GetComponent<Camera>();
    }

    struct Shown {
        std::string text;
        Rect rect;
    };
    // Gives the text and the pixel rectangle of every amount now visible. Labels that are
    // inactive, have no glyphs or are scaled to nothing are left out, since they cover no part of
    // the screen.
    std::vector<Shown> OnScreen() const {
        std::vector<Shown> out;
        // Pixels per label unit. The view spans twice orthographicSize in world units, so 1000
        // pixels at size 25 would be 20 pixels a world unit, which the label unit then scales.
        const float ppu = camera->pixelRect().w / (2 * camera->orthographicSize()) * FrameBuilder::kWorldLabelUnit;
        for (FxCtrl_TextPro* fx : Scene::Current().FindAll<FxCtrl_TextPro>()) {
            const RichText& label = *fx->text;
            if (!label.node()->activeInHierarchy()) continue;
            const TextLayout layout = LayOutText(label, label.node()->GetComponent<RectTransform>()->rect(), ppu);
            if (layout.glyphs.empty()) continue;
            const glm::vec3 at = camera->WorldToScreenPoint(label.node()->position());
            const glm::vec2 scale = glm::vec2(label.node()->lossyScale()) * ppu;
            if (scale.x <= 0 || scale.y <= 0) continue;  // popped out
            // Starts inside out, so the first glyph sets both corners. A label without glyphs
            // would keep this shape, which is why such labels are skipped above.
            Rect rect{glm::vec2(1e9f), glm::vec2(-1e9f)};
            for (const LaidGlyph& glyph : layout.glyphs) {
                rect.min = glm::min(rect.min, glm::vec2(at) + glyph.rect.min * scale);
                rect.max = glm::max(rect.max, glm::vec2(at) + glyph.rect.max * scale);
            }
            out.push_back({label.plainText(), rect});
        }
        return out;
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        // The comparisons are strict, so rectangles that only share an edge don't count as
        // overlapping: 0 to 10 beside 10 to 20 is fine.
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    }
};

TEST_F(IncomeTextsTest, TwoDigsCloseInTimeNeverLeaveOverlappingTexts) {
    // Without a font there would be no glyphs to measure and no rectangles to compare, so the
    // overlap check would have nothing to test.
    ASSERT_TRUE(Font::Instance().available());
    struct Case {
        const char* name;
        bool sameExcavator;
        glm::vec3 apart;  // the second dig's text point from the first's, world units
        int framesBetween;
        double first, second;
    };
    const Case cases[] = {
        {"one excavator, car after car", true, {0, 0, 0}, 6, 15600, 3100},
        {"one excavator, past the merge", true, {0, 0, 0}, 40, 1, 5},
        {"neighbours, at once", false, {1.0f, 0, 0}, 0, 15600, 3100},
        {"neighbours, one a little later", false, {0.4f, 0, 0.6f}, 12, 1, 5},
        {"the second below the first as it rises", false, {0, 0, -1.2f}, 20, 125, 625},
        {"far apart", false, {12, 0, 0}, 3, 1, 5},
    };
    // Only the addresses are used, to tell Show which excavator dug; the values are never read
    // here.
    int excavators[2];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 anchor(0, 1.5f, 0);
        IncomeTexts::Instance().Show(&excavators[0], anchor, c.first, false);
        // With 0 frames between them both amounts are shown before any frame is drawn, the
        // tightest case for placing the second.
        Frames(c.framesBetween);
        IncomeTexts::Instance().Show(c.sameExcavator ? &excavators[0] : &excavators[1], anchor + c.apart, c.second,
                                     false);
        size_t most = 0;
        std::vector<std::string> seen;
        for (int frame = 0; frame < 100; ++frame) {
            Frames(1);
            const std::vector<Shown> shown = OnScreen();
            most = std::max(most, shown.size());
            for (size_t i = 0; i < shown.size(); ++i) {
                if (std::find(seen.begin(), seen.end(), shown[i].text) == seen.end()) seen.push_back(shown[i].text);
                for (size_t j = i + 1; j < shown.size(); ++j)
                    EXPECT_FALSE(Overlap(shown[i].rect, shown[j].rect))
                        << "frame " << frame << ": \"" << shown[i].text << "\" over \"" << shown[j].text << "\"";
            }
        }
        // Guards the overlap check: if nothing had ever been drawn, it would have passed without
        // comparing anything.
        EXPECT_GE(most, 1u);
        // Nothing dug goes unshown: both amounts, or one that holds them both.
        const std::string a = AcNumMgr::ACNum(c.first, AcNumCdt::Auto, 3),
                          b = AcNumMgr::ACNum(c.second, AcNumCdt::Auto, 3),
                          sum = AcNumMgr::ACNum(c.first + c.second, AcNumCdt::Auto, 3);
        const auto has = [&](const std::string& t) { return std::find(seen.begin(), seen.end(), t) != seen.end(); };
        // Two digs may stay two texts or become one with the total. For 125 and 625 the player
        // must have seen either both amounts or 750; one amount alone means that the other was
        // lost.
        EXPECT_TRUE((has(a) && has(b)) || has(sum)) << a << " and " << b << ", or " << sum;
        // The cases share one IncomeTexts, so a text still alive here would turn up among the next
        // case's amounts.
        Frames(200);  // every text back in the pool
        EXPECT_EQ(IncomeTexts::Instance().LiveCount(), 0u);
    }
}
