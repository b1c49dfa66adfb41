/*
 * Checks how JSON templates become node trees: transforms, layers, component fields, references
 * between nodes, nested templates, and the errors and limits on the way. Small trees are parsed
 * from inline text, the rest loaded by path below the resource root. Probe notes what its fields
 * held when Awake ran, and LogCapture collects the messages, which are mostly compared whole so
 * that an extra error fails too. The resource root and the template cache are shared by the whole
 * process, so the fixtures set or clear them around a test.
 */
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/GameComponents.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneTemplate.h"
#include "platform/services/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "support/EngineFixture.h"
#include "support/RunRailmine.h"

namespace {
// Has a field of each kind the tests need: numbers, a node, a reference to a component and a list
// of components. The members below them are not registered, so a template cannot set them; they
// record what happened.
struct Probe : Component {
    float speed = 0;
    int count = 0;
    Node* target = nullptr;
    Ref<Probe> peer;
    std::vector<Probe*> peers;

    // No template here gives a speed of -1, so this value means that Awake has not run.
    float speedAtAwake = -1;
    bool targetAtAwake = false;
    int awakes = 0;
    int enables = 0;

    // Copies the fields at this moment, because a test looking at them later could not tell
    // whether they were set before Awake or after it.
    void Awake() override {
        speedAtAwake = speed;
        targetAtAwake = target != nullptr;
        ++awakes;
    }
    void OnEnable() override { ++enables; }
};

class SceneTemplateTest : public EngineFixture {
protected:
    // The cache is cleared once the root has changed, so that a template loaded under another root
    // cannot answer for the same path here.
    void SetUp() override {
        EngineFixture::SetUp();
        Resources::SetRoot(std::string(RAILMINE_TEST_DATA) + "/assets");
        SceneTemplate::ClearCache();
        ComponentRegistry::Get()
            .Register<Probe>("Probe")
            .Field("speed", &Probe::speed)
            .Field("count", &Probe::count)
            .Field("target", &Probe::target)
            .Field("peer", &Probe::peer)
            .Field("peers", &Probe::peers);
    }
    // Undoes SetUp in reverse, leaving neither these templates nor this root to the next test.
    void TearDown() override {
        SceneTemplate::ClearCache();
        Resources::SetRoot({});
        EngineFixture::TearDown();
    }

    // "test" stands where a file name would and begins the logged errors, as in "test: R/N: ...".
    // Malformed inline text throws in parse, before the template code sees it.
    static Node* Build(const char* json) {
        return SceneTemplate::FromJson(nlohmann::json::parse(json), "test")->Instantiate();
    }
};

TEST_F(SceneTemplateTest, BuildsNamesTransformsActiveFlagsAndLayers) {
    LogCapture log;
    Node* root = Build(R"({
        "name": "Bg", "layer": "Dragon", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
        "children": [
            { "name": "World", "active": false, "children": [{ "name": "Map0" }] },
            { "name": "Line", "layer": 8 },
            { }
        ]
    })");
    ASSERT_NE(root, nullptr);
    // No line of any level: leaving out keys, even all of them as the third child does, is not a
    // problem to report.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(root->name(), "Bg");
    EXPECT_EQ(root->localPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(root->localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(root->localScale(), glm::vec3(2));
    // A layer may be given by name or by number: "Dragon" is 9 here, while Line gives 8 directly.
    EXPECT_EQ(root->layer(), 9);
    EXPECT_FALSE(root->Find("World")->activeSelf());
    // The flag is the node's own: Map0 stays active in itself below the inactive World, and Find
    // reaches it there.
    EXPECT_TRUE(root->Find("World/Map0")->activeSelf());
    EXPECT_EQ(root->Find("World/Map0")->layer(), 9) << "an unset layer is the parent's";
    EXPECT_EQ(root->Find("Line")->layer(), 8);
    // Found by index, as the empty object gives no name; it gets "Node".
    EXPECT_EQ(root->GetChild(2)->name(), "Node");
    EXPECT_TRUE(root->activeInHierarchy());
}

TEST_F(SceneTemplateTest, FieldsAndReferencesAreSetBeforeAwake) {
    Node* parent = Node::Create("Parent");
    Node* root = SceneTemplate::FromJson(nlohmann::json::parse(R"({
        "name": "Win",
        "components": [{ "type": "Probe", "speed": 3, "target": "Body/Arm", "peer": "Body/Arm", "peers": ["Body/Arm", ""] }],
        "children": [{ "name": "Body", "children": [
            { "name": "Arm", "components": [{ "type": "Probe", "target": "../..", "peer": ".." }] }
        ]}]
    })"),
                                         "test")
                     ->Instantiate(parent);
    ASSERT_EQ(root->parent(), parent);
    auto* probe = root->GetComponent<Probe>();
    auto* arm = root->Find("Body/Arm")->GetComponent<Probe>();
    EXPECT_EQ(probe->speedAtAwake, 3);
    // The target is a node further down the same tree, so this holds only if the nodes exist and
    // the references are linked before the first Awake.
    EXPECT_TRUE(probe->targetAtAwake);
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(probe->enables, 1);
    EXPECT_EQ(probe->target, root->Find("Body/Arm"));
    EXPECT_EQ(probe->peer.get(), arm);
    // An empty path means the node that holds the component, so the list is the arm's Probe and
    // then the root's own, in the order written.
    EXPECT_EQ(probe->peers, (std::vector<Probe*>{arm, probe}));
    // Paths start at the node holding the component: the first ".." is Body, the second is the
    // root.
    EXPECT_EQ(arm->target, root);
    EXPECT_FALSE(arm->peer) << "Body has no Probe, which is logged";
}

TEST_F(SceneTemplateTest, ARootSavedInactiveAwakesWhenActivated) {
    Node* root = Build(R"({ "active": false, "components": [{ "type": "Probe", "speed": 1 }] })");
    auto* probe = root->GetComponent<Probe>();
    EXPECT_FALSE(root->activeSelf());
    // An inactive root puts off Awake, not the loading of fields: the speed is there when
    // SetActive wakes it below.
    EXPECT_EQ(probe->awakes, 0);
    root->SetActive(true);
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(probe->speedAtAwake, 1);
}

TEST_F(SceneTemplateTest, TemplateReferencesArePlacementsWithOverrides) {
    LogCapture log;
    Node* route = SceneTemplate::Instantiate("Prefab/Test/Route");
    ASSERT_NE(route, nullptr);
    EXPECT_TRUE(log.Lines().empty());
    Node* first = route->Find("Excavator/Excavator (0)");
    Node* second = route->Find("Excavator/Excavator (1)");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->localPosition(), glm::vec3(-4, 0, -8));
    EXPECT_EQ(second->localPosition(), glm::vec3(4, 0, -8));
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(first->layer(), 8) << "the slot's own layer";
    EXPECT_EQ(first->Find("Arm")->localPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(first->GetComponent<Probe>()->target, first->Find("Arm")) << "linked within its own instance";
    EXPECT_EQ(first->GetComponent<Probe>()->awakes, 1);
    // An inactive placement still has its components, but they have not awoken.
    EXPECT_EQ(second->GetComponent<Probe>()->awakes, 0);
    // Compares pointers: a second parse would have made another object.
    EXPECT_EQ(SceneTemplate::Load("Prefab/Test/Slot"), SceneTemplate::Load("Prefab/Test/Slot")) << "parsed once";
}

TEST_F(SceneTemplateTest, LogsEachProblemWithFileAndNodePathAndLoadsTheRest) {
    const struct {
        const char* node;
        // The whole log for the case. A node under test is a child of R, so its path reads R/N;
        // the reference without a name of its own reads R/Slot, from the template. The numbers sit
        // just past a bound: 3000000000 exceeds the int maximum of 2147483647, and layer
        // 4294967304 is 2^32 + 8, which would pass as layer 8 if it were cut to 32 bits before the
        // check.
        const char* error;
    } cases[] = {
        {R"({ "name": "N", "components": [{ "type": "Nope" }] })", "test: R/N: unknown component type \"Nope\""},
        {R"({ "name": "N", "components": [{ "type": "Probe", "colour": 1 }] })",
         "test: R/N: unknown field \"colour\" of Probe"},
        {R"({ "name": "N", "components": [{ "type": "Probe", "speed": "fast" }] })",
         "test: R/N: field \"speed\" of Probe: not a number: \"fast\""},
        {R"({ "name": "N", "components": [{ "type": "Probe", "count": 1e30 }] })",
         "test: R/N: field \"count\" of Probe: not a whole number: 1e+30"},
        {R"({ "name": "N", "components": [{ "type": "Probe", "count": 3000000000 }] })",
         "test: R/N: field \"count\" of Probe: out of range: 3000000000"},
        {R"({ "name": "N", "components": [{ "speed": 1 }] })", "test: R/N: a component is an object with a \"type\""},
        {R"({ "name": "N", "components": [{ "type": "Probe", "target": "Missing" }] })",
         "test: R/N: field \"target\" of Probe: no node \"Missing\""},
        {R"({ "name": "N", "components": [{ "type": "Probe", "peer": ".." }] })",
         "test: R/N: field \"peer\" of Probe: node \"..\" has no Probe"},
        {R"({ "name": "N", "components": [{ "type": "Probe", "target": "../.." }] })",
         "test: R/N: field \"target\" of Probe: \"../..\" leaves the template"},
        {R"({ "name": "N", "components": [{ "type": "Probe", "peers": "Keep" }] })",
         "test: R/N: field \"peers\" of Probe: expected a list of node paths"},
        {R"({ "name": "N", "postion": [1, 2, 3] })", "test: R/N: unknown key \"postion\""},
        {R"({ "name": "N", "position": [1, 2] })", "test: R/N: \"position\": expected an array of 3 numbers"},
        {R"({ "name": "N", "layer": 40 })", "test: R/N: layer 40 is not in 0 to 31"},
        {R"({ "name": "N", "layer": 4294967304 })", "test: R/N: layer 4294967304 is not in 0 to 31"},
        {R"({ "name": "N", "children": {} })", "test: R/N: \"children\" is a list of nodes"},
        {R"({ "template": "Prefab/Test/Missing", "name": "N" })",
         "test: R/N: cannot load template \"Prefab/Test/Missing\""},
        {R"({ "template": "Prefab/Test/Slot", "layer": 3 })",
         "test: R/Slot: unknown key \"layer\" (a template reference overrides name, active, position, rotation and "
         "scale)"},
    };
    for (const auto& c : cases) {
        // Clears the previous case's tree, and the capture below starts empty, so each case is
        // judged alone.
        Engine::Reset();
        LogCapture log;
        auto json = nlohmann::json::parse(R"({ "name": "R", "children": [{ "name": "Keep" }] })");
        // Added after Keep, so the tree holds a good node beside the faulty one.
        json["children"].push_back(nlohmann::json::parse(c.node));
        Node* root = SceneTemplate::FromJson(json, "test")->Instantiate();
        // Comparing with a list of one checks the wording and also that a single fault is not
        // reported twice.
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.error}) << c.node;
        ASSERT_NE(root, nullptr) << c.node;
        EXPECT_NE(root->Find("Keep"), nullptr) << c.node;
        EXPECT_TRUE(root->activeSelf()) << c.node;
    }
}

// Fields set through a component's setter read their numbers unchecked: a
// font size of 1e30 overflowed an int. They are held to their type as plain
// fields are, and keep their default past it.
TEST_F(SceneTemplateTest, FieldsSetThroughSettersAreCheckedAsPlainFieldsAre) {
    // The cases name Text, Canvas and Image, while the SetUp above registers Probe.
    RegisterUiComponents();
    const struct {
        const char* component;
        // Null when the value is good and nothing may be logged. That last case matters: without
        // it, a setter that was never called would pass all the others.
        const char* error;
        std::function<int(Node&)> read;
        // The component's default where the number is refused, such as 28 for a font size, or the
        // number itself where it is accepted.
        int kept;
    } cases[] = {
        {R"({ "type": "Text", "fontSize": 1e30 })", "field \"fontSize\" of Text: not a whole number: 1e+30",
         [](Node& n) { return n.GetComponent<Text>()->fontSize(); }, 28},
        {R"({ "type": "Text", "fontSize": 2.5 })", "field \"fontSize\" of Text: not a whole number: 2.5",
         [](Node& n) { return n.GetComponent<Text>()->fontSize(); }, 28},
        {R"({ "type": "Canvas", "sortingOrder": 3000000000 })",
         "field \"sortingOrder\" of Canvas: out of range: 3000000000",
         [](Node& n) { return n.GetComponent<Canvas>()->sortingOrder(); }, 0},
        {R"({ "type": "Image", "fillOrigin": -1e300 })", "field \"fillOrigin\" of Image: not a whole number: -1e+300",
         [](Node& n) { return n.GetComponent<Image>()->fillOrigin(); }, 0},
        {R"({ "type": "Text", "fontSize": 40 })", nullptr, [](Node& n) { return n.GetComponent<Text>()->fontSize(); },
         40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        Engine::Reset();
        LogCapture log;
        auto json = nlohmann::json::parse(R"({ "name": "R", "components": [] })");
        json["components"].push_back(nlohmann::json::parse(c.component));
        Node* root = SceneTemplate::FromJson(json, "test")->Instantiate();
        ASSERT_NE(root, nullptr);
        // The component sits on the root itself, so the path is just R.
        EXPECT_EQ(log.Texts(LogLevel::Error),
                  c.error ? std::vector<std::string>{std::string("test: R: ") + c.error} : std::vector<std::string>{});
        EXPECT_EQ(c.read(*root), c.kept);
    }
}

TEST_F(SceneTemplateTest, ACycleOfReferencesIsAnError) {
    LogCapture log;
    Node* root = SceneTemplate::Instantiate("Prefab/Test/CycleA");
    // A cycle costs only the placement that would close it: CycleA holds CycleB, whose node Back
    // asks for CycleA again. Back is reported, and the rest of both files is built.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        std::vector<std::string>{"Prefab/Test/CycleB.json: CycleA/CycleB/Back: template cycle "
                                 "Prefab/Test/CycleA.json -> Prefab/Test/CycleB.json -> Prefab/Test/CycleA.json"});
    EXPECT_NE(root->Find("Keep"), nullptr);
    EXPECT_NE(root->Find("CycleB"), nullptr);
}

TEST_F(SceneTemplateTest, MalformedAndMissingFilesYieldNothing) {
    LogCapture log;
    // Load and Instantiate differ here: Load returns null for a missing file without a word, as
    // its caller knows what the file was wanted for.
    EXPECT_EQ(SceneTemplate::Load("Prefab/Test/Missing"), nullptr);
    EXPECT_TRUE(log.Lines().empty()) << "the caller reports a missing template in its own words";
    EXPECT_EQ(SceneTemplate::Instantiate("Prefab/Test/Broken"), nullptr);
    // Two errors for one broken file: the parser's, with its line, and then that of Instantiate,
    // which got no template. The count is asserted since both are indexed below.
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 2u);
    EXPECT_TRUE(log.Texts(LogLevel::Error)[0].starts_with("Prefab/Test/Broken.json: parse error at line 2"))
        << log.Texts(LogLevel::Error)[0];
    EXPECT_EQ(log.Texts(LogLevel::Error)[1], "SceneTemplate: cannot load template \"Prefab/Test/Broken\"");
    EXPECT_EQ(Scene::Current().nodeCount(), 0);
}

// Files that ask for more than a template may have, written for each test.
class SceneTemplateLimits : public SceneTemplateTest {
protected:
    // The base goes first, as it sets the root to the test data, which UseAssets then replaces.
    // The folder has to exist before Write, for ofstream creates files but no directories.
    void SetUp() override {
        SceneTemplateTest::SetUp();
        UseAssets(m_root.path());
        std::filesystem::create_directories(m_root.path() + "/Prefab/T");
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a test loads it.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(m_root.path() + "/Prefab/T/" + name + ".json") << text;
    }

private:
    TempDir m_root;
};

TEST_F(SceneTemplateLimits, AFileBeyondALimitIsRefusedWithOneError) {
    // Well-formed JSON, 200000 levels deep as each round opens an object and an array. Code that
    // recursed once a level could run out of stack before it reported anything.
    const std::string deep = [] {
        std::string text;
        for (int i = 0; i < 100000; ++i) text += R"({"children":[)";
        for (int i = 0; i < 100000; ++i) text += "]}";
        return text;
    }();
    // Each text breaks one limit. 1e400 is too big for a double, so the parser itself refuses it;
    // 1e39 fits a double but not a float, which ends near 3.4e38. The padded file is a valid empty
    // object of 4194304 spaces and two braces, refused for its size alone.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {R"({"position": [1e400, 0, 0]})", "Prefab/T/Huge.json: number overflow parsing '1e400'"},
        {R"({"position": [1e39, 0, 0]})", "Prefab/T/Wide.json: the number 1e+39 is beyond single precision"},
        {deep, "Prefab/T/Deep.json: arrays and objects nest deeper than 64 levels"},
        {"{" + std::string(4 * 1024 * 1024, ' ') + "}",
         "Resources: " + Resources::Root().string() +
             "/Prefab/T/Big.json is 4194306 bytes, more than the 4194304 a "
             "template may have"},
    };
    // The name is what stands between "Prefab/T/", nine characters long, and ".json": the first
    // error gives Huge. Searching for the folder also skips the root path in the last one.
    for (const auto& c : cases) {
        // The file's name is the one the error gives.
        const std::string name =
            c.error.substr(c.error.find("Prefab/T/") + 9, c.error.find(".json") - c.error.find("Prefab/T/") - 9);
        Write(name, c.text);
        LogCapture log;
        EXPECT_EQ(SceneTemplate::Load("Prefab/T/" + name), nullptr) << c.error;
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.error});
    }
}

TEST_F(SceneTemplateLimits, PlacementsThatMultiplyStopAtTheNodeLimit) {
    // Each file places the next twice: 2^16 - 1 nodes from P0 if nothing stopped it.
    for (int i = 0; i < 15; ++i)
        Write("P" + std::to_string(i),
              fmt::format(R"({{"children":[{{"template":"Prefab/T/P{0}"}},{{"template":"Prefab/T/P{0}"}}]}})", i + 1));
    // Ends the chain with a single node. File Pi then makes 2^(16 - i) - 1 nodes: 3 for P14, 16383
    // for P2 and 65535 for P0.
    Write("P15", "{}");
    LogCapture log;
    // 16383 nodes are under the limit of 20000, so this one is built without an error.
    EXPECT_NE(SceneTemplate::Instantiate("Prefab/T/P2"), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{});
    // Removes the tree of P2, so that the count at the end can only find nodes of P0. The log goes
    // on, still empty.
    Engine::Reset();
    // Unlike a faulty node, which is left out alone, passing the node limit refuses the whole
    // instance.
    EXPECT_EQ(SceneTemplate::Instantiate("Prefab/T/P0"), nullptr);
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        std::vector<std::string>{"Prefab/T/P0.json: the instance has more than 20000 nodes; nothing of it is built"});
    Frames(1);
    EXPECT_EQ(Scene::Current().nodeCount(), 0);
}

TEST_F(SceneTemplateLimits, TemplatesPlacedTooDeepAreNotBuilt) {
    for (int i = 0; i < 20; ++i)
        Write("D" + std::to_string(i), fmt::format(R"({{"children":[{{"template":"Prefab/T/D{}"}}]}})", i + 1));
    // A chain of 21 files with one node each stays far from the node limit, so that only the depth
    // can stop it.
    Write("D20", "{}");
    LogCapture log;
    Node* root = SceneTemplate::Instantiate("Prefab/T/D0");
    // What lies above the bound is kept, so there is still a root.
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    // D0 counts as the first level and D15 as the sixteenth. The error names D15, the file that
    // asks for one more, not D16, which is refused.
    EXPECT_TRUE(log.Texts(LogLevel::Error)[0].starts_with("Prefab/T/D15.json: "));
    EXPECT_TRUE(log.Texts(LogLevel::Error)[0].ends_with(": templates placed inside one another more than 16 deep"))
        << log.Texts(LogLevel::Error)[0];
}

// Placements that fan out at the bound logged the same error thousands of
// times; each file that goes too deep is told once.
TEST_F(SceneTemplateLimits, PlacementsTooDeepAreToldOnceAFile) {
    for (int i = 0; i < 16; ++i) {
        const std::string next = fmt::format(R"({{"template":"Prefab/T/F{}"}})", i + 1);
        // F14 places F15 four times, and each of those asks for F16 four times: 16 refusals, all
        // from F15, for which one error is expected.
        const std::string four = next + "," + next + "," + next + "," + next;
        Write("F" + std::to_string(i), fmt::format(R"({{"children":[{}]}})", i >= 14 ? four : next));
    }
    Write("F16", "{}");
    LogCapture log;
    ASSERT_NE(SceneTemplate::Instantiate("Prefab/T/F0"), nullptr);
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.Texts(LogLevel::Error)[0].starts_with("Prefab/T/F15.json: "));
}

// Every template shipped under assets/ instantiates without an error.
using SceneTemplateAssets = EngineFixture;

TEST_F(SceneTemplateAssets, EveryTemplateLoadsCleanly) {
    namespace fs = std::filesystem;
    Resources::SetRoot({});
    // A template already in the cache would not be parsed again, and its errors would be missing
    // from the capture below.
    SceneTemplate::ClearCache();
    RegisterGameComponents();
    const fs::path root = Resources::Root();
    std::error_code ec;
    // Takes every .json file below the root as a template, so a new one is covered without being
    // listed here.
    for (const auto& entry : fs::recursive_directory_iterator(root, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // Turns a file into the form Instantiate takes: relative to the root, without extension
        // and with forward slashes on any platform, such as "Prefab/Test/Route".
        const std::string path = fs::relative(entry.path(), root).replace_extension().generic_string();
        // Nodes and singletons left by one template must not change how the next one loads.
        Engine::Reset();
        ISingleton::DestroyAll();
        LogCapture log;
        EXPECT_NE(SceneTemplate::Instantiate(path), nullptr) << path;
        // Adds a failure for each error and goes on, so one run shows the faults of all templates.
        for (const auto& error : log.Texts(LogLevel::Error)) ADD_FAILURE() << error;
    }
}
}  // namespace
