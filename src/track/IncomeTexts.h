#pragma once
// The floating dig amounts ("Particle/Text_Income"), kept apart on screen.
// Twenty cars passing two dozen excavators dig several times a second, and
// amounts rising from neighbouring excavators (or from one excavator, car
// after car) used to land on one another until none could be read. Each new
// amount is either added to the one still rising from the same excavator, or
// placed at the first spot beside its excavator where, over the whole of its
// rise, it meets no amount still on screen. An amount that finds no such spot
// is added to a nearby one where that fits, and otherwise goes unshown: the
// dig effect and the money counter still tell of it.
//
// Placement works in screen pixels of the first enabled camera, from the
// template's own rise ("Rise": the "Text" node's position and scale keys), so
// that a changed animation is still kept apart.

#include <optional>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

class RichText;
class Text;

class IncomeTexts {
public:
    static IncomeTexts& Instance();

    // Shows `amount` (already doubled while the boost runs) rising from
    // `anchor` for the excavator `owner`; `doubled` marks it as boosted.
    void Show(const void* owner, const glm::vec3& anchor, double amount, bool doubled);

    // The screen's height in pixels (from the bottom) above which no amount
    // rises: the lower edge of the controls along the top of the screen, set
    // by whoever lays them out; none keeps the amounts inside the screen only.
    void SetCeiling(std::optional<float> y) { m_ceiling = y; }
    // The controls over the level, screen pixels: an amount is moved aside
    // rather than rise behind one, or joins another, or goes unshown.
    void SetControls(std::vector<Rect> controls) { m_controls = std::move(controls); }

    // Where a world-standing label is drawn now, in screen pixels, as the
    // frame builder places it; none without a camera, a font or any glyph.
    static std::optional<Rect> ScreenRect(const Text& label);

    // The amounts shown and still rising, for tests.
    size_t LiveCount();

private:
    struct Live {
        Ref<Node> root;
        Ref<RichText> label;
        const void* owner = nullptr;
        double amount = 0;
        double born = 0;
        bool doubled = false;
        glm::vec2 at{0};  // the root's screen point
        Rect box;         // the label's glyphs about its node at scale 1, pixels
    };
    struct Rise {
        std::optional<AnimTrack> position, scale;
        float length = 0;
        glm::vec2 axes[3]{};  // screen pixels per unit of the text's local x, y, z
    };

    void Forget();
    std::optional<Rect> RectAt(const Live& live, double time) const;
    bool Fits(const Live& candidate, const Live* except) const;
    bool Merge(Live& into, double amount, bool doubled);
    Rect Measure(RichText& label, const std::string& text) const;
    void Apply(Live& live) const;
    void ReadRise(Node& root);

    std::vector<Live> m_live;
    Rise m_rise;
    bool m_riseRead = false;
    std::optional<float> m_ceiling;
    std::vector<Rect> m_controls;
};
