#pragma once
// A soft "not yet" for a bottom button that the money cannot buy yet. It sits
// on the button's grey cover, which takes the taps the disabled button does
// not: a tap wiggles the button, plays a low click and shows, for a moment,
// how much money is missing where the price stands ("-12", in red, following
// the money as it comes in). It buys nothing, opens nothing and changes no
// rule; a button at its maximum is not a "not yet" and stays quiet.
//
// The bottom buttons' template puts it on each cover, naming the button's track:
//
//   { "name": "gray", "components": [ ..., { "type": "NotYetNudge", "track": "MineCar" } ] }
//
// and it finds the price beside the cover ("../Text_coin").

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "economy/ContentInfo.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerEvents.h"

class Text;

class NotYetNudge : public Component, public IPointerClickHandler {
public:
    NotYetNudge() { DeclarePresentation(); }  // its Update only wiggles and labels

    static constexpr float kShowSeconds = 1.2f;    // the shortfall in place of the price
    static constexpr float kShakeSeconds = 0.36f;  // the button's wiggle
    static constexpr float kShakeDegrees = 7.0f;   // its first swing
    static constexpr float kClickVolume = 0.8f;

    BottomCdt track = BottomCdt::MineCar;  // the button's upgrade track

    // Seconds left of the shortfall on show; 0 when none shows.
    float secondsLeft() const { return m_left; }
    // The shortfall's label, drawn over the cover; null until the first tap.
    Text* shortfallText() const { return m_label.get(); }

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void Update() override;
    // The cover goes when the money is there: the button rests, the price returns.
    void OnDisable() override { Stop(); }

private:
    // The money still missing for the next level; 0 when none (or at the maximum).
    double Shortfall() const;
    void MakeLabel();
    void ShowShortfall(double shortfall);
    void Stop();

    ContentInfo* m_track = nullptr;  // of `track`, on whichever map is played
    Ref<Text> m_price;
    Ref<Text> m_label;
    glm::vec4 m_priceColour{1};
    bool m_hidPrice = false;  // the price is see-through under the shortfall
    float m_left = 0;
    float m_shaken = 0;  // seconds into the wiggle
    glm::quat m_rest{1, 0, 0, 0};  // the button's turn at rest
};
