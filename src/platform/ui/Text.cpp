#include "platform/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/ui/EnumNames.h"

namespace {
constexpr EnumNames<TextAnchor, 9> kAnchors({{
    {TextAnchor::UpperLeft, "UpperLeft"},
    {TextAnchor::UpperCenter, "UpperCenter"},
    {TextAnchor::UpperRight, "UpperRight"},
    {TextAnchor::MiddleLeft, "MiddleLeft"},
    {TextAnchor::MiddleCenter, "MiddleCenter"},
    {TextAnchor::MiddleRight, "MiddleRight"},
    {TextAnchor::LowerLeft, "LowerLeft"},
    {TextAnchor::LowerCenter, "LowerCenter"},
    {TextAnchor::LowerRight, "LowerRight"},
}});
constexpr EnumNames<FontStyle, 4> kStyles({{
    {FontStyle::Normal, "Normal"},
    {FontStyle::Bold, "Bold"},
    {FontStyle::Italic, "Italic"},
    {FontStyle::BoldAndItalic, "BoldAndItalic"},
}});
constexpr EnumNames<HorizontalWrapMode, 2> kHorizontalModes(
    {{{HorizontalWrapMode::Wrap, "Wrap"}, {HorizontalWrapMode::Overflow, "Overflow"}}});
constexpr EnumNames<VerticalWrapMode, 2> kVerticalModes(
    {{{VerticalWrapMode::Truncate, "Truncate"}, {VerticalWrapMode::Overflow, "Overflow"}}});

constexpr std::string_view kValueTags[] = {"color", "size", "alpha"};
constexpr std::string_view kPlainTags[] = {"b", "i", "u", "s", "sup", "sub"};

bool IsTag(std::string_view inside) {
    const bool closing = inside.starts_with('/');
    if (closing) inside.remove_prefix(1);
    const size_t equals = inside.find('=');
    const std::string_view name = inside.substr(0, equals);
    auto is = [&](std::string_view tag) {
        return name.size() == tag.size() && std::equal(name.begin(), name.end(), tag.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == b;
               });
    };
    const bool valueTag = std::any_of(std::begin(kValueTags), std::end(kValueTags), is);
    const bool plainTag = std::any_of(std::begin(kPlainTags), std::end(kPlainTags), is);
    if (closing) return equals == std::string_view::npos && (valueTag || plainTag);
    return equals == std::string_view::npos ? plainTag : valueTag && equals + 1 < inside.size();
}
}  // namespace

const char* TextAnchorName(TextAnchor anchor) { return kAnchors.Name(anchor); }
std::optional<TextAnchor> TextAnchorFromName(const std::string& name) { return kAnchors.Parse(name); }
const char* FontStyleName(FontStyle style) { return kStyles.Name(style); }
std::optional<FontStyle> FontStyleFromName(const std::string& name) { return kStyles.Parse(name); }
const char* HorizontalWrapModeName(HorizontalWrapMode mode) { return kHorizontalModes.Name(mode); }
std::optional<HorizontalWrapMode> HorizontalWrapModeFromName(const std::string& name) {
    return kHorizontalModes.Parse(name);
}
const char* VerticalWrapModeName(VerticalWrapMode mode) { return kVerticalModes.Name(mode); }
std::optional<VerticalWrapMode> VerticalWrapModeFromName(const std::string& name) { return kVerticalModes.Parse(name); }

void Text::set_lineSpacing(float spacing) { m_lineSpacing = std::isfinite(spacing) && spacing >= 0 ? spacing : 1.0f; }

std::string StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && IsTag(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}
