#pragma once
// The balancing tool's player. It looks at the screen as a player does (the
// window in front, which buttons are shown and lit, what each costs) and taps
// one control through the driver, as a finger would, by a named strategy:
//
//   cheapest     the cheapest purchase it can afford, as soon as it can
//   best-value   saves for the purchase that adds the most income per money
//   idle         buys nothing: what the game pays a player who only watches
//
// Purchases are the four upgrade tracks of the bottom panel, the dragon's egg
// and levels (in the dragon window) and the next map (in the map window, as
// soon as the wallet holds its price, before any other purchase; a later map
// already bought is gone to at once). It answers every window a player
// meets: it collects the offline earnings, declines the rating, closes what
// it opened, and waits out advertisements and shows. It taps the dragon while
// it carries gold.
//
// Watching advertisements, it also takes the free upgrade a button (or the
// dragon window) offers for a rewarded advertisement while the player cannot
// pay for it, the VIP car, every fly reward (money, double speed, double
// income) and the doubled offline earnings.

#include <optional>
#include <string>
#include <string_view>

#include "platform/services/EnumNames.h"

class Driver;

enum class BotStrategy { Cheapest, BestValue, Idle };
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

    // A tap on a control by its path (the driver's Tap), or on a scene node
    // where the camera sees it (TapNode: the flying dragon).
    struct Tap {
        enum class On { Control, SceneNode } on = On::Control;
        std::string path;
    };

private:
    std::optional<Tap> Choose();
    // What the player does with the window in front of the main screen;
    // none when no such window is open, an empty tap to wait for it.
    std::optional<Tap> AnswerWindow();
    std::optional<Tap> OnMainScreen();

    BotPlan m_plan;
    std::string m_problem;
    bool m_dragonBought = false;  // this visit of the dragon window has made its purchase
};
