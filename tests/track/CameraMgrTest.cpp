// The camera rig glides between its two views.

#include "game/Launch.h"
#include "platform/render/Camera.h"
#include "platform/services/Screen.h"
#include "platform/ui/Canvas.h"
#include "track/CameraMgr.h"
#include "track/LevelFixture.h"

namespace {
// Steps the camera as Launch does.
class CameraStepper : public Component {
protected:
    void Update() override { CameraMgr::Instance().Update(); }
};

class CameraMgrTest : public LevelFixture {
protected:
    CameraMgr& Cam() { return CameraMgr::Instance(); }
    void SetUp() override {
        // The base set-up comes first: it points Resources at the game's assets and readies the
        // object pool, and Init needs both to get its rig. The stepper node then has
        // CameraMgr::Update run in every frame that Frames() steps.
        LevelFixture::SetUp();
        Cam().Init();
        Node::Create("Stepper")->AddComponent<CameraStepper>();
    }
    // Frames until the camera is within 5 cm of `to`; fails on overshoot or going back.
    int GlideTo(const glm::vec3& to) {
        float last = glm::distance(Cam().transCamera->position(), to);
        const glm::vec3 from = Cam().transCamera->position();
        // 120 frames is twice the 60 the tests accept, so a glide that is merely slow still
        // reports its real frame count.
        for (int frame = 1; frame <= 120; ++frame) {
            Frames(1);
            const glm::vec3 p = Cam().transCamera->position();
            const float d = glm::distance(p, to);
            EXPECT_LE(d, last + 1e-4f) << "frame " << frame;
            // The dot product measures progress along the line from start to target, scaled by the
            // line's length: on a 10 unit glide it is 40 at 4 units and 100 at the target. The
            // distance check alone would pass a step from 1 unit short to 0.5 beyond.
            EXPECT_LE(glm::dot(p - from, to - from), glm::dot(to - from, to - from) + 1e-3f)
                << "overshoot at " << frame;
            last = d;
            if (d < 0.05f) return frame;
        }
        // Never arrived: -1 fails the callers' lower bound of 5 frames.
        return -1;
    }
};

TEST_F(CameraMgrTest, TakesTheRigFromThePoolAtTheNormalView) {
    ASSERT_NE(Cam().transCamera, nullptr);
    EXPECT_EQ(Cam().transCamera->name(), "Camera(Clone)");
    EXPECT_EQ(Cam().camera, Cam().transCamera->GetComponent<Camera>());
    EXPECT_LT(glm::distance(Cam().transCamera->position(), Cam().InitPos), 1e-4f);
}

TEST_F(CameraMgrTest, WorldSpaceCanvasesReachTheScreenThroughIt) {
    Node* eggs = Node::Create("EggButtons");
    // A point on the camera's forward axis projects to the middle of the view at whatever depth,
    // hence the half width and half height expected below.
    eggs->set_position(Cam().transCamera->position() + Cam().transCamera->forward() * 30.0f);
    auto* canvas = eggs->AddComponent<Canvas>();
    canvas->set_renderMode(CanvasRenderMode::WorldSpace);
    const auto screen = canvas->CanvasToScreen(glm::vec3(0));
    ASSERT_TRUE(screen);
    EXPECT_LT(glm::distance(*screen, glm::vec2(Screen::width(), Screen::height()) * 0.5f), 0.5f);
}

TEST_F(CameraMgrTest, GlidesUpAndBackWithoutOvershootWithinASecond) {
    const glm::quat rotation = Cam().transCamera->rotation();
    Cam().cameraViewCdt = CameraViewCdt::Up;
    const int up = GlideTo(Cam().UpPos);
    EXPECT_GT(up, 5) << "a glide, not a jump";
    EXPECT_LE(up, 60);
    Cam().cameraViewCdt = CameraViewCdt::Normal;
    // This glide starts where the first one stopped, up to 5 cm short of UpPos, since GlideTo
    // returns as soon as the camera is that near.
    const int back = GlideTo(Cam().InitPos);
    EXPECT_GT(back, 5);
    EXPECT_LE(back, 60);
    EXPECT_EQ(Cam().transCamera->rotation(), rotation) << "only the position moves";
}
// Start-up widens the view on the one screen size that asks for it; the fit
// to the controls may widen it a little more, never narrow it.
class CameraFitTest : public LevelFixture {
protected:
    void TearDown() override {
        // A failed ASSERT on the tall case leaves the loop with 1242x2688 still set; TearDown runs
        // even then, so later tests get the usual size back.
        Screen::SetSize(750, 1334);
        LevelFixture::TearDown();
    }
};

TEST_F(CameraFitTest, TheTallPhoneGetsItsOwnOrthographicSizeAtTheLeast) {
    const struct {
        int w, h;
        float size;
    } cases[] = {{1242, 2688, 25.0f}, {750, 1334, 22.0f}};
    for (const auto& c : cases) {
        // The engine and the singletons go first, so that each case builds its camera anew, and
        // the size is set before the scene loads because start-up chooses the view from it.
        Engine::Reset();
        ISingleton::DestroyAll();
        Screen::SetSize(c.w, c.h);
        LoadFirstScene();
        Frames(1);
        ASSERT_NE(CameraMgr::Instance().camera, nullptr);
        const float size = CameraMgr::Instance().camera->orthographicSize();
        EXPECT_GE(size, c.size) << c.w << "x" << c.h;
        // Ten per cent is the room left for the fit to the controls: up to 27.5 on the tall phone,
        // 24.2 on the other.
        EXPECT_LE(size, c.size * 1.1f) << c.w << "x" << c.h;
    }
}
}  // namespace
