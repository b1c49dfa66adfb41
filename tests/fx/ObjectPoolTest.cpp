/*
 * Checks how the object pool loads, hands out and takes back nodes, using two small templates
 * written to a temporary folder. A request by folder and name looks up the template in GODic,
 * loading it on first use, and then reuses a free node from poolDic or makes a new one under the
 * pool's root. Recycle switches the node off and files it, and a later request brings it back. The
 * tests look into both tables directly, so their keys are part of what is checked.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fx/ObjectPool.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneTemplate.h"
#include "platform/services/Log.h"
#include "support/EngineFixture.h"

namespace {
namespace fs = std::filesystem;

// A throwaway assets root with two templates of the same name in two folders.
class ObjectPoolTest : public EngineFixture {
protected:
    // The process id keeps test processes that run at the same time out of each other's files.
    fs::path root = fs::temp_directory_path() / ("railmine-pool-" + std::to_string(::getpid()));
    ObjectPool* pool = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        Write("Prefab/Particle/MoneyFx.json", R"({"position": [1, 2, 3], "children": [{"name": "Spark"}]})");
        Write("Prefab/Bg/MoneyFx.json", R"({"children": [{"name": "Ground"}]})");
        UseAssets(root);
        pool = &ObjectPool::Instance();
        pool->Init();
    }
    void TearDown() override {
        // The engine is taken down first, while the files it was pointed at still exist.
        EngineFixture::TearDown();
        fs::remove_all(root);
    }
    void Write(const std::string& path, const std::string& json) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << json;
    }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
    EXPECT_NEAR(glm::distance(a, b), 0, 1e-4) << what;
}

TEST_F(ObjectPoolTest, AFirstRequestLoadsTheTemplateFromItsFolder) {
    Node* fx = pool->Get("Particle", "MoneyFx", false);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->name(), "MoneyFx(Clone)");
    EXPECT_EQ(fx->parent(), pool->PoolTrans());
    EXPECT_EQ(pool->PoolTrans()->name(), "Pool");
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_EQ(fx->localPosition(), glm::vec3(1, 2, 3)) << "a new node has the template's placement";
    EXPECT_NE(fx->Find("Spark"), nullptr);
    EXPECT_EQ(pool->GODic.count("MoneyFx"), 1u);

    // The first folder decides what the name stands for.
    Node* other = pool->Get("Bg", "MoneyFx", false);
    EXPECT_NE(other, fx);
    EXPECT_NE(other->Find("Spark"), nullptr);
    EXPECT_EQ(other->Find("Ground"), nullptr);
}

TEST_F(ObjectPoolTest, ARecycledNodeComesBackWhereItWasInTheWorld) {
    Node* fx = pool->Get("Particle", "MoneyFx", false);
    Node* holder = Node::Create("Holder");
    holder->set_position({10, 0, 0});
    holder->set_localScale(glm::vec3(2));
    // Without keeping the world position, the local (1, 2, 3) now counts from the holder. At x 10
    // and scale 2 that gives (12, 4, 6) in the world, with a world scale of 2.
    fx->SetParent(holder, false);
    fx->set_localEulerAngles({0, 90, 0});
    const glm::vec3 worldPos = fx->position();
    const glm::quat worldRot = fx->rotation();
    const glm::vec3 worldScale = fx->lossyScale();

    EXPECT_EQ(pool->Recycle(fx, false), fx);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_EQ(fx->parent(), holder) << "a recycled node keeps its parent";

    const int nodes = Scene::Current().nodeCount();
    Node* again = pool->Get("Particle", "MoneyFx", false);
    EXPECT_EQ(again, fx);
    EXPECT_TRUE(again->activeSelf());
    // The move back under the pool's root happens on this request, not in Recycle. The local
    // values have to be worked out again there, or the node would jump when the holder's offset
    // and scale fall away.
    EXPECT_EQ(again->parent(), pool->PoolTrans());
    ExpectNear(again->position(), worldPos, "position");
    EXPECT_NEAR(std::abs(glm::dot(again->rotation(), worldRot)), 1, 1e-5);
    ExpectNear(again->lossyScale(), worldScale, "scale");
    EXPECT_EQ(Scene::Current().nodeCount(), nodes) << "reuse creates no node";

    Node* target = Node::Create("Target");
    target->set_position({-5, 0, 0});
    pool->Recycle(again, false);
    EXPECT_EQ(pool->Get("Particle", "MoneyFx", target, false)->parent(), target);
    ExpectNear(fx->position(), worldPos, "the named parent keeps the world position too");
}

TEST_F(ObjectPoolTest, ReuseTakesTheOldestFirstAndResetsPlacementOnRequest) {
    Node* a = pool->Get("Particle", "MoneyFx", false);
    Node* b = pool->Get("Particle", "MoneyFx", false);
    a->set_localScale(glm::vec3(3));
    a->set_localEulerAngles({10, 20, 30});
    pool->Recycle(a, false);
    pool->Recycle(b, false);
    // The last argument asks for a reset: local position and angles go to zero. With false, the
    // node keeps the placement it was handed back with.
    Node* first = pool->Get("Particle", "MoneyFx", true);
    EXPECT_EQ(first, a);
    EXPECT_EQ(pool->Get("Particle", "MoneyFx", false), b);
    EXPECT_EQ(first->localPosition(), glm::vec3(0));
    ExpectNear(first->localEulerAngles(), glm::vec3(0), "angles");
    EXPECT_EQ(first->localScale(), glm::vec3(3)) << "the scale is left alone";
    // Both nodes are out again, so this request has to make a third one.
    EXPECT_NE(pool->Get("Particle", "MoneyFx", false), a) << "the free list is empty again";
}

TEST_F(ObjectPoolTest, HandBackFilesByNameOnceAndMayReturnToThePoolRoot) {
    Node* fx = pool->Get("Particle", "MoneyFx", Node::Create("Elsewhere"), false);
    fx->set_position({4, 5, 6});
    LogCapture log;
    pool->Recycle(fx, true);
    // A second hand-back is refused with a warning. Filed twice, the same node could be given to
    // two callers at once.
    pool->Recycle(fx, true);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"ObjectPool: MoneyFx(Clone) is already back in the pool"});
    EXPECT_EQ(pool->poolDic["MoneyFx(Clone)"].size(), 1u);
    EXPECT_EQ(fx->parent(), pool->PoolTrans());
    ExpectNear(fx->position(), {4, 5, 6}, "world position kept");

    // A renamed node is filed under its new name.
    Node* renamed = pool->Get("Particle", "MoneyFx", false);
    renamed->set_name("Other");
    // The list is chosen by the name the node has when it is handed back, not by the template it
    // was made from.
    pool->Recycle(renamed, false);
    EXPECT_EQ(pool->poolDic["Other"].size(), 1u);
}

TEST_F(ObjectPoolTest, FreeNodesDestroyedWithTheirParentAreSkipped) {
    Node* holder = Node::Create("Holder");
    Node* a = pool->Get("Particle", "MoneyFx", holder, false);
    Node* b = pool->Get("Particle", "MoneyFx", false);
    pool->Recycle(a, false);
    pool->Recycle(b, false);
    holder->Destroy();
    // A frame runs so that the destruction is complete. The first node was filed first and would
    // be next in line, so getting the second shows that the dead entry was passed over.
    Frames(1);
    EXPECT_EQ(pool->Get("Particle", "MoneyFx", false), b);
}

TEST_F(ObjectPoolTest, AMissingTemplateYieldsNothingAndIsNotRemembered) {
    LogCapture log;
    EXPECT_EQ(pool->Get("Particle", "Nope", false), nullptr);
    // Without a folder the template is looked for directly under Prefab, as the second logged path
    // shows.
    EXPECT_EQ(pool->Get("Nope", false), nullptr);
    // A failed load stores nothing, so a later request for the same name tries the file again.
    EXPECT_TRUE(pool->GODic.empty());
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"Failed Load_UIPrefab from Prefab/Particle/Nope",
                                                                    "Failed Load_UIPrefab from Prefab/Nope"}));
}

TEST_F(ObjectPoolTest, ClearForgetsListsAndTemplatesButDestroysNothing) {
    Node* fx = pool->Get("Particle", "MoneyFx", false);
    pool->Recycle(fx, false);
    pool->Clear();
    EXPECT_TRUE(pool->poolDic.empty());
    EXPECT_TRUE(pool->GODic.empty());
    Node* fresh = pool->Get("Bg", "MoneyFx", false);
    EXPECT_NE(fresh, fx);
    EXPECT_NE(fresh->Find("Ground"), nullptr) << "after Clear the next folder decides again";
    // Destruction could be put off to the end of the frame, so one frame is run before the old
    // node is read to show that it is still alive.
    Frames(1);
    EXPECT_EQ(fx->name(), "MoneyFx(Clone)");
}

}  // namespace
