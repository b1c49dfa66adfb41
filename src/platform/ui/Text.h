#pragma once
// Text labels. The text is kept exactly as given, markup included; the
// renderer and anyone who reads what the player sees use plainText(), which
// drops the simple rich-text tags (<b>, <i>, <u>, <s>, <color=...>,
// <size=...>, <alpha=...>, <sup>, <sub> and their closing tags). Anything
// else in angle brackets is text.

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/EnumNames.h"
#include "platform/ui/Graphic.h"

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
EnumNames<TextAnchor> EnumNamesOf(TextAnchor);

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
EnumNames<FontStyle> EnumNamesOf(FontStyle);

// Wrap breaks lines at spaces to fit the rectangle's width (a word longer
// than the width stays whole); Overflow keeps each line as written.
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
EnumNames<HorizontalWrapMode> EnumNamesOf(HorizontalWrapMode);

// Truncate drops the lines that do not fit the rectangle's height whole;
// Overflow draws them past it.
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };
EnumNames<VerticalWrapMode> EnumNamesOf(VerticalWrapMode);

std::string StripRichText(std::string_view text);

// A stretch of text with one look, as the rich-text tags left it. Bold and
// italic add to the label's own style; the rest, when set, replaces the
// label's value.
struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<glm::vec4> color;  // <color=#rrggbb[aa]> or a name
    std::optional<float> size;       // <size=N>, in the label's units
    std::optional<float> alpha;      // <alpha=#aa>, 0..1
};
// The runs of `text` in order; tags that do not change the look (<u>, <s>,
// <sup>, <sub>) and a value that cannot be read are dropped, and a closing tag
// with nothing open is ignored.
std::vector<TextRun> ParseRichText(std::string_view text);

class Text : public Graphic {
public:
    const std::string& text() const { return m_text; }
    void set_text(std::string text) { m_text = std::move(text); }
    std::string plainText() const { return StripRichText(m_text); }

    int fontSize() const { return m_fontSize; }
    void set_fontSize(int size) { m_fontSize = size < 1 ? 1 : size; }
    TextAnchor alignment() const { return m_alignment; }
    void set_alignment(TextAnchor alignment) { m_alignment = alignment; }
    // The style of the whole label; <b> and <i> add to it within the text.
    FontStyle fontStyle() const { return m_fontStyle; }
    void set_fontStyle(FontStyle style) { m_fontStyle = style; }
    HorizontalWrapMode horizontalOverflow() const { return m_horizontalOverflow; }
    void set_horizontalOverflow(HorizontalWrapMode mode) { m_horizontalOverflow = mode; }
    VerticalWrapMode verticalOverflow() const { return m_verticalOverflow; }
    void set_verticalOverflow(VerticalWrapMode mode) { m_verticalOverflow = mode; }
    // Distance between baselines as a multiple of the font's line height.
    float lineSpacing() const { return m_lineSpacing; }
    void set_lineSpacing(float spacing);  // negative or non-finite is 1

    // Every label enabled on an active node, in creation order, kept as they
    // are enabled and disabled: the renderer reads the labels standing in the
    // world from it without searching the scene.
    static const std::vector<Text*>& allEnabled();

    // What the renderer keeps of this label from one frame to the next (its
    // laid-out glyphs, which it lays out again only when what they depend on
    // changes); the renderer's own type, freed with the label.
    struct RenderCache {
        virtual ~RenderCache() = default;
    };
    RenderCache* renderCache() const { return m_renderCache.get(); }
    void set_renderCache(std::unique_ptr<RenderCache> cache) const { m_renderCache = std::move(cache); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string m_text;
    int m_fontSize = 28;
    TextAnchor m_alignment = TextAnchor::MiddleCenter;
    FontStyle m_fontStyle = FontStyle::Normal;
    HorizontalWrapMode m_horizontalOverflow = HorizontalWrapMode::Wrap;
    // Overflow by default, so that a label in a rectangle too low for its
    // font still shows instead of vanishing.
    VerticalWrapMode m_verticalOverflow = VerticalWrapMode::Overflow;
    float m_lineSpacing = 1;
    mutable std::unique_ptr<RenderCache> m_renderCache;
};

// The label of the number effects, on a canvas or standing in the world; its
// own type so that templates and look-ups tell it from a plain label.
class RichText : public Text {};
