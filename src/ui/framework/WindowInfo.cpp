/*
 * Translates window layers and animation kinds to text and back through two constant tables;
 * parsing returns an optional, so callers must handle a name without a value.
 */
#include "ui/framework/WindowInfo.h"

#include "platform/ui/EnumNames.h"

namespace {
// The row counts, 4 here and 6 below, are written by hand: a new enum value needs both a row and a
// higher count.
constexpr EnumNames<WindowType, 4> kWindowTypes({{
    {WindowType::Normal, "Normal"},
    {WindowType::Modal, "Modal"},
    {WindowType::Tips, "Tips"},
    {WindowType::System, "System"},
}});
constexpr EnumNames<OpenAnimType, 6> kOpenAnimTypes({{
    {OpenAnimType::None, "None"},
    {OpenAnimType::Position, "Position"},
    {OpenAnimType::Scale, "Scale"},
    {OpenAnimType::Alpha, "Alpha"},
    {OpenAnimType::ScaleAndAlpha, "ScaleAndAlpha"},
    {OpenAnimType::Custom, "Custom"},
}});
}  // namespace

const char* WindowTypeName(WindowType type) { return kWindowTypes.Name(type); }
std::optional<WindowType> WindowTypeFromName(const std::string& name) { return kWindowTypes.Parse(name); }
const char* OpenAnimTypeName(OpenAnimType type) { return kOpenAnimTypes.Name(type); }
std::optional<OpenAnimType> OpenAnimTypeFromName(const std::string& name) { return kOpenAnimTypes.Parse(name); }
