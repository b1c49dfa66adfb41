/*
 * Runs advertisements as a small state machine driven by Step. Each kind has a slot that fills
 * over time; Show empties the slot and starts the countdown, and Finish ends it, whether the cause
 * is the countdown, the close button or a plan. Results are only queued in m_pending, and the next
 * Step raises them before it does anything else. The card on screen merely mirrors this state:
 * countdown and events go on even when its template can't be instantiated.
 */
#include "platform/ads/AdNetwork.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>

#include "platform/compat/Charconv.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneTemplate.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {
// Reset replaces the object held here, so a reference from Current does not survive it, nor do
// events still queued.
std::unique_ptr<AdNetwork>& TheNetwork() {
    static std::unique_ptr<AdNetwork> network = std::make_unique<AdNetwork>();
    return network;
}

std::string_view Trim(std::string_view s) {
    // The carriage return is in the set so that files with Windows line endings parse the same.
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

constexpr EnumMember<AdKind> kAdKindNames[] = {
    {AdKind::Rewarded, "Rewarded"},
    {AdKind::Interstitial, "Interstitial"},
};
}  // namespace

EnumNames<AdKind> EnumNamesOf(AdKind) { return kAdKindNames; }

AdNetworkSettings AdNetworkSettings::Parse(std::string_view text, std::string_view source) {
    AdNetworkSettings settings;
    // Each bound keeps the countdown's whole seconds in an int and lets a
    // frame's step still move a float of that size; a card that never counts
    // down would take every tap for good.
    const struct {
        const char* name;
        float AdNetworkSettings::*field;
        // Highest accepted value, itself included.
        float most;
    } fields[] = {{"fillDelay", &AdNetworkSettings::fillDelay, kMostFillDelay},
                  {"rewardedSeconds", &AdNetworkSettings::rewardedSeconds, kMostShowSeconds},
                  {"interstitialSeconds", &AdNetworkSettings::interstitialSeconds, kMostShowSeconds},
                  {"interstitialInterval", &AdNetworkSettings::interstitialInterval, kMostInterval}};
    // Counts blank and comment lines too, so warnings give the line as an editor shows it.
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        // The comment goes before the trimming: "fillDelay 3  # slow" becomes "fillDelay 3", then
        // name "fillDelay" and word "3". A name alone leaves an empty word, which fails as a
        // number below.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        const size_t gap = line.find_first_of(" \t");
        const std::string_view name = line.substr(0, gap);
        const std::string_view word = gap == std::string_view::npos ? std::string_view{} : Trim(line.substr(gap));
        const auto known =
            std::find_if(std::begin(fields), std::end(fields), [&](const auto& f) { return name == f.name; });
        float value = 0;
        const auto [ptr, ec] = compat::FromChars(word.data(), word.data() + word.size(), value);
        // Tested first because the other branches read through `known`, which points past the
        // table for an unknown name.
        if (known == std::end(fields)) {
            // The whole word must be the number: "5s" stops the parser at the "s", so `ptr` falls
            // short of the end and the setting keeps its value.
            Log::Warning(fmt::format("{}:{}: unknown setting '{}' ignored", source, number, name));
        } else if (ec != std::errc() || ptr != word.data() + word.size() || !std::isfinite(value) || value < 0) {
            Log::Warning(fmt::format("{}:{}: '{}' needs a number of seconds, not '{}'; keeping {}", source, number,
                                     name, word, settings.*(known->field)));
        } else if (value > known->most) {
            Log::Warning(fmt::format("{}:{}: '{}' takes 0 to {} seconds, not '{}'; keeping {}", source, number, name,
                                     known->most, word, settings.*(known->field)));
        } else {
            // A name given twice ends with its last valid value.
            settings.*(known->field) = value;
        }
    }
    return settings;
}

AdNetwork& AdNetwork::Current() { return *TheNetwork(); }

void AdNetwork::Reset() { TheNetwork() = std::make_unique<AdNetwork>(); }

namespace {
// Held apart from the network, so a tuner stays set across Reset and applies to the next
// Initialize.
AdNetwork::SettingsTuner& Tuner() {
    static AdNetwork::SettingsTuner tuner = nullptr;
    return tuner;
}
}  // namespace

void AdNetwork::SetSettingsTuner(SettingsTuner tuner) { Tuner() = tuner; }

void AdNetwork::Initialize() {
    if (const auto text = Resources::LoadText(kSettingsPath)) {
        m_settings = AdNetworkSettings::Parse(*text, kSettingsPath);
    } else {
        Log::Warning(std::string("AdNetwork: no settings at \"") + kSettingsPath + "\"; using the defaults");
        m_settings = {};
    }
    // Runs after the bounds were checked in Parse, so what the tuner writes is used as it is.
    if (Tuner()) Tuner()(m_settings);
    // What the driver set before the start stands; the rest loads after the delay.
    m_rewarded.fillLeft = m_interstitial.fillLeft = m_settings.fillDelay;
    m_initialized = true;
}

// While one advertisement shows, neither kind is ready, even if its slot has filled again.
bool AdNetwork::IsReady(AdKind kind) const { return m_initialized && !m_showing && SlotOf(kind).loaded; }

bool AdNetwork::Show(AdKind kind) {
    if (!IsReady(kind)) return false;
    // The slot is used up before the plan is looked at, so a showing that fails also costs the
    // loaded advertisement and starts a new fill.
    Use(SlotOf(kind));
    if (kind == AdKind::Rewarded && m_plan == AdOutcome::Fail) {
        m_plan = AdOutcome::Complete;
        m_pending.push_back(&rewardedFailedToShow);
        return true;
    }
    m_showing = true;
    m_showingKind = kind;
    m_left = kind == AdKind::Rewarded ? m_settings.rewardedSeconds : m_settings.interstitialSeconds;
    // Half the countdown: 15 seconds gives 7.5 left. The -1 stands for no early close, as 0 is a
    // valid mark when the countdown itself is 0.
    m_closeEarlyAt = m_plan == AdOutcome::CloseEarly ? m_left / 2 : -1;
    // A plan covers one showing; the next is back to Complete.
    m_plan = AdOutcome::Complete;
    ShowCard(true);
    RefreshCard();
    return true;
}

void AdNetwork::Use(Slot& slot) {
    slot.loaded = false;
    slot.fillLeft = m_settings.fillDelay;
}

void AdNetwork::OnCloseClick() {
    if (m_showing && m_left <= 0) Finish(true);
}

void AdNetwork::SetFill(bool fill) {
    m_fill = fill;
    // Acts on the slots at once, without waiting for the fill delay; Step then leaves empty slots
    // alone while m_fill is off.
    m_rewarded.loaded = m_interstitial.loaded = fill;
}

void AdNetwork::Plan(AdOutcome outcome) {
    // Ending the current showing leaves m_plan as it was. Fail can't apply to a card already up,
    // so it waits for a later Show.
    if (m_showing && outcome != AdOutcome::Fail) {
        Finish(outcome == AdOutcome::Complete);
        return;
    }
    m_plan = outcome;
}

void AdNetwork::Finish(bool watched) {
    m_showing = false;
    m_left = 0;
    ShowCard(false);
    if (m_showingKind == AdKind::Interstitial) {
        // An interstitial has one ending, so `watched` plays no part.
        m_pending.push_back(&interstitialClosed);
        return;
    }
    // Queue order is delivery order: the reward is raised before the close.
    if (watched) m_pending.push_back(&rewardedEarned);
    m_pending.push_back(&rewardedClosed);
}

void AdNetwork::Raise(Event& event) { event.Invoke(kWhat); }

void AdNetwork::Step(float dt) {
    if (!m_initialized) return;
    // Handlers may show the next advertisement, which queues events of its own.
    const std::vector<Event*> due = std::move(m_pending);
    // A moved-from vector has no promised content; clearing it makes sure no event is raised
    // twice.
    m_pending.clear();
    for (Event* event : due) Raise(*event);
    // Slots keep filling while a card is up, so the next advertisement can be ready as soon as
    // this one closes.
    for (Slot* slot : {&m_rewarded, &m_interstitial}) {
        if (!m_fill || slot->loaded) continue;
        slot->fillLeft -= dt;
        if (slot->fillLeft <= 0) slot->loaded = true;
    }
    if (!m_showing) return;
    m_left = std::max(0.0f, m_left - dt);
    // Comes before the normal end, so one long step that passes both marks still counts as closed
    // early.
    if (m_closeEarlyAt >= 0 && m_left <= m_closeEarlyAt) return Finish(false);
    // Without closeWhenDone the card stays at 0 until OnCloseClick or Plan ends it.
    if (m_left <= 0 && closeWhenDone) return Finish(true);
    RefreshCard();
}

Node* AdNetwork::Card() {
    // A card already marked for destruction still resolves through the Ref, so it has to be ruled
    // out separately.
    if (Node* card = m_card.get(); card && !card->destroyPending()) return card;
    Node* card = SceneTemplate::Instantiate(kCardTemplate);
    if (!card) return nullptr;
    card->set_keepAlive(true);
    if (Node* close = card->Find("Card/Close"))
        if (auto* button = close->GetComponent<Button>())
            button->onClick().AddListener(UiAction<>(this, &AdNetwork::OnCloseClick), m_cardListeners);
    m_card = card;
    return card;
}

void AdNetwork::ShowCard(bool visible) {
    // Hiding must not build a card just to switch it off.
    if (!visible && !m_card) return;
    if (Node* card = Card()) card->SetActive(visible);
}

void AdNetwork::RefreshCard() {
    Node* card = m_card.get();
    if (!card) return;
    const bool rewarded = m_showingKind == AdKind::Rewarded;
    if (Node* kind = card->Find("Card/Kind"))
        if (auto* text = kind->GetComponent<Text>())
            text->set_text(rewarded ? "Watch to the end for your reward" : "Advertisement");
    if (Node* countdown = card->Find("Card/Countdown")) {
        countdown->SetActive(m_left > 0);
        // Rounded up, so 4.2 seconds reads 5 and the last second reads 1; at 0 the countdown gives
        // way to the close button.
        if (Node* label = countdown->Find("Text"))
            if (auto* text = label->GetComponent<Text>())
                text->set_text(fmt::format("{}", static_cast<int>(std::ceil(m_left))));
    }
    if (Node* close = card->Find("Card/Close")) close->SetActive(m_left <= 0);
}
