#include "Bot.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "Driver.h"
#include "StateDump.h"
#include "ads/AdManager.h"
#include "dragons/DragonMgr.h"
#include "dragons/DragonView.h"
#include "economy/ContentInfo.h"
#include "economy/CurrencyMgr.h"
#include "economy/DragonsInfo.h"
#include "economy/InfoMainMgr.h"
#include "economy/MapInfo.h"
#include "minecars/MinecarInfo.h"
#include "minecars/MinecarItemInfo.h"
#include "minecars/MinecarMgr.h"
#include "platform/ads/AdNetwork.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "ui/base/WindowMgr.h"

namespace {
constexpr int kPanelButtons = 4;  // one per upgrade track, in BottomCdt order
constexpr const char* kDragonButton = "MainWindow:bg/Btn_dragons";
constexpr const char* kDragonBack = "MainWindow:bg/btn_Gem";
constexpr const char* kMapButton = "MainWindow:bg/Buttn_map";
constexpr const char* kFirstEgg = "Buy:BuyEgg0/Canvas/Upgrade";
// The dragon's gold is collected in the middle of its lap; a margin inside
// the game's window keeps the tap clear of its edges.
constexpr float kGoldFrom = 0.25f, kGoldTo = 0.75f;

struct Offer {
    Node* button;  // buys it, or opens the window that sells it
    double price;
    double gain;      // income it adds, in the pay of one excavator's digs
    bool affordable;  // its button is lit
    Node* freeForAd;  // the button that gives it for an advertisement, else null
};

// What is on the screen: a control shown, and lit (a button that takes taps).
bool Shown(const Node* node) { return node && node->activeInHierarchy(); }

bool Tappable(const Node* node) {
    if (!Shown(node)) return false;
    const auto* button = node->GetComponent<Button>();
    return button && button->IsInteractable();
}

Bot::Tap TapOn(std::string path) { return {Bot::Tap::On::Control, std::move(path)}; }

// What the bot reads from the game's models rather than from the screen, each
// where a player would see it only roughly, or not at all (docs/simulate.md
// lists them). A price label rounds ("1.2K"); the pay of a car, the gain of
// an upgrade and whether an advertisement is loaded are on no label at all.

// Model: the window manager's open list, for which window the player sees in front.
bool IsOpen(const char* window) {
    const auto& open = WindowMgr::Instance().openList;
    return std::find(open.begin(), open.end(), window) != open.end();
}

// Model: the route's track level, for the excavators the player sees along it.
int Excavators() { return InfoMainMgr::Instance().Track(BottomCdt::AddRoute)->Level() + 1; }

// Model: the wallet exactly, where the money label rounds.
double Money() { return CurrencyMgr::Instance().Money(); }

// Model: the ad network holds a rewarded advertisement; the player learns it
// only by tapping an offer (the not-ready toast).
bool AdReady() { return AdManager::Instance()->IsRewardADReady(); }

// Model: the dragon's bonus, added to every car's pay per dig (no label shows it).
double DragonBonus(int level) { return static_cast<double>(DragonsInfo::IncomeAt(level)); }

// What the owned cars earn in a lap of `excavators` excavators' digs, in the
// pay of the current map: every car's base pay and the dragon's bonus on each dig.
double LapPay(const std::vector<int>& levels, int excavators, double bonus) {
    double pay = 0;
    for (int level : levels) pay += CarBaseMoney(level) + bonus;
    return pay * excavators;
}

// Income a panel purchase adds, per lap of the excavators' digs: the lap's
// pay after it less the lap's pay before, so that every effect counts (a
// merge gives up the bonus of two cars). 0 when it adds none the bot can tell.
double PanelGain(BottomCdt cdt) {
    // Model: the owned cars' levels, the dragon's level and the pay table, which no label shows.
    const MinecarInfo* cars = MinecarMgr::Instance().minecarInfo.get();
    if (!cars) return 0;
    const DragonsInfo* dragon = InfoMainMgr::Instance().dragonsInfo.get();
    const double bonus = DragonBonus(dragon ? dragon->Level() : 0);
    std::vector<int> levels;
    int count[MinecarInfo::kTopLevel + 1] = {};
    for (int level : cars->mineCars)
        if (level >= 0 && level <= MinecarInfo::kTopLevel) {
            levels.push_back(level);
            ++count[level];
        }
    const int excavators = Excavators();
    const double before = LapPay(levels, excavators, bonus);
    std::vector<int> after = levels;
    switch (cdt) {
        case BottomCdt::MineCar: after.push_back(0); break;
        case BottomCdt::MergeCar: {
            // The game merges three cars of the lowest level that has them.
            int merged = 0;
            while (merged <= MinecarInfo::kTopMergeLevel && count[merged] < MinecarInfo::kCarsPerMerge) ++merged;
            if (merged > MinecarInfo::kTopMergeLevel) return 0;
            for (int k = 0; k < MinecarInfo::kCarsPerMerge; ++k) after.erase(std::find(after.begin(), after.end(), merged));
            after.push_back(merged + 1);
            break;
        }
        case BottomCdt::AddRoute: return LapPay(levels, excavators + 1, bonus) - before;
        // A longer railway pays nothing by itself; it makes room for cars and
        // excavators, valued at half the pay of one excavator's lap.
        case BottomCdt::Railway: return 0.5 * LapPay(levels, 1, bonus);
    }
    return LapPay(after, excavators, bonus) - before;
}

// The panel's upgrades the player can see, by track.
std::vector<Offer> PanelOffers(Node* panel) {
    std::vector<Offer> offers;
    for (int k = 0; k < kPanelButtons; ++k) {
        Node* button = panel->GetChild(k);
        // Model: the track's exact price and its maximum (the button's "MAX" label shows the latter).
        const ContentInfo* track = InfoMainMgr::Instance().Track(static_cast<BottomCdt>(k));
        if (!Shown(button) || !track || track->isMax()) continue;
        Node* free = button->Find("vedio");
        offers.push_back({button, track->GetCost(), PanelGain(static_cast<BottomCdt>(k)), Tappable(button),
                          Tappable(free) ? free : nullptr});
    }
    return offers;
}

// The egg, or the dragon's next level, through the dragon button; the
// bonus it adds pays on every dig of every car.
std::optional<Offer> DragonOffer() {
    // Model: the dragon's level, prices and bonus (the window shows the price rounded, the bonus
    // not at all), and how many cars the player owns.
    const DragonsInfo* dragon = InfoMainMgr::Instance().dragonsInfo.get();
    const MinecarInfo* cars = MinecarMgr::Instance().minecarInfo.get();
    Node* button = FindNodeByDriverPath(kDragonButton);
    if (!dragon || !cars || dragon->isMax() || !Tappable(button)) return std::nullopt;
    const double price = dragon->isLock() ? dragon->GetDragonLockMoney() : dragon->GetDragonLvMoney();
    const double bonus = DragonBonus(dragon->Level() + 1) - DragonBonus(dragon->Level());
    return Offer{button, price, bonus * cars->GetCarNum() * Excavators(), Money() >= price,
                 dragon->isLock() ? nullptr : button};
}

// The map the player goes on to: a later one already bought, else the next
// one once it is affordable; -1 for none.
int NextMap() {
    // Model: the maps' locks and prices, and the map played (the map window shows them).
    const MapInfo* maps = InfoMainMgr::Instance().mapInfo.get();
    if (!maps) return -1;
    const int here = CurrencyMgr::Instance().Level();
    for (int k = MapInfo::kMapCount - 1; k > here; --k)
        if (!maps->mapOnceInfos[static_cast<size_t>(k)].Lock()) return k;
    const int next = here + 1;
    if (next < MapInfo::kMapCount && Money() >= MapInfo::GetCost(next)) return next;
    return -1;
}

constexpr EnumMember<BotStrategy> kBotStrategyNames[] = {
    {BotStrategy::Cheapest, "cheapest"},
    {BotStrategy::BestValue, "best-value"},
    {BotStrategy::Idle, "idle"},
};
}  // namespace

EnumNames<BotStrategy> EnumNamesOf(BotStrategy) { return kBotStrategyNames; }

std::string Bot::Act(Driver& driver) {
    const std::optional<Tap> tap = Choose();
    if (!tap || tap->path.empty()) return {};
    try {
        if (tap->on == Tap::On::SceneNode)
            driver.TapNode(tap->path);
        else
            driver.Tap(tap->path);
    } catch (const std::runtime_error&) {
        return {};
    }
    return tap->path;
}

std::optional<Bot::Tap> Bot::Choose() {
    // An advertisement runs its countdown to the end; nothing else can be touched meanwhile.
    // Model: the ad network's and the facade's flags, for the advertisement the player sees.
    if (AdNetwork::Current().IsShowing() || AdManager::Instance()->IsPlayingAD) return std::nullopt;
    if (std::optional<Tap> answer = AnswerWindow()) return answer;
    return OnMainScreen();
}

std::optional<Bot::Tap> Bot::AnswerWindow() {
    // Shows and covers pass by themselves.
    for (const char* show : {"PauseWindow", "BlackWindow", "LoadingWindow"})
        if (IsOpen(show)) return Tap{};
    if (IsOpen("ZetMsgTipWindow")) return TapOn("ZetMsgTipWindow:Root/btnClose");
    if (IsOpen("RateWindow")) return TapOn("RateWindow:bg/Btn_yes");  // not now
    if (IsOpen("OfflineWindow"))
        return TapOn(m_plan.watchAds && AdReady() ? "OfflineWindow:bg/Btn_getx2" : "OfflineWindow:bg/Btn_get");
    // Only a bot that watches advertisements opens these, through the fly reward.
    for (const char* offer : {"SpeedWindow", "BoostWindow", "IncomeWindow"})
        if (IsOpen(offer))
            return TapOn(fmt::format("{}:bg/{}", offer, m_plan.watchAds && AdReady() ? "Btn_vedio" : "btnClose"));
    if (IsOpen("MapWindow")) {
        // Model: the covered map switch runs (the player sees the cover come).
        if (CurrencyMgr::Instance().IsSwitching()) return Tap{};
        const int next = NextMap();
        return TapOn(next < 0 ? "MapWindow:bg/btnClose" : fmt::format("MapWindow:bg/box_bg/Map{}/Btn", next));
    }
    if (IsOpen("DragonsWindow")) {
        // One purchase for each visit, then back to the panel, which the window hides.
        if (m_dragonBought) return TapOn(kDragonBack);
        // Model: whether the egg is still to be bought (the window shows its stand).
        const DragonsInfo* dragon = InfoMainMgr::Instance().dragonsInfo.get();
        const auto offer = DragonOffer();
        m_dragonBought = true;
        if (dragon && dragon->isLock() && offer && offer->affordable) return TapOn(kFirstEgg);
        if (Node* up = FindNodeByDriverPath("DragonsWindow:bg/Dragonslider/btn"); Tappable(up))
            return TapOn(up->Path());
        if (Node* ad = FindNodeByDriverPath("DragonsWindow:bg/Dragonslider/btn_vedio");
            m_plan.watchAds && AdReady() && Tappable(ad))
            return TapOn(ad->Path());
        return TapOn(kDragonBack);
    }
    return std::nullopt;
}

std::optional<Bot::Tap> Bot::OnMainScreen() {
    Node* panel = FindNodeByDriverPath(kPanelPath);
    if (!panel || panel->childCount() < kPanelButtons) {
        if (m_problem.empty()) m_problem = std::string("no bottom panel at ") + kPanelPath + "; the bot only watches";
        return std::nullopt;
    }
    // Model: the dragon's view, for the dragon the player sees fly with its gold, and how far.
    if (const DragonView* view = DragonMgr::Instance().dragonView.get();
        view && view->haveMoney && view->dragonCdt == DragonCdt::Fly && view->rate > kGoldFrom && view->rate < kGoldTo)
        return Tap{Tap::On::SceneNode, "Dragon:Dragon/Dragon"};
    if (m_plan.watchAds && AdReady()) {
        for (const char* boost : {"MainWindow:bg/FlyReward/Button", "MainWindow:bg/LeftBtn/carvip/Btn_free"})
            if (Tappable(FindNodeByDriverPath(boost))) return TapOn(boost);
    }
    if (m_plan.strategy == BotStrategy::Idle) return std::nullopt;
    if (NextMap() >= 0) return TapOn(kMapButton);
    // The panel ignores taps while a show runs. Model: the cars' show flag (the player sees the show).
    if (MinecarMgr::Instance().isMerge) return std::nullopt;

    std::vector<Offer> offers = PanelOffers(panel);
    const size_t panelOffers = offers.size();
    if (std::optional<Offer> dragon = DragonOffer()) offers.push_back(*dragon);
    if (offers.empty()) return std::nullopt;

    const Offer* pick = nullptr;
    if (m_plan.strategy == BotStrategy::Cheapest) {
        for (const Offer& o : offers)
            if (o.affordable && (!pick || o.price < pick->price)) pick = &o;
    } else {
        double best = -1;
        for (const Offer& o : offers) {
            const double value = o.gain / o.price;
            if (value > best) best = value, pick = &o;
        }
        if (pick && !pick->affordable && !(m_plan.watchAds && pick->freeForAd)) return std::nullopt;  // saving for it
    }
    m_dragonBought = false;
    if (pick && pick->affordable) return TapOn(pick->button->Path());
    // What an advertisement gives: the panel's free upgrades first, then a dragon level.
    if (m_plan.watchAds && AdReady())
        for (size_t k = 0; k < offers.size(); ++k)
            if (offers[k].freeForAd) return TapOn(k < panelOffers ? offers[k].freeForAd->Path() : kDragonButton);
    return std::nullopt;
}
