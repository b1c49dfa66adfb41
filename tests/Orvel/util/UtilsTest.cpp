/*
 * Checks the Orvel::Utils helpers family by family: random picks, weight mirroring, sorting,
 * nearest-position search, time text and the helpers that act on scene nodes. Plain tests pass
 * values, or pointers to two small structs that supply the integer and position interfaces the
 * helpers read through. Tests that draw repeatedly seed the shared Random generator first, so
 * their sampled counts do not hang on what ran before. The last group runs on EngineFixture under
 * another name, because it needs nodes and frames that advance.
 */
#include <map>

#include "Orvel/util/Utils.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"

namespace {
using Orvel::Utils;

// The sorting helpers see a car only through GetValue, which returns level, so two cars with the
// same level are equal to them.
struct Car : Orvel::IIntClass {
    int level;
    char tag;
    Car(int lv, char t) : level(lv), tag(t) {}
    int GetValue() const override { return level; }
    void SetValue(int num) override { level = num; }
};

struct Spot : Orvel::IVector3Class {
    glm::vec3 pos;
    explicit Spot(glm::vec3 p) : pos(p) {}
    glm::vec3 GetPos() const override { return pos; }
    void SetPos(const glm::vec3& p) override { pos = p; }
};

TEST(UtilsRandom, EmptyListsLogAndYieldTheDefault) {
    LogCapture log;
    std::vector<int> empty;
    EXPECT_EQ(Utils::RandomValue(empty), 0);
    EXPECT_EQ(Utils::RandomAndRemove(empty), 0);
    // List and weights are both empty, so their counts agree; the log below shows that the empty
    // list is still what gets reported.
    EXPECT_EQ(Utils::RandomWithWeight(empty, {}), 0);
    // An optional lets the caller tell an empty map from a drawn pair, which a default value could
    // not.
    EXPECT_FALSE(Utils::GetRandomDictionaryItem(std::map<int, int>{}).has_value());
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>(4, "get random list is null"));
}

TEST(UtilsRandom, UniformChoicesReachEveryElementAndRemoveTheOneChosen) {
    // With a fixed seed the 300 draws are repeatable. Even for an arbitrary seed the chance of
    // missing a letter is about 3 * (2/3)^300, which is negligible.
    Random::Seed(11);
    const std::vector<char> letters{'a', 'b', 'c'};
    std::map<char, int> seen;
    for (int i = 0; i < 300; ++i) ++seen[Utils::RandomValue(letters)];
    EXPECT_EQ(seen.size(), 3u);

    // RandomAndRemove shrinks the vector it is given, so it works on a copy. The loop ends only if
    // each call removes an element, and the sorted result shows that the one removed is the one
    // returned.
    std::vector<char> bag = letters;
    std::string drawn;
    while (!bag.empty()) drawn += Utils::RandomAndRemove(bag);
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, "abc");

    const std::map<int, char> dic{{1, 'x'}, {2, 'y'}};
    std::map<int, int> keys;
    for (int i = 0; i < 100; ++i) ++keys[Utils::GetRandomDictionaryItem(dic)->first];
    EXPECT_EQ(keys.size(), 2u);
}

TEST(UtilsRandom, WeightedChoice) {
    Random::Seed(5);
    const std::vector<char> three{'a', 'b', 'c'};
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Utils::RandomWithWeight(three, {0, 0, 5}), 'c');
    // With a total weight of zero there is nothing to draw from, and the first element is the
    // answer.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(Utils::RandomWithWeight(three, {0, 0, 0}), 'a');
    EXPECT_EQ(Utils::RandomWithWeight(std::vector<char>{'z'}, {}), 'z') << "one element needs no weights";

    std::map<char, int> seen;
    // The weights add up to 4, so 'b' is due 3/4 of the draws, 3000 of 4000. The tolerance of 0.03
    // is 120 draws, over four standard deviations of about 27.
    for (int i = 0; i < 4000; ++i) ++seen[Utils::RandomWithWeight(three, {1, 3, 0})];
    EXPECT_EQ(seen['c'], 0);
    EXPECT_NEAR(seen['b'] / 4000.0, 0.75, 0.03);

    LogCapture log;
    // Three elements against two weights log one error and give the first element, not the default
    // that an empty list gives.
    EXPECT_EQ(Utils::RandomWithWeight(three, {1, 1}), 'a');
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"list and weight count is unique"});
}

TEST(UtilsWeights, AdjustWeightsMirrorsWithinTheRange) {
    // Each weight becomes smallest + largest - itself. Here 1 + 7 = 8, so 1 turns into 7, 2 into 6
    // and 7 into 1: the rarest becomes the likeliest.
    std::vector<int> ints{1, 2, 7};
    Utils::AdjustWeights(ints);
    EXPECT_EQ(ints, (std::vector<int>{7, 6, 1}));

    std::vector<float> floats{0.5f, 2.0f, 1.0f};
    Utils::AdjustWeights(floats);
    EXPECT_FLOAT_EQ(floats[0], 2.0f);
    EXPECT_FLOAT_EQ(floats[1], 0.5f);
    EXPECT_FLOAT_EQ(floats[2], 1.5f);

    // Equal weights mirror onto themselves, as in 3 + 3 - 3 = 3, and an empty list has no smallest
    // or largest to work from.
    for (std::vector<int> unchanged : {std::vector<int>{}, {4}, {3, 3, 3}}) {
        const auto before = unchanged;
        Utils::AdjustWeights(unchanged);
        EXPECT_EQ(unchanged, before);
    }
}

// Joins the levels without a separator, so the text is unambiguous only while each level is a
// single digit.
std::string Levels(const std::vector<Car*>& cars) {
    std::string out;
    for (const Car* c : cars) out += std::to_string(c->level);
    return out;
}

TEST(UtilsSort, SortListOrdersByValue) {
    Car a(3, 'a'), b(1, 'b'), c(2, 'c'), d(1, 'd');
    std::vector<Car*> cars{&a, &b, &c, &d};
    Utils::SortList(cars);
    EXPECT_EQ(Levels(cars), "1123");
}

TEST(UtilsSort, SortListForMidBuildsAPeak) {
    // Elements at even indexes keep their order and the others follow in reverse: 1 2 3 4 5 gives
    // 1 3 5, then 4 2, with the largest in the middle.
    const struct {
        std::vector<int> in;
        std::vector<int> out;
    } cases[] = {
        {{1}, {1}},
        {{1, 2}, {1, 2}},
        {{1, 2, 3}, {1, 3, 2}},
        {{1, 2, 3, 4}, {1, 3, 4, 2}},
        {{1, 2, 3, 4, 5}, {1, 3, 5, 4, 2}},
    };
    for (auto c : cases) {
        auto list = c.in;
        Utils::SortListForMid(list);
        EXPECT_EQ(list, c.out) << c.in.size() << " items";
    }
    // Here the input is unordered, so SortListMid has to sort by value before it builds the peak.
    Car a(5, 'a'), b(1, 'b'), c(4, 'c'), d(2, 'd'), e(3, 'e');
    std::vector<Car*> cars{&a, &b, &c, &d, &e};
    Utils::SortListMid(cars);
    EXPECT_EQ(Levels(cars), "13542");
}

TEST(UtilsNear, NearestPositionsWithinTheLimit) {
    // The distances from the origin are 10, 3, 1, 1 and exactly 5, so edge tests the limit itself.
    Spot far({10, 0, 0}), mid({0, 3, 0}), close({0, 0, 1}), tie({1, 0, 0}), edge({0, 0, -5});
    const std::vector<Spot*> spots{&far, &mid, &close, &tie, &edge};
    EXPECT_EQ(Utils::GetNearPos(spots, {0, 0, 0}, 5.0f), &close) << "first of two at the same distance";
    EXPECT_EQ(Utils::GetNearPos(spots, {0, 0, 0}, 1.0f), nullptr) << "strictly closer than the limit";
    EXPECT_EQ(Utils::GetNearPos(spots, {0, 0, 0}, 2, 5.0f), (std::vector<Spot*>{&close, &tie}));
    EXPECT_EQ(Utils::GetNearPos(spots, {0, 0, 0}, 9, 5.0f), (std::vector<Spot*>{&close, &tie, &mid}));
    EXPECT_TRUE(Utils::GetNearPos(spots, {0, 0, 0}, 0, 5.0f).empty());
}

TEST(UtilsTime, TimeDescriptions) {
    // Fractions are dropped, so 61.7 reads as 61 seconds. Minutes may grow past two digits, and a
    // negative time reads as zero but never as dashes.
    const struct {
        float seconds;
        bool containZero;
        const char* text;
    } cases[] = {
        {0, false, "--:--"},  {0, true, "00:00"},    {59.9f, false, "00:59"}, {61.7f, false, "01:01"},
        {599, true, "09:59"}, {600, false, "10:00"}, {6000, false, "100:00"}, {-3, false, "00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::GetTimeDesc(c.seconds, c.containZero), c.text) << c.seconds;
}

using UtilsSceneTest = EngineFixture;

TEST_F(UtilsSceneTest, DelayShowHidesNowAndShowsAfterTheDelay) {
    Node* parts = Node::Create("Excavator");
    Utils::DelayShow(parts, 1.0f);
    EXPECT_FALSE(parts->activeSelf());
    // At 60 frames a second the delay of 1 s ends on frame 60, so frame 59 must still find the
    // node hidden.
    Frames(59);
    EXPECT_FALSE(parts->activeSelf());
    Frames(1);
    EXPECT_TRUE(parts->activeSelf());

    Node* gone = Node::Create("Gone");
    Utils::DelayShow(gone, 0.1f);
    gone->Destroy();
    Frames(10);  // the routine finds the node freed and leaves it be
}

TEST_F(UtilsSceneTest, ChildControlsAndPlacementHelpers) {
    Node* win = Node::Create("Win");
    // The inner calls run first, so bg is made under win, then Dragonslider, then btn.
    Node* btn = Node::Create("btn", Node::Create("Dragonslider", Node::Create("bg", win)));
    auto* marker = btn->AddComponent<Component>();
    EXPECT_EQ(Utils::GetChildControl<Component>(win, "bg/Dragonslider/btn"), marker);
    EXPECT_EQ(Utils::GetChildControl<Component>(win, "bg/Dragonslide/btn"), nullptr);
    EXPECT_EQ(Utils::GetChildControl<Component>(win, "bg"), nullptr) << "a node without the component";
    EXPECT_EQ(Utils::GetChildControl<Component>(btn, ""), marker);
    EXPECT_EQ(Utils::AddMissingComponent<Component>(marker), marker);
    EXPECT_EQ(Utils::AddMissingComponent<Component>(static_cast<Component*>(nullptr)), nullptr);

    win->set_localPosition({1, 2, 3});
    // Two axes are set one after the other; y must keep its 2, and the second call must not undo
    // the first.
    Utils::SetPosZ(win, 9);
    Utils::SetPosX(win, -1);
    EXPECT_EQ(win->localPosition(), glm::vec3(-1, 2, 9));
    win->set_localEulerAngles({0, 30, 0});
    Utils::SetRotX(win, 45);
    const glm::vec3 e = win->localEulerAngles();
    EXPECT_NEAR(e.x, 45, 1e-3);
    EXPECT_NEAR(e.y, 30, 1e-3);
    EXPECT_NEAR(e.z, 0, 1e-3);
    Utils::SetScale(win, 2);
    EXPECT_EQ(win->localScale(), glm::vec3(2));
}

TEST_F(UtilsSceneTest, LookAtRotations) {
    Node* n = Node::Create("Eye");
    n->set_position({1, 5, 1});
    const glm::vec3 target{1, 5, 4};
    // Compares the direction each rotation gives to +Z rather than the quaternions, since q and -q
    // are the same rotation.
    EXPECT_NEAR(glm::distance(Utils::GetLookAtQua(n, target) * glm::vec3(0, 0, 1), glm::vec3(0, 0, 1)), 0, 1e-5);
    // The target's height counts as the difference: (0, 5, 3) normalised.
    const glm::vec3 ignoreY = Utils::GetLookAtQuaIgnoreY(n, target) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::distance(ignoreY, glm::normalize(glm::vec3(0, 5, 3))), 0, 1e-5);
    const glm::vec3 back = Utils::GetLookAtQuaIgnoreYF(n, target) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::distance(back, -ignoreY), 0, 1e-5);
}

}  // namespace
