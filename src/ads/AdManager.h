#pragma once
// The one door between the game and advertising, over the engine's ad network.
//
//   if (!AdManager::Instance()->IsRewardADReady()) { toast "Please wait, AD not ready"; return; }
//   AdManager::Instance()->ShowRewardAD("DoubleSpeed", [this] { SuccessAD(); });
//
// A rewarded advertisement pays 0.1 s of game time after the network reports
// the reward, so that it has left the screen first; the done callback runs
// once. Interstitials come from game events and show only when an interval
// of play has passed since the last interstitial or paid reward; a skipped
// one is logged. The counts of watched advertisements persist and report
// their milestones (1, 5, 10, 15, 20) to analytics; "REMOVE_NO_KEY" = 1
// switches interstitials off for good.

#include <functional>
#include <string>
#include <vector>

#include "core/SingletonMonoBehavior.h"
#include "platform/scene/Delegate.h"
#include "platform/scene/Routine.h"

// Lets a "not loaded" report through at most once per DELAY_TIME seconds.
class WaitLogEvent {
public:
    enum class Kind { Interstitial, Rewarded };
    static constexpr float DELAY_TIME = 5;

    explicit WaitLogEvent(Kind kind) : kind(kind) {}
    bool IsReadyLogEvent() const { return waitTime <= 0; }
    void AddDelayTime() { waitTime += DELAY_TIME; }
    void Update();  // every frame
    void RemoveTime() { waitTime = 0; }

    float waitTime = 0;
    Kind kind;
};

class AdManager : public SingletonMonoBehavior<AdManager> {
public:
    float curInterTime = 0;  // play time towards the next interstitial
    std::string AdName;      // placement of the rewarded advertisement on screen
    bool isReadyInterTime = false;
    std::function<void()> rewardDoneCallBack;
    std::function<void()> rewardFailedCallBack;
    WaitLogEvent interLogEvent{WaitLogEvent::Kind::Interstitial};
    WaitLogEvent rewardLogEvent{WaitLogEvent::Kind::Rewarded};
    const std::vector<int> adCountList{1, 5, 10, 15, 20};
    const std::string REWARD_AD_COUNT = "PLAYER_AD_COUNT";
    const std::string INTERSTITIAL_AD_COUNT = "PLAYER_INTERSTITIAL_AD_COUNT";
    static constexpr const char* REMOVE_AD_KEY = "REMOVE_NO_KEY";
    bool IsPlayingAD = false;  // an advertisement is on screen; informational

    // Loads the counts, subscribes to the network's events and starts it.
    void Init();

    bool IsRewardADReady() const;
    // From the show of a rewarded advertisement until it has paid, failed or
    // closed unwatched: its reward may still come, so an offer must not also
    // be taken without it (the card is gone a frame before the reward is known).
    bool IsRewardInFlight() const { return m_rewardInFlight; }
    // Shows a rewarded advertisement under a placement; `doneCallBack` runs
    // once when it pays out. When none is ready nothing runs (callers check
    // IsRewardADReady first and tell the player).
    void ShowRewardAD(const std::string& _adName, std::function<void()> doneCallBack,
                      std::function<void()> failedCallBack = {});
    bool IsInterstitialADReady() const;
    // Shows an interstitial when the interval and the switch allow.
    void ShowInterstitialAD();
    // The game never shows a banner; the network has none.
    bool IsBannerADReady() const { return false; }
    void ShowBannerAD() {}
    void HideBannerAD() {}
    // Switches interstitials off for good.
    void RemoveAds();

    int RewardAdCount() const { return m_rewardAdCount; }
    void set_RewardAdCount(int value);  // saves and reports a milestone
    int InterstitialAdCount() const { return m_intertitialAdCount; }
    void set_InterstitialAdCount(int value);  // saves and reports a milestone
    bool IsRemoveAD() const { return m_isRemoveAD; }
    void set_IsRemoveAD(bool value);  // saves 1 or -1

    // The configured least time between interstitials, in seconds.
    float InterInterval() const;

protected:
    void Update() override;

private:
    void OnInterClose();
    void OnRVClose();
    void OnRVRewardUser();
    void OnRVFailedToShow();
    void ResetInterTime();
    void LogAdCount(const std::string& name, int count);
    static int SavedCount(const std::string& key);
    static int OneMore(int count);
    Routine PayReward();

    int m_rewardAdCount = 0;
    int m_intertitialAdCount = 0;
    bool m_isRemoveAD = false;
    bool m_hasInit = false;
    bool m_rewardInFlight = false;
    bool m_rewardEarned = false;  // the one in flight was watched; its payment waits 0.1 s
    Subscriptions m_subscriptions;  // the network's events, left with the manager
};
