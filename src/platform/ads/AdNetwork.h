#pragma once
// The engine's ad network: our own, local, and it sends nothing anywhere. It
// "loads" an advertisement of each kind a fill delay after the last one was
// used, shows it as an in-house card on a canvas of its own in front of every
// other layer, counts the card down in game time, and tells its subscribers
// what happened through four events, lists of the engine's listeners
// (platform/scene/Delegate.h), so that a subscriber freed without leaving is
// skipped, not called:
//
//   interstitial closed      the player (or the end of a headless countdown) closed an interstitial
//   rewarded closed          a rewarded advertisement left the screen, watched or not
//   rewarded earned          it was watched to the end; raised just before its close
//   rewarded failed to show  it could not be shown
//
// Events are raised in the network's step of the frame after their cause, so a
// subscriber never runs inside its own call to Show. The close button appears
// when the countdown ends; with closeWhenDone (headless, no one to tap) the
// advertisement closes by itself then. Settings come from the text asset
// "Config/AdNetwork" (see docs/ads.md); what is missing or bad there keeps its
// default with a warning.

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Delegate.h"
#include "platform/scene/Object.h"
#include "platform/services/EnumNames.h"

class Node;
class Text;

struct AdNetworkSettings {
    // The most each setting may be, in seconds: an hour to load, ten minutes
    // on screen, a day between interstitials.
    static constexpr float kMostFillDelay = 3600;
    static constexpr float kMostShowSeconds = 600;
    static constexpr float kMostInterval = 86400;

    float fillDelay = 2;              // seconds of game time to load the next advertisement
    float rewardedSeconds = 15;       // countdown of a rewarded advertisement
    float interstitialSeconds = 5;    // countdown of an interstitial
    float interstitialInterval = 60;  // least seconds between two interstitials, for the facade

    // Reads "name value" lines; '#' starts a comment.
    static AdNetworkSettings Parse(std::string_view text, std::string_view source);
};

enum class AdKind { Rewarded, Interstitial };
EnumNames<AdKind> EnumNamesOf(AdKind);

// What happens to the next advertisement shown (and, for complete and
// close-early, to the one on screen at once).
enum class AdOutcome { Complete, CloseEarly, Fail };

class AdNetwork : public Lifetime {
public:
    using Event = DelegateList<>;
    static constexpr const char* kSettingsPath = "Config/AdNetwork";
    static constexpr const char* kCardTemplate = "Ads/AdCard";

    static AdNetwork& Current();
    // A fresh network (tests, Engine::Reset): nothing loaded, nothing showing.
    static void Reset();

    // Loads the settings and starts filling both kinds.
    void Initialize();
    // Adjusts the settings read at each Initialize before they are used; none
    // (the game's way) keeps the file's. Only the balancing tool sets one.
    using SettingsTuner = void (*)(AdNetworkSettings&);
    static void SetSettingsTuner(SettingsTuner tuner);
    bool initialized() const { return m_initialized; }
    const AdNetworkSettings& settings() const { return m_settings; }

    bool IsReady(AdKind kind) const;
    // Shows the loaded advertisement of that kind; false (nothing shown) when
    // none is loaded or one is already on screen. A rewarded one planned to
    // fail raises "failed to show" instead.
    bool Show(AdKind kind);
    bool IsShowing() const { return m_showing; }
    AdKind showingKind() const { return m_showingKind; }
    // Seconds of countdown left on screen; 0 when nothing shows.
    float SecondsLeft() const { return m_showing ? m_left : 0; }

    // The card's close button: closes once the countdown is over.
    void OnCloseClick();
    bool closeWhenDone = true;

    // Scripted control. Ready loads both kinds now and keeps filling; unready
    // drops what is loaded and loads nothing until ready again.
    void SetFill(bool fill);
    bool filling() const { return m_fill; }
    // Complete ends the advertisement on screen now, watched; close-early ends
    // it now, not watched; with none on screen the next one shown does so
    // (close-early half way through its countdown). Fail makes the next
    // rewarded advertisement fail to show.
    void Plan(AdOutcome outcome);

    // The network's part of a frame: pending events, loading, the countdown.
    void Step(float dt);

    Event interstitialClosed, rewardedClosed, rewardedEarned, rewardedFailedToShow;
    // Adds a listener to one of the events above, for good or until
    // `subscriptions` removes it.
    static void Subscribe(Event& event, const Delegate<>& listener) { event.Add(listener, kWhat); }
    static void Subscribe(Event& event, const Delegate<>& listener, Subscriptions& subscriptions) {
        subscriptions.Add(event, listener, kWhat);
    }

private:
    struct Slot {
        bool loaded = false;
        float fillLeft = 0;
    };
    Slot& SlotOf(AdKind kind) { return kind == AdKind::Rewarded ? m_rewarded : m_interstitial; }
    const Slot& SlotOf(AdKind kind) const { return kind == AdKind::Rewarded ? m_rewarded : m_interstitial; }
    void Use(Slot& slot);
    void Finish(bool watched);
    void Raise(Event& event);
    Node* Card();
    void ShowCard(bool visible);
    void RefreshCard();

    AdNetworkSettings m_settings;
    bool m_initialized = false;
    bool m_fill = true;
    Slot m_rewarded, m_interstitial;
    bool m_showing = false;
    AdKind m_showingKind = AdKind::Rewarded;
    float m_left = 0;
    float m_closeEarlyAt = -1;  // seconds left at which a planned early close happens
    AdOutcome m_plan = AdOutcome::Complete;
    std::vector<Event*> m_pending;
    Ref<Node> m_card;
    Subscriptions m_cardListeners;  // the card's close button, which outlives a network reset

    static constexpr const char* kWhat = "AdNetwork";
};
