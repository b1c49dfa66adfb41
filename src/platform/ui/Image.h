#pragma once
// A sprite drawn in a rectangle, tinted by the colour. A filled image shows
// only the part given by its fill amount, cut by its fill method (a level
// bar, a radial timer).

#include <optional>
#include <string>

#include "platform/ui/Graphic.h"

enum class ImageType { Simple = 0, Filled = 1 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
const char* ImageTypeName(ImageType type);
std::optional<ImageType> ImageTypeFromName(const std::string& name);
const char* FillMethodName(FillMethod method);
std::optional<FillMethod> FillMethodFromName(const std::string& name);

class Image : public Graphic {
public:
    // Resource path of the sprite; empty draws the plain colour.
    const std::string& sprite() const { return m_sprite; }
    void set_sprite(std::string path) { m_sprite = std::move(path); }
    ImageType type() const { return m_type; }
    void set_type(ImageType type) { m_type = type; }
    FillMethod fillMethod() const { return m_fillMethod; }
    void set_fillMethod(FillMethod method) { m_fillMethod = method; }
    float fillAmount() const { return m_fillAmount; }
    void set_fillAmount(float amount);  // clamped to [0, 1]

private:
    std::string m_sprite;
    ImageType m_type = ImageType::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    float m_fillAmount = 1;
};
