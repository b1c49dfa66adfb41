/*
 * Checks when the engine calls a component's hooks and what becomes of nodes and components that
 * are switched off, moved or destroyed. Probe writes each hook it receives into one shared list, a
 * test drives the scene with Frames, and Take hands over the list for comparison, so most checks
 * are on the order of events. Destruction is the recurring theme: Destroy only marks an object,
 * and the hooks and the freeing come at the end of the next frame run.
 */
#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/scene/Visuals.h"
#include "support/EngineFixture.h"

namespace {
using ComponentTest = EngineFixture;

std::vector<std::string> g_events;

struct Probe : Component {
    std::string tag;
    explicit Probe(std::string t = "p") : tag(std::move(t)) {}
    void Awake() override { g_events.push_back(tag + ".Awake"); }
    void OnEnable() override { g_events.push_back(tag + ".OnEnable"); }
    void Start() override { g_events.push_back(tag + ".Start"); }
    void Update() override { g_events.push_back(tag + ".Update"); }
    void OnDisable() override { g_events.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(tag + ".OnDestroy"); }
    void OnApplicationFocus(bool focus) override { g_events.push_back(tag + (focus ? ".Focus" : ".Blur")); }
};
struct Other : Component {};
// Only seen: declared at once, or later, once it can tell.
struct Seen : Probe {
    explicit Seen(std::string t) : Probe(std::move(t)) { DeclarePresentation(); }
    void Declare(bool presentation) { DeclarePresentation(presentation); }
};

// Returns the events so far and leaves the list empty, so each check sees only what happened since
// the last call. The list is global and outlives a test, so a test that needs a clean start calls
// this first and ignores the result.
std::vector<std::string> Take() { return std::exchange(g_events, {}); }

TEST_F(ComponentTest, LifecycleRunsInEngineOrder) {
    Take();
    Node* n = Node::Create("n");
    n->AddComponent<Probe>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    // Start comes once, just ahead of the first Update, so two frames give one Start and two
    // Updates.
    Frames(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.Start", "p.Update", "p.Update"}));
    n->Destroy();
    EXPECT_EQ(Take(), std::vector<std::string>{}) << "destruction waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
    EXPECT_EQ(Scene::Current().nodeCount(), 0);
}

TEST_F(ComponentTest, ActivationHooksFireOnlyWhenTheEffectiveStateChanges) {
    Node* parent = Node::Create("parent");
    Node* child = Node::Create("child", parent);
    child->SetActive(false);
    child->AddComponent<Probe>("c");
    EXPECT_EQ(Take(), std::vector<std::string>{}) << "no Awake on an inactive node";

    // With the parent off, switching the child on changes only its own flag. Its Awake waits until
    // the parent is back on and the child is active in the whole hierarchy.
    parent->SetActive(false);
    child->SetActive(true);  // still inactive in the hierarchy
    EXPECT_EQ(Take(), std::vector<std::string>{});
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    EXPECT_TRUE(child->activeInHierarchy());

    // A disabled component hears nothing when its parent is toggled, so the three calls leave a
    // single OnDisable. Enabling it again brings OnEnable without a second Awake.
    child->GetComponent<Probe>()->set_enabled(false);
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable"}));
    child->GetComponent<Probe>()->set_enabled(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(ComponentTest, GetAddAndFindComponents) {
    Node* root = Node::Create("root");
    Node* child = Node::Create("child", root);
    Node* hidden = Node::Create("hidden", root);
    hidden->SetActive(false);
    Probe* p = child->AddComponent<Probe>("a");
    Probe* q = hidden->AddComponent<Probe>("b");

    EXPECT_EQ(root->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), p);
    // The argument true takes in inactive nodes, which is why q on the hidden node is found here
    // and in the last check but not without it.
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true), (std::vector<Probe*>{p, q}));
    EXPECT_EQ(child->GetOrAddComponent<Probe>(), p);
    EXPECT_NE(child->GetOrAddComponent<Other>(), nullptr);
    EXPECT_EQ(Scene::Current().FindAll<Probe>(), (std::vector<Probe*>{p}));
    EXPECT_EQ(Scene::Current().FindAll<Probe>(true), (std::vector<Probe*>{p, q}));
}

TEST_F(ComponentTest, RefsTurnNullWhenTheObjectIsFreed) {
    Node* n = Node::Create("n");
    Ref<Probe> ref = n->AddComponent<Probe>();
    Ref<Node> node = n;
    n->Destroy();
    // The reference still holds after Destroy, because the object lives until the frame ends.
    EXPECT_TRUE(ref);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(node);
}

TEST_F(ComponentTest, ComponentsAddedDuringAFrameStartOnTheNext) {
    struct Spawner : Component {
        void Update() override {
            // The probe is added in the middle of a frame: Awake and OnEnable run within that
            // frame, Start and Update only in the next. The flag keeps the spawner to one probe.
            if (!spawned) node()->AddComponent<Probe>("late"), spawned = true;
        }
        bool spawned = false;
    };
    Node::Create("n")->AddComponent<Spawner>();
    Take();
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"late.Start", "late.Update"}));
}

TEST_F(ComponentTest, DestroyingAComponentLeavesItsNode) {
    Node* n = Node::Create("n");
    Probe* p = n->AddComponent<Probe>();
    Take();
    p->Destroy();
    EXPECT_EQ(n->GetComponent<Probe>(), nullptr) << "a pending destroy is not found any more";
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
    EXPECT_TRUE(n->components().empty());
}

// Both moves are made after Destroy and before the frame that carries it out. A node that was in
// the subtree stays doomed under its new parent, and a node moved in becomes doomed at once.
// Neither may get another Update, and of the four nodes only Pool is left.
TEST_F(ComponentTest, NodesMovedOutOfOrIntoADestroyedSubtreeGoWithIt) {
    Node* doomed = Node::Create("Route");
    Node* movedOut = Node::Create("Excavator", doomed);
    movedOut->AddComponent<Probe>("out");
    Node* keep = Node::Create("Pool");
    Node* movedIn = Node::Create("Car", keep);
    movedIn->AddComponent<Probe>("in");
    Frames(1);
    doomed->Destroy();
    movedOut->SetParent(keep);
    movedIn->SetParent(doomed);
    EXPECT_TRUE(movedIn->destroyPending()) << "it is on its way out with its new parent";
    Take();
    Frames(1);
    const auto events = Take();
    for (const char* tag : {"out", "in"}) {
        EXPECT_NE(std::find(events.begin(), events.end(), std::string(tag) + ".OnDestroy"), events.end()) << tag;
        EXPECT_EQ(std::find(events.begin(), events.end(), std::string(tag) + ".Update"), events.end()) << tag;
    }
    EXPECT_EQ(keep->childCount(), 0) << "no node is left behind that nothing updates or can destroy";
    EXPECT_EQ(Scene::Current().nodeCount(), 1);
}

TEST_F(ComponentTest, ANodeAHookMovesOutWhileItsSubtreeIsFreedIsDestroyedOnce) {
    struct Leaver : Probe {
        Node* refuge = nullptr;
        Leaver() : Probe("leaver") {}
        void OnDisable() override {
            Probe::OnDisable();
            // Moves the node to another parent from inside the freeing of its old one, the moment
            // at which it could be missed or freed twice.
            node()->SetParent(refuge);
        }
    };
    Node* doomed = Node::Create("Route");
    Node* refuge = Node::Create("Pool");
    Node::Create("Excavator", doomed)->AddComponent<Leaver>()->refuge = refuge;
    Frames(1);
    Take();
    doomed->Destroy();
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"leaver.OnDisable", "leaver.OnDestroy"}));
    EXPECT_EQ(refuge->childCount(), 0);
    // Three nodes less the two destroyed leaves one; counting the moved node out twice would give
    // 0.
    EXPECT_EQ(Scene::Current().nodeCount(), 1) << "each node is counted out once";
}

TEST_F(ComponentTest, FocusReachesActiveComponents) {
    Node::Create("a")->AddComponent<Probe>("a");
    Node* b = Node::Create("b");
    b->AddComponent<Probe>("b");
    b->SetActive(false);
    Take();
    Engine::SetFocus(false);
    Engine::SetFocus(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Blur", "a.Focus"}));
}

TEST_F(ComponentTest, KeepAliveRootsSurviveASceneUnload) {
    Node* kept = Node::Create("Launch");
    kept->set_keepAlive(true);
    Node::Create("Level");
    // No frame is run before the roots are checked, so the unload must take effect at once.
    Scene::Current().UnloadNonPersistent();
    ASSERT_EQ(Scene::Current().roots().size(), 1u);
    EXPECT_EQ(Scene::Current().roots()[0].get(), kept);
}
// With visuals off, only components that are not declared as presentation get an Update. A change
// of declaration or activation alters that list and must also change rulesChanges, by which a
// holder of a copy can tell that it is stale. The test compares the counter only for being
// different, not for how far it moved.
TEST_F(ComponentTest, FramesWithVisualsOffStepOnlyTheRulesInSceneOrder) {
    Node* n = Node::Create("n");
    Probe* a = n->AddComponent<Probe>("a");
    Seen* b = n->AddComponent<Seen>("b");
    Probe* c = n->AddComponent<Probe>("c");
    Frames(1);
    Take();
    EXPECT_EQ(b->stepping(), Stepping::Presentation);
    EXPECT_EQ(Scene::Current().updatableRules(), (std::vector<Component*>{a, c}));

    Visuals::set_shown(false);
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "c.Update"}));
    const uint64_t changes = Scene::Current().rulesChanges();
    b->Declare(false);  // already stepped: it joins the rules in its place
    EXPECT_NE(Scene::Current().rulesChanges(), changes);
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "b.Update", "c.Update"}));

    b->Declare(true);
    Visuals::set_shown(true);
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "b.Update", "c.Update"})) << "a window steps everything";
    const uint64_t before = Scene::Current().rulesChanges();
    n->SetActive(false);
    EXPECT_NE(Scene::Current().rulesChanges(), before) << "a copy of the list would hold components no longer stepped";
    EXPECT_TRUE(Scene::Current().updatableRules().empty());
}
}  // namespace
