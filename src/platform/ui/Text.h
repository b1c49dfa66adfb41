#pragma once
// Text labels. The text is kept exactly as given, markup included; the
// renderer and anyone who reads what the player sees use plainText(), which
// drops the simple rich-text tags (<b>, <i>, <u>, <s>, <color=...>,
// <size=...>, <alpha=...>, <sup>, <sub> and their closing tags). Anything
// else in angle brackets is text.

#include <optional>
#include <string>
#include <string_view>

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
const char* TextAnchorName(TextAnchor anchor);
std::optional<TextAnchor> TextAnchorFromName(const std::string& name);

std::string StripRichText(std::string_view text);

class Text : public Graphic {
public:
    const std::string& text() const { return m_text; }
    void set_text(std::string text) { m_text = std::move(text); }
    std::string plainText() const { return StripRichText(m_text); }

    int fontSize() const { return m_fontSize; }
    void set_fontSize(int size) { m_fontSize = size < 1 ? 1 : size; }
    TextAnchor alignment() const { return m_alignment; }
    void set_alignment(TextAnchor alignment) { m_alignment = alignment; }

private:
    std::string m_text;
    int m_fontSize = 28;
    TextAnchor m_alignment = TextAnchor::MiddleCenter;
};

// The label of the number effects, on a canvas or standing in the world; its
// own type so that templates and look-ups tell it from a plain label.
class RichText : public Text {};
