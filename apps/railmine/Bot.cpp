#include "Bot.h"

#include <stdexcept>
#include <vector>

#include "Driver.h"
#include "StateDump.h"
#include "economy/ContentInfo.h"
#include "economy/InfoMainMgr.h"
#include "minecars/MinecarInfo.h"
#include "minecars/MinecarItemInfo.h"
#include "minecars/MinecarMgr.h"
#include "platform/Node.h"
#include "platform/ui/Button.h"

namespace {
constexpr int kPanelButtons = 4;  // one per upgrade track, in BottomCdt order

struct Offer {
    BottomCdt cdt;
    Node* button;
    double price;
    bool affordable;  // its button is lit
    Node* freeForAd;  // the "vedio" button when it is offered, else null
};

bool Tappable(const Node* node) {
    if (!node || !node->activeInHierarchy()) return false;
    const auto* button = node->GetComponent<Button>();
    return button && button->IsInteractable();
}

// Income a purchase adds, per second of one excavator's digs, in the pay of
// the current map; 0 when it adds none the bot can tell.
double IncomeGain(BottomCdt cdt) {
    const MinecarInfo* cars = MinecarMgr::Instance().minecarInfo.get();
    if (!cars) return 0;
    double payPerLap = 0;
    int lowestMergeable = -1;
    int count[MinecarItemInfo::kVipLevel] = {};
    for (int level : cars->mineCars)
        if (level >= 0 && level < MinecarItemInfo::kVipLevel) {
            payPerLap += CarBaseMoney(level);
            if (++count[level] == 3 && lowestMergeable < 0 && level < MinecarItemInfo::kVipLevel - 1)
                lowestMergeable = level;
        }
    const double excavators = InfoMainMgr::Instance().Track(BottomCdt::AddRoute)->Level() + 1;
    switch (cdt) {
        case BottomCdt::MineCar: return CarBaseMoney(0) * excavators;
        case BottomCdt::MergeCar:
            return lowestMergeable < 0
                       ? 0
                       : (CarBaseMoney(lowestMergeable + 1) - 3 * CarBaseMoney(lowestMergeable)) * excavators;
        case BottomCdt::AddRoute: return payPerLap;
        // A longer railway pays nothing by itself; it makes room for cars and excavators.
        case BottomCdt::Railway: return 0.5 * payPerLap;
    }
    return 0;
}

constexpr EnumMember<BotStrategy> kBotStrategyNames[] = {
    {BotStrategy::Cheapest, "cheapest"},
    {BotStrategy::BestValue, "best-value"},
};
}  // namespace

EnumNames<BotStrategy> EnumNamesOf(BotStrategy) { return kBotStrategyNames; }

std::string Bot::Act(Driver& driver) {
    const std::string path = Choose();
    if (path.empty()) return path;
    try {
        driver.Execute({"tap", path});
    } catch (const std::runtime_error&) {
        return {};
    }
    return path;
}

std::string Bot::Choose() {
    Node* panel = FindNodeByDriverPath(kPanelPath);
    if (!panel || panel->childCount() < kPanelButtons) {
        if (m_problem.empty()) m_problem = std::string("no bottom panel at ") + kPanelPath + "; the bot only watches";
        return {};
    }
    if (MinecarMgr::Instance().isMerge) return {};  // the panel ignores taps while a show runs

    std::vector<Offer> offers;
    for (int k = 0; k < kPanelButtons; ++k) {
        Node* button = panel->GetChild(k);
        const ContentInfo* track = InfoMainMgr::Instance().Track(static_cast<BottomCdt>(k));
        if (!button || !button->activeInHierarchy() || !track || track->isMax()) continue;
        Node* free = button->Find("vedio");
        offers.push_back(
            {static_cast<BottomCdt>(k), button, track->GetCost(), Tappable(button), Tappable(free) ? free : nullptr});
    }
    if (offers.empty()) return {};

    const Offer* pick = nullptr;
    if (m_plan.strategy == BotStrategy::Cheapest) {
        for (const Offer& o : offers)
            if (o.affordable && (!pick || o.price < pick->price)) pick = &o;
    } else {
        double best = -1;
        for (const Offer& o : offers) {
            const double value = IncomeGain(o.cdt) / o.price;
            if (value > best) best = value, pick = &o;
        }
        if (pick && !pick->affordable && !(m_plan.watchAds && pick->freeForAd)) return {};  // saving for it
    }
    if (pick && pick->affordable) return pick->button->Path();
    if (m_plan.watchAds)
        for (const Offer& o : offers)
            if (o.freeForAd) return o.freeForAd->Path();
    return {};
}
