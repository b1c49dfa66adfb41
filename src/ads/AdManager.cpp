#include "ads/AdManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/ads/AdNetwork.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"
#include "platform/services/Time.h"

// The last step may go slightly below zero, and AddDelayTime adds to that rest: from -0.01 the
// next wait is 4.99 seconds.
void WaitLogEvent::Update() {
    if (waitTime > 0) waitTime -= Time::deltaTime();
}

void AdManager::Init() {
    if (m_hasInit) return;
    m_hasInit = true;
    node()->set_keepAlive(true);
    const PreferenceStore& store = PreferenceStore::Current();
    m_rewardAdCount = SavedCount(REWARD_AD_COUNT);
    m_intertitialAdCount = SavedCount(INTERSTITIAL_AD_COUNT);
    AdNetwork& network = AdNetwork::Current();
    network.Initialize();
    // Each start begins ready: the first game event may show an interstitial.
    curInterTime = InterInterval();
    m_isRemoveAD = store.GetInt(REMOVE_AD_KEY, -1) == 1;
    AdNetwork::Subscribe(network.interstitialClosed, Delegate<>(this, &AdManager::OnInterClose), m_subscriptions);
    AdNetwork::Subscribe(network.rewardedClosed, Delegate<>(this, &AdManager::OnRVClose), m_subscriptions);
    AdNetwork::Subscribe(network.rewardedEarned, Delegate<>(this, &AdManager::OnRVRewardUser), m_subscriptions);
    AdNetwork::Subscribe(network.rewardedFailedToShow, Delegate<>(this, &AdManager::OnRVFailedToShow), m_subscriptions);
}

// A negative count was never watched: it plays as none, and the stored value
// stays until the next advertisement writes over it.
int AdManager::SavedCount(const std::string& key) {
    const PreferenceStore& store = PreferenceStore::Current();
    const int saved = store.GetInt(key, 0);
    if (saved >= 0) return saved;
    // Told once, as a reader that loads again would report it again.
    if (store.MarkUnreadable(key))
        Log::Error(fmt::format("AdManager: \"{0}\" holds {1}, which is not a count from 0 to {2}; playing 0", key,
                               saved, std::numeric_limits<int>::max()));
    return 0;
}

// The counts stop at the largest int rather than wrap to a negative one.
int AdManager::OneMore(int count) { return count < std::numeric_limits<int>::max() ? count + 1 : count; }

float AdManager::InterInterval() const { return AdNetwork::Current().settings().interstitialInterval; }

bool AdManager::IsRewardADReady() const { return AdNetwork::Current().IsReady(AdKind::Rewarded); }

bool AdManager::IsInterstitialADReady() const { return AdNetwork::Current().IsReady(AdKind::Interstitial); }

void AdManager::Update() {
    if (!m_hasInit) return;
    interLogEvent.Update();
    rewardLogEvent.Update();
    // Once ready, the clock rests at zero until a show or a paid reward clears the flag.
    if (m_isRemoveAD || isReadyInterTime) return;
    curInterTime += Time::deltaTime();
    if (curInterTime >= InterInterval()) {
        isReadyInterTime = true;
        curInterTime = 0;
    }
}

void AdManager::ShowRewardAD(const std::string& _adName, std::function<void()> doneCallBack,
                             std::function<void()> failedCallBack) {
    Analytics::DesignEvent("ad_" + _adName + "_Reward_BtnClick");
    if (IsRewardADReady()) {
        AdName = _adName;
        rewardDoneCallBack = std::move(doneCallBack);
        rewardFailedCallBack = std::move(failedCallBack);
        Analytics::DesignEvent("ad_" + AdName + "_Reward_Showed");
        AdNetwork::Current().Show(AdKind::Rewarded);
        IsPlayingAD = true;
        m_rewardInFlight = true;
        m_rewardEarned = false;
        return;
    }
    if (!rewardLogEvent.IsReadyLogEvent()) return;
    rewardLogEvent.AddDelayTime();
    Analytics::DesignEvent("ad_Total_Reward_Not_Load");
    Analytics::DesignEvent("ad_" + _adName + "_Reward_Not_Load");
}

void AdManager::OnRVRewardUser() {
    set_RewardAdCount(OneMore(RewardAdCount()));
    Analytics::DesignEvent("ad_" + AdName + "_Reward_Done");
    AdName.clear();
    m_rewardEarned = true;
    RoutineRunner::Current().Start(PayReward(), {}, this);
}

Routine AdManager::PayReward() {
    co_await WaitForSeconds{0.1f};
    m_rewardInFlight = m_rewardEarned = false;
    // Taken out first: the callback may show the next advertisement.
    if (auto done = std::exchange(rewardDoneCallBack, nullptr)) done();
    // What the reward gave (money, a free upgrade, the watched count) is on
    // disk when this frame ends: the player paid for it with the advertisement.
    PreferenceStore::Current().CommitAtFrameEnd();
    ResetInterTime();
}

void AdManager::OnRVFailedToShow() {
    Analytics::DesignEvent("ad_" + AdName + "_Reward_FailedShow");
    // A failed show is no longer on screen either.
    IsPlayingAD = false;
    m_rewardInFlight = false;
    if (auto failed = std::exchange(rewardFailedCallBack, nullptr)) failed();
}

void AdManager::OnRVClose() {
    IsPlayingAD = false;
    // Earned comes just before the close; without it nothing will be paid.
    if (!m_rewardEarned) m_rewardInFlight = false;
}

void AdManager::ShowInterstitialAD() {
    if (m_isRemoveAD || !isReadyInterTime) {
        Log::Info(fmt::format("【Skip Inter! IsRemoveAD_{0}:InterTime_{1}", m_isRemoveAD ? "True" : "False",
                              isReadyInterTime ? "True" : "False"));
        return;
    }
    if (IsInterstitialADReady()) {
        AdNetwork::Current().Show(AdKind::Interstitial);
        set_InterstitialAdCount(OneMore(InterstitialAdCount()));
        isReadyInterTime = false;
        curInterTime = 0;
        IsPlayingAD = true;
        return;
    }
    if (!interLogEvent.IsReadyLogEvent()) return;
    interLogEvent.AddDelayTime();
    Analytics::DesignEvent("ad_Total_Interstitial_Not_Load");
}

// Clears the clock again although the show already did, which drops any time Update added while
// the advertisement was open.
void AdManager::OnInterClose() {
    curInterTime = 0;
    IsPlayingAD = false;
    isReadyInterTime = false;
}

void AdManager::ResetInterTime() {
    isReadyInterTime = false;
    curInterTime = 0;
}

void AdManager::RemoveAds() {
    set_IsRemoveAD(true);
    Log::Info("【Remove Inter AD Success!");
}

// Setting a milestone value a second time reports it a second time.
void AdManager::set_RewardAdCount(int value) {
    m_rewardAdCount = value;
    PreferenceStore::Current().SetInt(REWARD_AD_COUNT, value);
    LogAdCount("Reward", value);
}

void AdManager::set_InterstitialAdCount(int value) {
    m_intertitialAdCount = value;
    PreferenceStore::Current().SetInt(INTERSTITIAL_AD_COUNT, value);
    LogAdCount("Interstitial", value);
}

// The switch is read by the interstitial path alone; rewarded advertisements go on.
void AdManager::set_IsRemoveAD(bool value) {
    m_isRemoveAD = value;
    PreferenceStore::Current().SetInt(REMOVE_AD_KEY, value ? 1 : -1);
}

void AdManager::LogAdCount(const std::string& name, int count) {
    // Exact matches count: a reward count going from 4 to 5 sends "ad_Reward_Count_5", and 6 sends
    // nothing.
    if (std::find(adCountList.begin(), adCountList.end(), count) != adCountList.end())
        Analytics::CustomEvent(fmt::format("ad_{0}_Count_{1}", name, count));
}
