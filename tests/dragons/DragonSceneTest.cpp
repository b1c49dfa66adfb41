// The dragon's corner of the level as a newcomer meets it: the raised view
// sees the world to every edge of any portrait screen, the eggs are drawn
// eggs of their colours, and the flying dragon wears a ring the size of what
// a tap must hit for exactly as long as its gold can be taken.

#include <gtest/gtest.h>

#include <cmath>

#include "dragons/DragonFixture.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/services/LayerMask.h"
#include "platform/services/Screen.h"
#include "dragons/DragonsWindow.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "track/BackgroundMgr.h"
#include "ui/base/WindowMgr.h"

namespace {
// Puts the screen size back after a test, since the portrait test leaves the last of its sizes
// set.
class DragonSceneTest : public DragonFixture {
protected:
    void TearDown() override {
        Screen::SetSize(750, 1334);
        DragonFixture::TearDown();
    }
};

// Where a screen point's ray meets the ground plane.
glm::vec3 GroundUnder(const Camera& camera, glm::vec2 screen) {
    // Solves origin.y + t * direction.y = 0 for t: from a height of 30 with a direction.y of -0.6,
    // t is 50. The ray must point downwards; a level one would divide by zero.
    const Ray ray = camera.ScreenPointToRay(glm::vec3(screen, 0));
    const float t = -ray.origin.y / ray.direction.y;
    return ray.origin + t * ray.direction;
}

TEST_F(DragonSceneTest, TheRaisedViewSeesRockOrGrassToEveryEdgeOfEveryPortraitScreen) {
    const struct {
        int w, h;
    } screens[] = {{768, 1024}, {750, 1334}, {1080, 2340}, {1242, 2688}, {900, 2100}};
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        // One test boots the game five times, so the engine and the singletons of the previous
        // round are cleared first. The size is set before Boot so that the scene starts up with
        // it.
        Engine::Reset();
        ISingleton::DestroyAll();
        Screen::SetSize(s.w, s.h);
        Boot(65);
        CameraMgr::Instance().cameraViewCdt = CameraViewCdt::Up;
        Seconds(3);  // the glide up settles
        const Camera& camera = *CameraMgr::Instance().camera;
        const Node* background = BackgroundMgr::Instance().transBg.get();
        ASSERT_NE(background, nullptr);
        const Node* ledge = background->Find("Dragon/Perch/Ledge");
        const Node* ground = background->Find("World/World0/Ground");
        ASSERT_NE(ledge, nullptr);
        ASSERT_NE(ground, nullptr);
        // In the box's own space a unit cube spans -0.5 to 0.5 on each axis, whatever its scale or
        // rotation in the world. Height is left out, since the question is just whether the point
        // lies over the box's footprint.
        auto within = [](const Node* box, const glm::vec3& p) {
            const glm::vec3 local = box->InverseTransformPoint(p);
            return std::abs(local.x) <= 0.5f && std::abs(local.z) <= 0.5f;
        };
        // x and y are the rectangle's origin, z and w its width and height. A corner of (0.5, 1)
        // in a 750 by 1334 rectangle at the origin becomes the pixel (375, 1334).
        const glm::vec4 pixels = camera.pixelRect();
        for (const glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(1, 1),
                                       glm::vec2(0.5f, 1)}) {
            const glm::vec3 p =
                GroundUnder(camera, glm::vec2(pixels.x, pixels.y) + corner * glm::vec2(pixels.z, pixels.w));
            EXPECT_TRUE(within(ledge, p) || within(ground, p)) << "sky at the corner " << corner.x << "," << corner.y;
        }
        // The top half of the screen, where the perch is, is all rock.
        for (const glm::vec2 corner : {glm::vec2(0, 0.5f), glm::vec2(1, 0.5f), glm::vec2(0, 1), glm::vec2(1, 1)})
            EXPECT_TRUE(within(ledge, GroundUnder(camera, glm::vec2(pixels.x, pixels.y) +
                                                              corner * glm::vec2(pixels.z, pixels.w))))
                << corner.x << "," << corner.y;
    }
}

TEST_F(DragonSceneTest, TheEggsOnTheStandAreDrawnInTheirColours) {
    Boot(65);
    const char* const sprites[] = {"Atlas/UI/egg_blue", "Atlas/UI/egg_pink", "Atlas/UI/egg_green"};
    // Stops the test here on a wrong count, because the loop indexes the eggs directly. The sprite
    // order must match the egg indices: 0 blue, 1 pink, 2 green.
    ASSERT_EQ(View().transEggs.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Image* egg = View().transEggs[i]->Find("Shell/Image")->GetComponent<Image>();
        ASSERT_NE(egg, nullptr);
        EXPECT_EQ(egg->sprite(), sprites[i]);
        EXPECT_TRUE(egg->node()->activeInHierarchy()) << "shown before an egg is bought";
    }
}

TEST_F(DragonSceneTest, TheEggFaceSaysInOneLineWhatADragonDoes) {
    // At level 0 the eggs are on sale and the note shows; at level 1 an egg is owned and the note
    // is hidden. Its text is checked in both cases.
    for (const int level : {0, 1}) {
        SCOPED_TRACE(level);
        Boot(65, level);
        WindowMgr::Instance().OpenWindow("DragonsWindow");
        Seconds(0.5f);
        const Node* note = DragonsWindow::Instance()->node()->Find("Text_eggs");
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->activeInHierarchy(), level == 0) << "only beside the eggs on sale";
        const std::string line = note->Find("Text")->GetComponent<Text>()->text();
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_NE(line.find("dig"), std::string::npos) << "the bonus on every dig";
        EXPECT_NE(line.find("gold"), std::string::npos) << "the gold it flies with";
        // Ends the round by hand so that the next level boots from a fresh engine. The closing
        // SetUp pairs with the TearDown that gtest runs after the test.
        TearDown();
        SetUp();
    }
}

TEST_F(DragonSceneTest, TheRingShowsExactlyWhileTheGoldCanBeTakenAndFitsTheTapSphere) {
    const struct {
        int level;
    } rows[] = {{10}, {25}, {50}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        Boot(65, row.level);
        const Node* cue = View().transDragon->Find("Cue");
        ASSERT_NE(cue, nullptr);
        EXPECT_FALSE(cue->activeSelf()) << "at rest";
        // The lap takes 20 s, so 3 s in is about 0.15 of it, short of the 0.2 where the gold
        // opens. The 4 s that follow bring it to about 0.35, well inside the window.
        Seconds(20.125f + 3);  // a lap begun, its first fifth not yet flown
        ASSERT_EQ(View().dragonCdt, DragonCdt::Fly);
        EXPECT_FALSE(cue->activeSelf()) << "too early for the gold";
        Seconds(4);
        ASSERT_TRUE(View().rate > 0.2f && View().rate < 0.8f);
        ASSERT_TRUE(cue->activeSelf());
        const SphereCollider* sphere = View().FlyingNode()->GetComponentInChildren<SphereCollider>();
        ASSERT_NE(sphere, nullptr);
        // The collider's radius is local, so the node's world scale turns it into world units.
        // Reading x alone relies on the scale being uniform.
        const float radius = sphere->radius * sphere->node()->lossyScale().x;
        // The ring's size varies, so the comparison allows kBreath of the radius plus one percent.
        EXPECT_NEAR(cue->lossyScale().x * DragonFlightCue::kRingPixels, radius, radius * (DragonFlightCue::kBreath + 0.01f));
        EXPECT_LT(glm::distance(cue->position(), sphere->node()->position()), 1e-3f);
        EXPECT_GT(radius, 4.0f) << "a target big enough to find with a thumb";

        // A tap on the ring's edge, inside the sphere, takes the gold; the ring goes with it.
        const glm::vec3 edge = sphere->node()->position() + glm::vec3(radius * 0.8f, 0, 0);
        const double before = CurrencyMgr::Instance().Money();
        TapAt(edge);
        // The state, the money and the ring must all change within the two short frames of the
        // tap.
        EXPECT_EQ(View().dragonCdt, DragonCdt::Back);
        EXPECT_GT(CurrencyMgr::Instance().Money(), before);
        EXPECT_FALSE(cue->activeSelf());
        TearDown();
        SetUp();
    }
}
}  // namespace
