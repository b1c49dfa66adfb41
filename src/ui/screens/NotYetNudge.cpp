/*
 * Answers a tap on an upgrade that costs too much with a sound, a wiggle of the parent button and
 * the missing amount in place of the price. OnPointerClick starts two separate timers, m_shaken
 * counting up and m_left counting down, and Update runs both. Stop puts back the button's rotation
 * and the price's colour, whichever way the display ends.
 */
#include "ui/screens/NotYetNudge.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "economy/AcNumMgr.h"
#include "economy/ContentInfo.h"
#include "economy/CurrencyMgr.h"
#include "economy/InfoMainMgr.h"
#include "fx/SoundMgr.h"
#include "platform/scene/Node.h"
#include "platform/services/Log.h"
#include "platform/services/Motion.h"
#include "platform/services/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"

namespace {
// The palette's red accent (#ff5a4e) and the text's dark ink (#3b2a1a).
constexpr glm::vec4 kShortRed{1.0f, 0.353f, 0.306f, 1.0f};
constexpr glm::vec4 kInk{0.231f, 0.165f, 0.102f, 1.0f};
// Over kShakeSeconds this gives 9 * 0.36, or a little over three swings.
constexpr float kShakeHertz = 9.0f;
}  // namespace

void NotYetNudge::Awake() {
    m_track = InfoMainMgr::Instance().Track(track);
    Node* button = node()->parent();
    Node* price = button ? button->Find("Text_coin") : nullptr;
    m_price = price ? price->GetComponent<Text>() : nullptr;
    if (!m_track || !m_price) Log::Error("NotYetNudge: " + node()->Path() + " finds no track or price beside it");
}

double NotYetNudge::Shortfall() const {
    // Clamped at zero: with a cost of 50, 38 in hand gives 12 and 60 in hand gives 0.
    if (!m_track || m_track->isMax()) return 0;
    return std::max(0.0, m_track->GetCost() - CurrencyMgr::Instance().Money());
}

void NotYetNudge::OnPointerClick(PointerEventData&) {
    if (Shortfall() <= 0) return;
    if (SoundMgr* sound = SoundMgr::Instance()) sound->PlaySound("nope", kClickVolume);
    Node* button = node()->parent();
    // The wiggle is only seen; with reduced motion the low click and the shortfall say it.
    if (!Motion::reduced()) {
        // The rest pose is taken only when no wiggle is running; a second tap in mid-swing would
        // otherwise save a tilted button as its rest.
        if (button && m_shaken <= 0) m_rest = button->localRotation();
        // Zero means no wiggle, so the timer starts just above it for Update to pick it up.
        m_shaken = 0.0001f;
    }
    if (!m_label) MakeLabel();
    // The colour is saved only on the first tap of a display. A repeated tap would save the
    // see-through colour, and the price would never come back.
    if (m_price && !m_hidPrice) {
        m_priceColour = m_price->color();
        m_price->set_color(glm::vec4(glm::vec3(m_priceColour), 0));
        m_hidPrice = true;
    }
    m_left = kShowSeconds;
    ShowShortfall(Shortfall());
}

void NotYetNudge::ShowShortfall(double shortfall) {
    m_label->set_text("-" + AcNumMgr::ACNum(shortfall, AcNumCdt::Auto, 3));
    m_label->node()->SetActive(true);
}

// The label takes the price's place and style, on the cover so that it is drawn over it.
void NotYetNudge::MakeLabel() {
    Node* labelNode = Node::Create("Text_short", node());
    auto* rect = labelNode->AddComponent<RectTransform>();
    auto* text = labelNode->AddComponent<Text>();
    // The label lies over the cover, so it must let taps through to the cover's click handler.
    text->set_raycastTarget(false);
    text->set_alignment(TextAnchor::MiddleCenter);
    text->set_fontStyle(FontStyle::Bold);
    text->set_horizontalOverflow(HorizontalWrapMode::Overflow);
    text->set_fontSize(30);
    // Anchors and offsets are relative to the parent, and the label's parent is the cover while
    // the price hangs on the button. The two coincide only while the cover fills the same
    // rectangle as the button.
    if (RectTransform* from = m_price ? m_price->node()->GetComponent<RectTransform>() : nullptr) {
        rect->set_anchorMin(from->anchorMin());
        rect->set_anchorMax(from->anchorMax());
        rect->set_pivot(from->pivot());
        rect->set_sizeDelta(from->sizeDelta());
        rect->set_anchoredPosition(from->anchoredPosition());
        text->set_fontSize(m_price->fontSize());
    }
    text->set_color(kShortRed);
    auto* outline = labelNode->AddComponent<Outline>();
    outline->set_effectColor(kInk);
    outline->set_effectDistance({2, -2});
    labelNode->SetActive(false);
    m_label = text;
}

void NotYetNudge::Update() {
    Node* button = node()->parent();
    if (m_shaken > 0 && button) {
        // Unscaled time keeps the wiggle and the label running when the game's time scale is zero.
        m_shaken += Time::unscaledDeltaTime();
        if (m_shaken >= kShakeSeconds) {
            m_shaken = 0;
            button->set_localRotation(m_rest);
        } else {
            const float fade = 1.0f - m_shaken / kShakeSeconds;
            // A sine that fades out linearly. About 0.028 s in, a quarter of a swing, the sine is
            // 1 and the fade 0.92, so the button is turned by some 6.5 degrees.
            const float degrees = kShakeDegrees * fade * std::sin(2 * std::numbers::pi_v<float> * kShakeHertz * m_shaken);
            button->set_localRotation(m_rest * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
        }
    }
    if (m_left <= 0) return;
    m_left -= Time::unscaledDeltaTime();
    const double shortfall = Shortfall();
    if (m_left <= 0 || shortfall <= 0) {
        // Stop also ends the wiggle, so its timer is carried across the call; this matters when
        // the money arrives within the first moments after a tap.
        const float shake = m_shaken;
        Stop();
        m_shaken = shake;  // the wiggle ends on its own
        return;
    }
    ShowShortfall(shortfall);
}

void NotYetNudge::Stop() {
    if (m_shaken > 0) {
        if (Node* button = node()->parent()) button->set_localRotation(m_rest);
        m_shaken = 0;
    }
    if (m_hidPrice && m_price) m_price->set_color(m_priceColour);
    m_hidPrice = false;
    m_left = 0;
    if (m_label) m_label->node()->SetActive(false);
}
