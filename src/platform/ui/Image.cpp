#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/EnumNames.h"

namespace {
constexpr EnumNames<ImageType, 3> kTypes(
    {{{ImageType::Simple, "Simple"}, {ImageType::Filled, "Filled"}, {ImageType::Sliced, "Sliced"}}});
constexpr EnumNames<FillMethod, 5> kFillMethods({{
    {FillMethod::Horizontal, "Horizontal"},
    {FillMethod::Vertical, "Vertical"},
    {FillMethod::Radial90, "Radial90"},
    {FillMethod::Radial180, "Radial180"},
    {FillMethod::Radial360, "Radial360"},
}});
}  // namespace

const char* ImageTypeName(ImageType type) { return kTypes.Name(type); }
std::optional<ImageType> ImageTypeFromName(const std::string& name) { return kTypes.Parse(name); }
const char* FillMethodName(FillMethod method) { return kFillMethods.Name(method); }
std::optional<FillMethod> FillMethodFromName(const std::string& name) { return kFillMethods.Parse(name); }

void Image::set_fillAmount(float amount) { m_fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::set_fillOrigin(int origin) { m_fillOrigin = origin >= 0 && origin <= 3 ? origin : 0; }

void Image::set_border(const glm::vec4& border) {
    for (int i = 0; i < 4; ++i) m_border[i] = std::isfinite(border[i]) && border[i] > 0 ? border[i] : 0.0f;
}
