/*
 * Splits text with simple tags into runs of one look each, or strips the tags, and also keeps the
 * list of enabled labels and the names of the text enums. Stripping and parsing go through the
 * same walker, so they agree on what is a tag and what is plain text. Anything that is not a
 * recognised tag stays in the text as written.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/compat/Charconv.h"
#include "platform/scene/EnabledList.h"

namespace {
constexpr EnumMember<VerticalWrapMode> kVerticalWrapModeNames[] = {
    {VerticalWrapMode::Truncate, "Truncate"},
    {VerticalWrapMode::Overflow, "Overflow"},
};
constexpr EnumMember<HorizontalWrapMode> kHorizontalWrapModeNames[] = {
    {HorizontalWrapMode::Wrap, "Wrap"},
    {HorizontalWrapMode::Overflow, "Overflow"},
};
constexpr EnumMember<FontStyle> kFontStyleNames[] = {
    {FontStyle::Normal, "Normal"},
    {FontStyle::Bold, "Bold"},
    {FontStyle::Italic, "Italic"},
    {FontStyle::BoldAndItalic, "BoldAndItalic"},
};
constexpr EnumMember<TextAnchor> kTextAnchorNames[] = {
    {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
    {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
    {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
    {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
    {TextAnchor::LowerRight, "LowerRight"},
};

// An opening value tag must carry "=value" and an opening plain tag must not. Of the plain tags
// only b and i change a run; the others are just taken out of the text.
constexpr std::string_view kValueTags[] = {"color", "size", "alpha"};
constexpr std::string_view kPlainTags[] = {"b", "i", "u", "s", "sup", "sub"};

struct Tag {
    bool closing = false;
    std::string name;  // lower case
    // A view into the text being walked, so it must not outlive that text.
    std::string_view value;
};

// The tag spelled between '<' and '>', when it is one of the simple tags.
std::optional<Tag> ReadTag(std::string_view inside) {
    Tag tag;
    tag.closing = inside.starts_with('/');
    if (tag.closing) inside.remove_prefix(1);
    const size_t equals = inside.find('=');
    // With no '=' the count is npos and the whole text is the name. The cast to unsigned char is
    // needed because tolower is undefined for negative values.
    for (char c : inside.substr(0, equals)) tag.name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto is = [&](std::string_view known) { return tag.name == known; };
    const bool valueTag = std::any_of(std::begin(kValueTags), std::end(kValueTags), is);
    const bool plainTag = std::any_of(std::begin(kPlainTags), std::end(kPlainTags), is);
    if (tag.closing)
        return equals == std::string_view::npos && (valueTag || plainTag) ? std::optional(tag) : std::nullopt;
    if (equals == std::string_view::npos) return plainTag ? std::optional(tag) : std::nullopt;
    // Turns down "<b=1>" and "<size=>", which then stay in the text.
    if (!valueTag || equals + 1 >= inside.size()) return std::nullopt;
    tag.value = inside.substr(equals + 1);
    return tag;
}

// Calls `onText` with each stretch of plain text and `onTag` with each tag, in order.
template <class OnText, class OnTag>
void WalkRichText(std::string_view text, OnText onText, OnTag onTag) {
    size_t plainStart = 0, i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                if (auto tag = ReadTag(text.substr(i + 1, close - i - 1))) {
                    if (i > plainStart) onText(text.substr(plainStart, i - plainStart));
                    onTag(*tag);
                    i = plainStart = close + 1;
                    continue;
                }
            }
        }
        // Moves on by one character, not past the '>', so a tag after a stray '<' is still found:
        // "a<x<b>c" gives the text "a<x", the tag b and the text "c".
        ++i;
    }
    if (text.size() > plainStart) onText(text.substr(plainStart));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "#rgb" digits in pairs: "#rrggbb", "#rrggbbaa", "#aa"; none when malformed.
std::optional<std::vector<float>> HexBytes(std::string_view value) {
    // The '#' and whole pairs make an odd length, so an even one is malformed. A lone '#' gives an
    // empty list, which is why callers check the count.
    if (!value.starts_with('#') || value.size() % 2 == 0) return std::nullopt;
    std::vector<float> bytes;
    for (size_t i = 1; i + 1 < value.size(); i += 2) {
        const int hi = HexDigit(value[i]), lo = HexDigit(value[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "#80" gives 8 * 16 + 0 = 128, about 0.502.
        bytes.push_back(static_cast<float>(hi * 16 + lo) / 255.0f);
    }
    return bytes;
}

std::optional<glm::vec4> ParseColor(std::string_view value) {
    if (value.size() > 1 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
    static const std::pair<std::string_view, glm::vec4> kNames[] = {
        {"white", {1, 1, 1, 1}}, {"black", {0, 0, 0, 1}}, {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}}, {"blue", {0, 0, 1, 1}},  {"yellow", {1, 0.92f, 0.016f, 1}},
    };
    // Names are compared as written, so they match in lower case only, although tag names match in
    // either case.
    for (const auto& [name, color] : kNames)
        if (value == name) return color;
    const auto bytes = HexBytes(value);
    if (!bytes || (bytes->size() != 3 && bytes->size() != 4)) return std::nullopt;
    // Three bytes mean an opaque colour: "#ff8000" becomes 1, 0.502, 0, 1.
    return glm::vec4((*bytes)[0], (*bytes)[1], (*bytes)[2], bytes->size() == 4 ? (*bytes)[3] : 1.0f);
}

std::optional<float> ParseSize(std::string_view value) {
    float size = 0;
    const auto [end, ec] = compat::FromChars(value.data(), value.data() + value.size(), size);
    // The number must fill the whole value, so "24px" is refused. Writing the test as !(size > 0)
    // refuses NaN along with zero and negative sizes.
    if (ec != std::errc() || end != value.data() + value.size() || !(size > 0) || !std::isfinite(size))
        return std::nullopt;
    return size;
}
}  // namespace

// The argument only selects the overload by its type; its value is not used.
EnumNames<VerticalWrapMode> EnumNamesOf(VerticalWrapMode) { return kVerticalWrapModeNames; }

EnumNames<HorizontalWrapMode> EnumNamesOf(HorizontalWrapMode) { return kHorizontalWrapModeNames; }

EnumNames<FontStyle> EnumNamesOf(FontStyle) { return kFontStyleNames; }

EnumNames<TextAnchor> EnumNamesOf(TextAnchor) { return kTextAnchorNames; }

namespace {
EnabledList<Text>& EnabledLabels() {
    // Made on first use, so a label can be enabled before this file's other statics are set up.
    static EnabledList<Text> labels;
    return labels;
}
}  // namespace

const std::vector<Text*>& Text::allEnabled() { return EnabledLabels().items(); }

void Text::OnEnable() { EnabledLabels().Add(this); }

void Text::OnDisable() { EnabledLabels().Remove(this); }

// A negative, infinite or NaN spacing falls back to 1; zero is kept.
void Text::set_lineSpacing(float spacing) { m_lineSpacing = std::isfinite(spacing) && spacing >= 0 ? spacing : 1.0f; }

std::string StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    WalkRichText(
        text, [&](std::string_view plain) { out += plain; }, [](const Tag&) {});
    return out;
}

// Each stretch of plain text becomes a run with the look open at that point.
// "a<b>b<size=30>c</size></b>" gives "a" plain, "b" bold, and "c" bold at size 30. Each kind of
// tag is tracked apart from the others, so tags of different kinds need not nest properly, and
// tags left open last to the end of the text.
std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<TextRun> runs;
    // Each open tag of a kind pushes its value (one that cannot be read keeps
    // the current look), and its closing tag pops it.
    int bold = 0, italic = 0;
    std::vector<std::optional<glm::vec4>> colors;
    std::vector<std::optional<float>> sizes, alphas;
    const auto top = [](const auto& stack) { return stack.empty() ? std::nullopt : stack.back(); };
    const auto apply = [&](auto& stack, const Tag& tag, auto parsed) {
        if (!tag.closing)
            stack.push_back(parsed ? parsed : top(stack));
        else if (!stack.empty())
            stack.pop_back();
    };
    WalkRichText(
        text,
        [&](std::string_view plain) {
            runs.push_back({std::string(plain), bold > 0, italic > 0, top(colors), top(sizes), top(alphas)});
        },
        [&](const Tag& tag) {
            const int step = tag.closing ? -1 : 1;
            // Held at zero so that a stray closing tag does not cancel a later opening one: in
            // "</b>x<b>y" the y is bold.
            if (tag.name == "b") bold = std::max(0, bold + step);
            if (tag.name == "i") italic = std::max(0, italic + step);
            if (tag.name == "color") apply(colors, tag, ParseColor(tag.value));
            if (tag.name == "size") apply(sizes, tag, ParseSize(tag.value));
            if (tag.name == "alpha") {
                const auto bytes = HexBytes(tag.value);
                // Takes exactly one byte, such as "#80". The run carries it beside the colour,
                // whose own alpha is left as it was.
                apply(alphas, tag, bytes && bytes->size() == 1 ? std::optional((*bytes)[0]) : std::nullopt);
            }
        });
    return runs;
}
