/*
 * Steps particle systems by hand and checks how many particles live, where they fly and when the
 * system counts as playing or emitting. The helper makes a short system with round figures: a
 * burst of 5, then 30 a second for one second, each particle living half a second. Most counts
 * below follow from those figures, and calling Simulate directly keeps them free of the frame's
 * own time step.
 */
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Node.h"
#include "platform/services/Random.h"
#include "support/EngineFixture.h"

namespace {
class ParticleSystemTest : public EngineFixture {
protected:
    ParticleSystem* Make(bool loop) {
        Node* node = Node::Create("Fx");
        // The node is inactive while the component is added and set up, so that activating it
        // finds playOnAwake already off and the figures in place.
        node->SetActive(false);
        auto* ps = node->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->loop = loop;
        ps->duration = 1;
        ps->rate = 30;
        ps->burst = 5;
        ps->lifetime = 0.5f;
        node->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleSystemTest, EmitsABurstThenAtItsRateUntilTheCycleEnds) {
    ParticleSystem* ps = Make(false);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Simulate(0.25f);
    EXPECT_EQ(ps->particleCount(), 5 + 7);  // 7.5 due, the half carried over
    ps->Simulate(0.25f);
    EXPECT_EQ(ps->particleCount(), 15) << "the burst has lived its half second";
    ps->Simulate(0.5f);
    // One second in, 30 particles have come at the steady rate, and the 15 from the first half
    // second have died. The cycle is over, so nothing follows them.
    EXPECT_EQ(ps->particleCount(), 15);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "its last particles still live";
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, ParticlesFlyOutOfTheirShapeAtTheirSpeed) {
    const struct {
        ParticleShape shape;
        // A sphere may send particles anywhere, so 180 degrees sets no limit; a box must send them
        // straight along Z.
        float maxAngleFromZ;  // degrees
    } cases[] = {{ParticleShape::Cone, 25}, {ParticleShape::Box, 0}, {ParticleShape::Sphere, 180}};
    for (const auto& c : cases) {
        ParticleSystem* ps = Make(false);
        ps->shape = c.shape;
        ps->speed = 4;
        ps->burst = 50;
        ps->Play();
        for (const Particle& p : ps->particles()) {
            EXPECT_NEAR(glm::length(p.velocity), 4, 1e-4f) << EnumName(c.shape);
            // The clamp keeps rounding from pushing the cosine past 1, where acos would give NaN.
            EXPECT_LE(glm::degrees(std::acos(glm::clamp(p.velocity.z / 4, -1.0f, 1.0f))), c.maxAngleFromZ + 1e-2f);
            // The square root of 3 is the distance to the corner of a cube reaching one unit along
            // each axis.
            EXPECT_LE(glm::length(p.position), std::sqrt(3.0f) + 1e-4f);
        }
        const glm::vec3 before = ps->particles()[0].position;
        ps->Simulate(0.1f);
        // 4 units a second for 0.1 seconds is 0.4. The step is shorter than the lifetime, so the
        // first particle is still there to compare.
        EXPECT_NEAR(glm::distance(ps->particles()[0].position, before), 0.4f, 1e-4f);
    }
}

TEST_F(ParticleSystemTest, ASeededRunReplaysTheSameParticles) {
    auto run = [this] {
        Random::Seed(7);
        ParticleSystem* ps = Make(true);
        ps->shape = ParticleShape::Sphere;
        ps->Play();
        // 40 steps make two thirds of a second, longer than a lifetime, so the particle compared
        // was emitted after the opening burst and the replay covers steady emission too.
        for (int i = 0; i < 40; ++i) ps->Simulate(1 / 60.0f);
        return ps->particles()[3].position;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(ParticleSystemTest, LoopsStopsClearsAndFollowsTheNodesActiveState) {
    ParticleSystem* ps = Make(true);
    // With no steady rate, every particle counted here comes from a burst.
    ps->rate = 0;
    ps->Play();
    ps->Simulate(1.0f);
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 5) << "a new burst opens the second cycle; the first cycle's particles are gone";
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 5) << "stopping lets live particles run out";
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);

    ps->playOnAwake = true;
    ps->rate = 30;
    ps->node()->SetActive(false);
    ps->node()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 5);
    Frames(3);
    EXPECT_GT(ps->particleCount(), 5) << "stepped by the frame";
    ps->node()->SetActive(false);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
}
}  // namespace
