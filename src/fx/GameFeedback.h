#pragma once
// The game's sound and touch feedback, in one place: every button click
// clicks and dips its button, and the bus's events of play sound as they
// happen (a dig, a purchase, a hatched egg). Sounds go through SoundMgr, so
// one name sounds at most once in its cool-down however fast digs come.
// Lives on the start-up node beside SoundMgr.

#include "core/Send.h"
#include "platform/scene/Component.h"

class Button;

class GameFeedback : public Component {
public:
    // The press response: the button's node dips to this share of its size and back.
    static constexpr float kPressScale = 0.92f;
    // Digs come by the dozen a second late in the game: kept well under the other sounds.
    static constexpr float kDigVolume = 0.35f;

    static void OnButtonClick(Button& button);

protected:
    void Awake() override { InitMsg(); }
    void OnDestroy() override { ClearMsg(); }

private:
    void InitMsg();
    void ClearMsg();
    void OnDig(const Args&);
    void OnPurchase(const Args&);
    void OnEggBought(const Args&);

    Subscriptions subscriptions;  // the bus, removed by ClearMsg
};
