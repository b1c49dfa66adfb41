/*
 * Tests the components that spin or pulse their node frame by frame. The tests set a node's
 * transform, add a component, advance frames and read the transform back. Two scale components
 * exist, a global one and one in the Orvel namespace, which can also stop and play for a set
 * number of pulses. The last test builds both kinds of proxy from a JSON template.
 */
#include "Orvel/OrvelComponents.h"
#include "Orvel/util/RotateProxy.h"
#include "Orvel/util/ScaleProxy.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneTemplate.h"
#include "platform/services/Log.h"
#include "support/EngineFixture.h"

namespace {
using ProxyTest = EngineFixture;

TEST_F(ProxyTest, RotateProxyTurnsAboutTheNodesOwnAxes) {
    Node* arm = Node::Create("Arm");
    arm->set_localEulerAngles({0, 90, 0});
    arm->AddComponent<RotateProxy>()->speed = {0, 0, 90};
    // Sixty frames make one second, so a speed of 90 turns the node by 90 degrees.
    Frames(60);
    // A quarter turn about its own z, which the yaw has laid along world x.
    const glm::vec3 up = arm->rotation() * glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::distance(up, glm::vec3(0, 0, 1)), 0, 1e-3) << up.x << " " << up.y << " " << up.z;
}

TEST_F(ProxyTest, ScaleProxyPulsesBetweenItsBoundsFromTheNodesScale) {
    Node* coin = Node::Create("Coin");
    // Set before the component is added, because it takes its starting scale and timer from the
    // node then. The unequal x and y also let the loop show that one value is written to both.
    coin->set_localScale({1.5f, 2, 2});
    auto* pulse = coin->AddComponent<ScaleProxy>();
    pulse->minScale = 1;
    pulse->maxScale = 2;
    EXPECT_EQ(pulse->local, glm::vec3(1.5f, 2, 2));
    EXPECT_EQ(pulse->timer, 1.5f);
    // Both start outside the range 1 to 2, so the first frame replaces them.
    float lowest = 9, highest = 0;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        lowest = std::min(lowest, coin->localScale().x);
        highest = std::max(highest, coin->localScale().x);
        ASSERT_EQ(coin->localScale().y, coin->localScale().x);
    }
    EXPECT_NEAR(highest, 2, 0.02);
    EXPECT_NEAR(lowest, 1, 0.02);
}

TEST_F(ProxyTest, TheFrameworkTwinPlaysForANumberOfPulsesThenRests) {
    Node* n = Node::Create("Icon");
    auto* pulse = n->AddComponent<Orvel::ScaleProxy>();
    pulse->maxScale = 1.2f;
    pulse->minScale = 0.8f;
    pulse->speed = 0.5f;
    pulse->Stop();
    Frames(10);
    EXPECT_EQ(n->localScale(), glm::vec3(1)) << "a stopped twin does not pulse";
    pulse->OnPlayToEnd(2);  // 0.5 * 2 * 2 = 2 s
    // This is half of the two seconds, so the pulse is still running; the next sixty frames bring
    // it to its end.
    Frames(60);
    EXPECT_NE(n->localScale(), glm::vec3(1));
    Frames(60);
    EXPECT_FALSE(pulse->CanPlay);
    const glm::vec3 rested = n->localScale();
    Frames(10);
    EXPECT_EQ(n->localScale(), rested);
}

TEST_F(ProxyTest, TemplatesSetTheProxiesFields) {
    // Makes the component type names in the template known, so it has to run before Instantiate.
    RegisterOrvelComponents();
    LogCapture log;
    const auto tpl = SceneTemplate::FromJson(nlohmann::json::parse(R"({"scale": [3, 3, 3], "components": [
            {"type": "RotateProxy", "speed": [0, 45, 0]},
            {"type": "Orvel.ScaleProxy", "maxScale": 4, "minScale": 2, "speed": 0.5, "CanPlay": false}]})"),
                                             "Pulse");
    Node* n = tpl->Instantiate();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(n->GetComponent<RotateProxy>()->speed, glm::vec3(0, 45, 0));
    auto* pulse = n->GetComponent<Orvel::ScaleProxy>();
    EXPECT_EQ(pulse->maxScale, 4);
    EXPECT_FALSE(pulse->CanPlay);
    EXPECT_EQ(pulse->timer, 3) << "the template's scale is set before the proxy wakes";
}

}  // namespace
