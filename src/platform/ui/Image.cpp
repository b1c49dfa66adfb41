#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/EnumNames.h"

namespace {
constexpr EnumNames<ImageType, 2> kTypes({{{ImageType::Simple, "Simple"}, {ImageType::Filled, "Filled"}}});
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
