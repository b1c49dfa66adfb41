#pragma once
// The balancing tool's player. It looks at the bottom upgrade panel as a
// player does (which buttons are shown and lit, what each costs) and taps
// one of them through the driver, as a finger would, by a named strategy:
//
//   cheapest     the cheapest upgrade it can afford, as soon as it can
//   best-value   saves for the upgrade that adds the most income per money
//
// Watching advertisements, it also takes the free upgrade a button offers
// for a rewarded advertisement while the player cannot pay for it.

#include <optional>
#include <string>
#include <string_view>

#include "platform/EnumNames.h"

class Driver;

enum class BotStrategy { Cheapest, BestValue };
EnumNames<BotStrategy> EnumNamesOf(BotStrategy);

struct BotPlan {
    BotStrategy strategy = BotStrategy::Cheapest;
    bool watchAds = false;
};

class Bot {
public:
    // The panel's buttons, in upgrade-track order (buy a car, merge, add an excavator, railway).
    static constexpr const char* kPanelPath = "MainWindow:bg/content";

    explicit Bot(BotPlan plan) : m_plan(plan) {}

    // Taps at most one control; returns its path, or "" when it waits. A tap
    // the game refuses (covered by an advertisement, say) is no tap.
    std::string Act(Driver& driver);
    // Why the bot cannot play, once: the panel is missing.
    const std::string& problem() const { return m_problem; }

private:
    std::string Choose();

    BotPlan m_plan;
    std::string m_problem;
};
