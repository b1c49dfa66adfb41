#include "fx/GameFeedback.h"

#include <glm/glm.hpp>
#include <optional>

#include "fx/SoundMgr.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"

namespace {
// Runs one button's dip, always from the size the button rests at, so taps
// in quick succession restart it instead of shrinking the button step by step.
class PressPunch : public Component {
public:
    void Punch() {
        if (!m_rest) m_rest = node()->localScale();
        m_punch.Kill();
        node()->set_localScale(*m_rest);
        const glm::vec3 rest = *m_rest;
        m_punch = Sequence::Create();
        m_punch.Append(Tweens::Scale(node(), rest * GameFeedback::kPressScale, 0.06f));
        m_punch.Append(Tweens::Scale(node(), rest, 0.09f));
        // Buttons are tapped while the game is paused too.
        m_punch.SetUnscaledTime();
    }

protected:
    // A window hidden mid-dip must not keep the small size.
    void OnDisable() override {
        m_punch.Kill();
        if (m_rest) node()->set_localScale(*m_rest);
    }

private:
    std::optional<glm::vec3> m_rest;
    Sequence m_punch;
};
}  // namespace

void GameFeedback::OnButtonClick(Button& button) {
    SoundMgr::Instance()->PlaySound("button");
    button.node()->GetOrAddComponent<PressPunch>()->Punch();
}

void GameFeedback::InitMsg() {
    Button::SetClickFeedback(&GameFeedback::OnButtonClick);
    Send::RegisterView(SendType::MoneyAdd, Listener(this, &GameFeedback::OnDig), subscriptions);
    Send::RegisterMsg(SendType::ContentInfoChange, Listener(this, &GameFeedback::OnPurchase), subscriptions);
    Send::RegisterMsg(SendType::DragonIndex, Listener(this, &GameFeedback::OnEggBought), subscriptions);
}

void GameFeedback::ClearMsg() {
    Button::SetClickFeedback(nullptr);
    subscriptions.RemoveAll();
}

void GameFeedback::OnDig(const Args&) { SoundMgr::Instance()->PlaySound("dig", kDigVolume); }

void GameFeedback::OnPurchase(const Args&) { SoundMgr::Instance()->PlaySound("purchase"); }

void GameFeedback::OnEggBought(const Args&) { SoundMgr::Instance()->PlaySound("dragon"); }
