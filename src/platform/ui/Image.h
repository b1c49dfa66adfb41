#pragma once
// A sprite drawn in a rectangle, tinted by the colour. A sliced image keeps
// its sprite's border unstretched (panel and button frames: the corners stay
// as drawn, the edges stretch one way, the middle both). A filled image shows
// only the part given by its fill amount, cut by its fill method from its fill
// origin (a level bar, a radial timer).

#include <optional>
#include <string>

#include "platform/services/EnumNames.h"
#include "platform/ui/Graphic.h"

enum class ImageType { Simple = 0, Filled = 1, Sliced = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
EnumNames<ImageType> EnumNamesOf(ImageType);
EnumNames<FillMethod> EnumNamesOf(FillMethod);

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
    // Where the fill starts, 0 to 3. Horizontal: 0 left, 1 right. Vertical:
    // 0 bottom, 1 top (a linear fill reads 2 and 3 as 0 and 1). Radial90: the
    // corner 0 bottom left, 1 top left, 2 top right, 3 bottom right.
    // Radial180 and Radial360: the edge 0 bottom, 1 left, 2 top, 3 right.
    int fillOrigin() const { return m_fillOrigin; }
    void set_fillOrigin(int origin);  // outside 0..3 is 0
    bool fillClockwise() const { return m_fillClockwise; }
    void set_fillClockwise(bool clockwise) { m_fillClockwise = clockwise; }

    // The unstretched border of a sliced image in sprite pixels, [left,
    // bottom, right, top]; drawn at one canvas unit per pixel, shrunk in
    // proportion when the rectangle is smaller than two borders.
    const glm::vec4& border() const { return m_border; }
    void set_border(const glm::vec4& border);  // negative or non-finite sides are 0
    // A simple or filled image keeps the sprite's aspect inside its rectangle.
    bool preserveAspect() const { return m_preserveAspect; }
    void set_preserveAspect(bool preserve) { m_preserveAspect = preserve; }

private:
    std::string m_sprite;
    ImageType m_type = ImageType::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    float m_fillAmount = 1;
    int m_fillOrigin = 0;
    bool m_fillClockwise = true;
    glm::vec4 m_border{0, 0, 0, 0};
    bool m_preserveAspect = false;
};
