/*
 * Builds node trees from JSON templates and checks that the fields arrive in the components. Each
 * test registers the UI component types, parses the text, makes a template with
 * SceneTemplate::FromJson, instantiates it and looks up nodes by path to read their components
 * back. One test covers field conversion and the reporting of bad values, the other covers where
 * elements land with and without a given position. The expected positions are local ones, measured
 * from the parent's origin, which is its pivot.
 */
#include "UiTestSupport.h"
#include "platform/scene/SceneTemplate.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"

namespace {
using UiComponentsTest = UiFixture;

TEST_F(UiComponentsTest, TemplatesBuildAWindowWithItsControls) {
    RegisterUiComponents();
    auto json = nlohmann::json::parse(R"({
      "name": "NormalPanel",
      "components": [
        { "type": "CanvasScaler", "matchWidthOrHeight": 0.2 },
        { "type": "Canvas", "sortingOrder": 1 }
      ],
      "children": [
        { "name": "bg", "components": [
            { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
              "sizeDelta": [0, 120], "anchoredPosition": [0, -10] },
            { "type": "Image", "sprite": "ui/bar", "color": [1, 0.5, 0, 1], "imageType": "Filled",
              "fillMethod": "Horizontal", "fillAmount": 0.25 },
            { "type": "CanvasGroup", "alpha": 0.5 },
            { "type": "Button", "interactable": false }
          ],
          "children": [
            { "name": "Text", "components": [
                { "type": "RichText", "text": "<b>Level</b> 5", "fontSize": 40, "alignment": "UpperLeft",
                  "fontStyle": "Bold", "horizontalOverflow": "Overflow", "verticalOverflow": "Truncate",
                  "lineSpacing": 1.2, "raycastTarget": false },
                { "type": "Outline", "effectColor": [0, 0, 0, 1], "effectDistance": [2, -2] }
            ]},
            { "name": "Frame", "components": [
                { "type": "Image", "sprite": "Atlas/UI/panel", "imageType": "Sliced", "border": [32, 30, 32, -4],
                  "preserveAspect": true, "fillOrigin": 2, "fillClockwise": false }
            ]},
            { "name": "Bad", "components": [
                { "type": "Image", "fillMethod": "Spiral" },
                { "type": "Text", "fontStyle": "Heavy" },
                { "type": "Canvas", "renderMode": "Hologram" }
            ]}
          ]}
      ]})");
    // Captures from before the template is read, so errors from reading and from instantiating
    // both count.
    LogCapture log;
    Node* panel = SceneTemplate::FromJson(json, "test")->Instantiate();
    ASSERT_NE(panel, nullptr);
    // The whole list is compared, so the well-formed nodes must log nothing. Each message gives
    // the template's name, the node's path, the field and the component; the order is that of the
    // components in the JSON.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "test: NormalPanel/bg/Bad: field \"fillMethod\" of Image: unknown fill method \"Spiral\"",
                  "test: NormalPanel/bg/Bad: field \"fontStyle\" of Text: unknown font style \"Heavy\"",
                  "test: NormalPanel/bg/Bad: field \"renderMode\" of Canvas: unknown render mode \"Hologram\"",
              }));
    EXPECT_EQ(panel->GetComponent<Canvas>()->sortingOrder(), 1);
    // Exact comparison works because 0.2 is narrowed to the same float as the literal 0.2f.
    EXPECT_EQ(panel->GetComponent<CanvasScaler>()->matchWidthOrHeight(), 0.2f);

    Node* bg = panel->Find("bg");
    auto* rect = bg->GetComponent<RectTransform>();
    // The anchors span the parent's width, so the size delta of 0 leaves the full 750. Vertically
    // both anchors are at 1, so the delta of 120 is the height itself.
    EXPECT_TRUE(Near(rect->rect().size(), {750, 120}));
    // The top edge of the 1334 high canvas is 667 above its centre. The pivot is at the top of the
    // bar, so the anchored -10 puts it at 657.
    EXPECT_TRUE(Near(glm::vec2(bg->localPosition()), {0, 667 - 10}));
    auto* image = bg->GetComponent<Image>();
    EXPECT_EQ(image->sprite(), "ui/bar");
    EXPECT_EQ(image->color(), glm::vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(image->type(), ImageType::Filled);
    EXPECT_EQ(image->fillMethod(), FillMethod::Horizontal);
    EXPECT_EQ(image->fillAmount(), 0.25f);
    EXPECT_EQ(bg->GetComponent<CanvasGroup>()->alpha(), 0.5f);
    EXPECT_FALSE(bg->GetComponent<Button>()->interactable());

    auto* label = panel->Find("bg/Text")->GetComponent<RichText>();
    ASSERT_NE(label, nullptr);
    // The markup tags are left out of the plain text.
    EXPECT_EQ(label->plainText(), "Level 5");
    EXPECT_EQ(label->fontSize(), 40);
    EXPECT_EQ(label->alignment(), TextAnchor::UpperLeft);
    EXPECT_EQ(label->fontStyle(), FontStyle::Bold);
    EXPECT_EQ(label->horizontalOverflow(), HorizontalWrapMode::Overflow);
    EXPECT_EQ(label->verticalOverflow(), VerticalWrapMode::Truncate);
    EXPECT_EQ(label->lineSpacing(), 1.2f);
    EXPECT_FALSE(label->raycastTarget());
    auto* outline = panel->Find("bg/Text")->GetComponent<Outline>();
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->effectColor(), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(outline->effectDistance(), glm::vec2(2, -2));

    // A negative border side reads as none rather than turning the slice inside out.
    auto* frame = panel->Find("bg/Frame")->GetComponent<Image>();
    EXPECT_EQ(frame->type(), ImageType::Sliced);
    // Only the negative fourth side changes, from -4 to 0; the other three are kept as given.
    EXPECT_EQ(frame->border(), glm::vec4(32, 30, 32, 0));
    EXPECT_TRUE(frame->preserveAspect());
    EXPECT_EQ(frame->fillOrigin(), 2);
    EXPECT_FALSE(frame->fillClockwise());
    // An unknown name costs only its field: the component is still added and the property keeps
    // its default, here Radial360 and, for the font style, Normal.
    EXPECT_EQ(panel->Find("bg/Bad")->GetComponent<Image>()->fillMethod(), FillMethod::Radial360);
    EXPECT_EQ(panel->Find("bg/Bad")->GetComponent<Text>()->fontStyle(), FontStyle::Normal);
}

// A label that fills a bottom-pivoted strip sits on the strip, not half below
// it where the strip's origin is.
TEST_F(UiComponentsTest, AnElementLeftUnplacedSitsOnItsAnchors) {
    RegisterUiComponents();
    auto json = nlohmann::json::parse(R"({
      "name": "Strip", "components": [{ "type": "RectTransform", "pivot": [0.5, 0], "sizeDelta": [320, 38] }],
      "children": [
        { "name": "Label", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] }]},
        { "name": "Placed", "components": [
            { "type": "RectTransform", "anchoredPosition": [5, 6], "sizeDelta": [10, 10] }]}
      ]})");
    Node* strip = SceneTemplate::FromJson(json, "test")->Instantiate();
    ASSERT_NE(strip, nullptr);
    // The strip's origin is at its bottom edge, so its 38 units run from 0 to 38 and its middle is
    // at 19. The label gives no anchored position and pivots at its centre, so it must land at 19
    // and not at 0.
    EXPECT_TRUE(Near(glm::vec2(strip->Find("Label")->localPosition()), {0, 19}));
    // With no anchors given, the element hangs from the strip's middle at (0, 19), and its
    // anchored (5, 6) is added to that, giving (5, 25).
    EXPECT_TRUE(Near(glm::vec2(strip->Find("Placed")->localPosition()), {5, 19 + 6}));
}
}  // namespace
