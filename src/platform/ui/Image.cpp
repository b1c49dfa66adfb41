/*
 * Holds the name tables of the image enums and the setters that replace unusable numbers, so the
 * stored fill amount, origin and border stay within their ranges.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr EnumMember<FillMethod> kFillMethodNames[] = {
    {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"},   {FillMethod::Radial90, "Radial90"},
    {FillMethod::Radial180, "Radial180"},   {FillMethod::Radial360, "Radial360"},
};
constexpr EnumMember<ImageType> kImageTypeNames[] = {
    {ImageType::Simple, "Simple"},
    {ImageType::Filled, "Filled"},
    {ImageType::Sliced, "Sliced"},
};
}  // namespace

EnumNames<FillMethod> EnumNamesOf(FillMethod) { return kFillMethodNames; }

EnumNames<ImageType> EnumNamesOf(ImageType) { return kImageTypeNames; }

void Image::set_fillAmount(float amount) { m_fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

// An origin of 4 becomes 0, not the nearest valid value 3.
void Image::set_fillOrigin(int origin) { m_fillOrigin = origin >= 0 && origin <= 3 ? origin : 0; }

void Image::set_border(const glm::vec4& border) {
    // Sides are judged one by one: {8, -1, inf, 4} becomes {8, 0, 0, 4}.
    for (int i = 0; i < 4; ++i) m_border[i] = std::isfinite(border[i]) && border[i] > 0 ? border[i] : 0.0f;
}
