/*
 * Pairs each window layer and animation kind with its spelling as text; EnumNamesOf uses its
 * argument only to pick the overload, never its value.
 */
#include "ui/base/WindowInfo.h"

namespace {
// A value added to OpenAnimType needs a row here to have a name.
constexpr EnumMember<OpenAnimType> kOpenAnimTypeNames[] = {
    {OpenAnimType::None, "None"},   {OpenAnimType::Position, "Position"},           {OpenAnimType::Scale, "Scale"},
    {OpenAnimType::Alpha, "Alpha"}, {OpenAnimType::ScaleAndAlpha, "ScaleAndAlpha"}, {OpenAnimType::Custom, "Custom"},
};
constexpr EnumMember<WindowType> kWindowTypeNames[] = {
    {WindowType::Normal, "Normal"},
    {WindowType::Modal, "Modal"},
    {WindowType::Tips, "Tips"},
    {WindowType::System, "System"},
};
}  // namespace

EnumNames<OpenAnimType> EnumNamesOf(OpenAnimType) { return kOpenAnimTypeNames; }

EnumNames<WindowType> EnumNamesOf(WindowType) { return kWindowTypeNames; }
