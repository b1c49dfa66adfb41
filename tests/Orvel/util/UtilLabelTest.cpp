/*
 * Tests the helpers that write to UI elements: label text from numbers, dates, formats and
 * language keys, sprites, colours, and pointer listeners. The fixture gives the tests a fresh
 * label and points resource loading at the test assets. Bad input is expected to leave a defined
 * result and a log entry, so those cases check both.
 */
#include "Orvel/util/Utils.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "refdata/RefLanguage.h"
#include "support/EngineFixture.h"

namespace {
using Orvel::Utils;

class UtilLabelTest : public EngineFixture {
protected:
    Text* label = nullptr;
    // The base set-up runs first, since the label's node is created in the scene that it prepares.
    void SetUp() override {
        EngineFixture::SetUp();
        Resources::SetRoot(std::string(RAILMINE_TEST_DATA) + "/assets");
        label = Node::Create("Label")->AddComponent<Text>();
    }
    // The resource root and the language cache are static, so they are reset here to keep one
    // test's entries out of the next.
    void TearDown() override {
        EngineFixture::TearDown();
        Resources::SetRoot({});
        RefLanguage::cacheMap.clear();
    }
};

TEST_F(UtilLabelTest, NumbersDatesAndFormats) {
    const struct {
        float value;
        const char* text;
    } numbers[] = {{1.5f, "1.5"}, {3, "3"}, {-0.25f, "-0.25"}, {0.1f, "0.1"}};
    for (const auto& n : numbers) {
        Util::SetText(label, n.value);
        EXPECT_EQ(label->text(), n.text);
    }
    // Month and day are written without leading zeros.
    Util::SetText(label, std::chrono::year_month_day{std::chrono::year{2024}, std::chrono::March, std::chrono::day{7}});
    EXPECT_EQ(label->text(), "2024-3-7");

    // The double is above the int range and still prints in full, without exponent or decimals;
    // the bool prints as True.
    Util::SetTextFormat(label, "{0} needs {1} coins, {2}: {3}", {std::string("Map 2"), 2500000000.0, 7, true});
    EXPECT_EQ(label->text(), "Map 2 needs 2500000000 coins, 7: True");
    Util::SetTextFormat(label, "Please wait, AD not ready", {});
    EXPECT_EQ(label->text(), "Please wait, AD not ready");

    LogCapture log;
    Util::SetTextFormat(label, "{0} and {1}", {1});
    EXPECT_EQ(label->text(), "{0} and {1}") << "a format that does not fit shows as written";
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    // A null label is accepted, and the call has no effect to check beyond returning.
    Util::SetTextFormat(nullptr, "{0}", {1});
}

TEST_F(UtilLabelTest, LanguageKeysShowTheirTextOrTheKey) {
    RefLanguage hello;
    hello.Key = "hello";
    hello.CN = "你好";
    // Filling the cache directly gives the lookup a known entry.
    RefLanguage::cacheMap["hello"] = hello;
    Util::SetText(label, std::string("hello"));
    EXPECT_EQ(label->text(), "你好");
    LogCapture log;
    Util::SetText(label, "missing");
    EXPECT_EQ(label->text(), "missing");
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"No language text for key missing"});
}

TEST_F(UtilLabelTest, SpritesAreAssignedAlsoWhenMissing) {
    Node* icon = Node::Create("Icon");
    icon->AddComponent<RectTransform>()->set_sizeDelta({50, 50});
    auto* image = icon->AddComponent<Image>();
    // The last argument asks for the sprite's own size; with false the rect keeps its 50 by 50.
    Util::SetSprite(image, "Coin", "Pack", false);
    EXPECT_EQ(image->sprite(), "Atlas/Pack/Coin");
    EXPECT_EQ(icon->GetComponent<RectTransform>()->sizeDelta(), glm::vec2(50, 50));
    Utils::SetSprite(image, "Coin", "Pack", true);
    EXPECT_EQ(icon->GetComponent<RectTransform>()->sizeDelta(), glm::vec2(1, 1)) << "the sprite's own size";

    LogCapture log;
    Util::SetSprite(image, "Nope", "Pack", true);
    // The sprite set earlier is cleared, so a missing one does not leave the old picture showing.
    EXPECT_EQ(image->sprite(), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sprite is null Pack/Nope"));

    auto* sr = Node::Create("Coin")->AddComponent<SpriteRenderer>();
    Utils::SetSprite(sr, "Coin", "Pack");
    EXPECT_EQ(sr->sprite(), "Atlas/Pack/Coin");
    // The cast picks the Image overload, which a bare nullptr would not settle.
    Util::SetSprite(static_cast<Image*>(nullptr), "Coin", "Pack", true);
}

TEST_F(UtilLabelTest, AlphaAndColourReplaceTheirChannelsOnly) {
    label->set_color({0.1f, 0.2f, 0.3f, 0.4f});
    Util::SetAlpha(label, 0.9f);
    EXPECT_EQ(label->color(), glm::vec4(0.1f, 0.2f, 0.3f, 0.9f));
    // The alpha of 0 passed here is ignored, and the label keeps 0.9.
    Utils::SetRGB(label, {1, 0, 0, 0});
    EXPECT_EQ(label->color(), glm::vec4(1, 0, 0, 0.9f));
}

TEST(UtilsColor, HexTextAndBack) {
    EXPECT_EQ(Utils::ColorToHex({1, 0, 0, 1}), "FF0000");
    // 0.5 * 255 = 127.5 rounds to 128, which is 80 in hex. 1.5 and -1 are clamped to FF and 00,
    // and alpha is not written.
    EXPECT_EQ(Utils::ColorToHex({0.5f, 1.5f, -1, 0}), "80FF00");
    // Short forms double each digit, so the 8 in #0F08 becomes 88, or 136. Colour names are
    // matched without regard to case.
    const struct {
        const char* hex;
        glm::vec4 color;
    } cases[] = {
        {"#FF0000", {1, 0, 0, 1}},          {"#00ff0080", {0, 1, 0, 128 / 255.0f}}, {"#F00", {1, 0, 0, 1}},
        {"#0F08", {0, 1, 0, 136 / 255.0f}}, {"navy", {0, 0, 128 / 255.0f, 1}},      {"Red", {1, 0, 0, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::HexToColor(c.hex), c.color) << c.hex;
    LogCapture log;
    for (const char* bad : {"FF0000", "#FF000", "#GG0000", "nocolour", ""})
        EXPECT_EQ(Utils::HexToColor(bad), glm::vec4(0));
    EXPECT_EQ(log.Texts(LogLevel::Error).front(), "Hex FF0000 To Color Failed!");
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 5u);
}

TEST_F(UtilLabelTest, PointerListenersJoinTheFirstEntryOfTheirType) {
    auto* trigger = Node::Create("Pad")->AddComponent<EventTrigger>();
    int downs = 0, ups = 0;
    // The actions are kept in named objects because RemoveListener has to be given the same one
    // that was added.
    const UiAction<BaseEventData&> down([&](BaseEventData&) { ++downs; });
    const UiAction<BaseEventData&> up([&](BaseEventData&) { ++ups; });
    Util::AddListener(trigger, EventTriggerType::PointerDown, down);
    Util::AddListener(trigger, EventTriggerType::PointerUp, up);
    Util::AddListener(trigger, EventTriggerType::PointerUp, down);
    // Three listeners make two entries: the second one for PointerUp joins the entry that is
    // already there.
    EXPECT_EQ(trigger->triggers().size(), 2u);

    PointerEventData data;
    trigger->OnPointerUp(data);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(downs, 1);
    Util::RemoveListener(trigger, EventTriggerType::PointerUp, down);
    trigger->OnPointerUp(data);
    trigger->OnPointerDown(data);
    EXPECT_EQ(ups, 2);
    // The second up event no longer reaches down, so its count goes from 1 to 2 through the down
    // event alone.
    EXPECT_EQ(downs, 2) << "removed from the up entry only";
}

}  // namespace
