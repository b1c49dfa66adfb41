/*
 * Reads the running game into JSON, either one node, component field or saved value on request, or
 * the whole state at once. Lookups by path go through FindNodeByDriverPath, and a path or field
 * that leads nowhere gives no value and the reason in `error`. DumpState builds its result from
 * one helper per section, which read the game's managers directly, so a dump describes the moment
 * of the call. Some sections are null until the object they read exists, which differs from a zero
 * or an empty list. The log and analytics captures are read but not emptied; a caller that wants
 * just the news since its last dump clears them afterwards, as railmine_dump does.
 */
#include "StateDump.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "ads/AdManager.h"
#include "core/GameState.h"
#include "dragons/DragonMgr.h"
#include "economy/AutoRewardMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/InfoMainMgr.h"
#include "economy/OfflineMgr.h"
#include "fx/SoundMgr.h"
#include "minecars/MinecarMgr.h"
#include "platform/ads/AdNetwork.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"
#include "platform/services/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorialMgr.h"
#include "ui/base/WindowMgr.h"
#include "ui/screens/MainWindow.h"

using nlohmann::ordered_json;

namespace {
// Searches breadth first, so of several nodes with the same name the one nearest a root wins, and
// on the same depth the one under the earlier root. Activity is not tested, so a hidden node is
// found too.
Node* FindByName(const std::string& name) {
    std::deque<Node*> queue;
    for (const auto& root : Scene::Current().roots()) queue.push_back(root.get());
    while (!queue.empty()) {
        Node* node = queue.front();
        queue.pop_front();
        if (node->name() == name) return node;
        for (Node* child : node->children()) queue.push_back(child);
    }
    return nullptr;
}
}  // namespace

Node* FindNodeByDriverPath(const std::string& path) {
    // Splits at the first colon, so a later one stays part of the child path: "MainWindow:a/b"
    // looks for "a/b" under the window MainWindow. Without a colon the whole path is resolved from
    // the scene's roots.
    const size_t colon = path.find(':');
    if (colon == std::string::npos) return Scene::Current().Find(path);
    const std::string name = path.substr(0, colon);
    // A window is known by its key, though its node is named "Win_" + key.
    const BaseWindow* built = WindowMgr::Instance().FindWindow(name);
    // A window known to WindowMgr wins over a scene node that happens to bear the same name; the
    // tree is searched by name as the fallback.
    Node* window = built ? built->node() : FindByName(name);
    return window ? window->Find(path.substr(colon + 1)) : nullptr;
}

std::optional<ordered_json> ReadNode(const std::string& path, std::string& error) {
    Node* node = FindNodeByDriverPath(path);
    if (!node) {
        error = "no node at '" + path + "'";
        return std::nullopt;
    }
    ordered_json reading;
    reading["path"] = path;
    reading["active"] = node->activeInHierarchy();
    // The key is left out, not set to an empty string, when the node has no Text, so a reader can
    // tell "no label" from "a label showing nothing".
    if (const Text* text = node->GetComponent<Text>()) reading["text"] = text->text();
    return reading;
}

std::optional<ordered_json> ReadField(const std::string& path, const std::string& field, std::string& error) {
    Node* node = FindNodeByDriverPath(path);
    if (!node) {
        error = "no node at '" + path + "'";
        return std::nullopt;
    }
    // For "Text.text" this gives the type "Text" and the field "text"; a second dot would stay in
    // the field's name. With no dot, substr(0, npos) takes the whole string as the type, which is
    // why the check below tests the dot as well as the type, and must come before dot + 1 is used.
    const size_t dot = field.find('.');
    const std::string typeName = field.substr(0, dot);
    const ComponentType* type = ComponentRegistry::Get().Find(typeName);
    if (!type || dot == std::string::npos) {
        error = "'" + field + "' is not COMPONENT.FIELD with a known component";
        return std::nullopt;
    }
    // The type is known by now, so a null here means that this node does not carry such a
    // component, and the error names the node's path, not the field.
    const Component* component = type->FindOn(*node);
    if (!component) {
        error = "'" + path + "' has no " + typeName;
        return std::nullopt;
    }
    const ComponentType::Getter* getter = type->FindGetter(field.substr(dot + 1));
    if (!getter) {
        error = typeName + " has no readable field '" + field.substr(dot + 1) + "'";
        return std::nullopt;
    }
    ordered_json reading;
    reading["path"] = path;
    reading["field"] = field;
    reading["value"] = nlohmann::json((*getter)(*component));
    return reading;
}

ordered_json ReadPreference(const std::string& key) {
    ordered_json reading;
    reading["key"] = key;
    const PreferenceValue* value = PreferenceStore::Current().Get(key);
    // An absent key reports no kind at all, so it cannot be mistaken for a stored 0 or an empty
    // string.
    if (!value) return reading;
    // The kind is part of the answer: an int 65 and a string "65" come out under different keys.
    // The last branch takes whatever is neither int nor float as a string, and std::get throws if
    // it is not, so a new kind of value needs its own branch here.
    if (const auto* i = std::get_if<int32_t>(value))
        reading["int"] = *i;
    else if (const auto* f = std::get_if<float>(value))
        reading["float"] = *f;
    else
        reading["string"] = std::get<std::string>(*value);
    return reading;
}

namespace {
ordered_json DumpTracks() {
    // Starts as an object so that no tracks read as {}, where a default ordered_json would be
    // null.
    ordered_json tracks = ordered_json::object();
    for (const auto& [cdt, track] : InfoMainMgr::Instance().DicContent)
        tracks[std::string(EnumName(cdt))] = {{"level", track->Level()},
                                              {"max", track->LevelMax},
                                              {"price", track->GetCost()},
                                              {"maxed", track->isMax()}};
    return tracks;
}

ordered_json DumpCars() {
    MinecarInfo* info = MinecarMgr::Instance().minecarInfo.get();
    // Null stands for "no car data yet", unlike an object with empty lists, which means that there
    // are no cars.
    if (!info) return nullptr;
    ordered_json onTrack = ordered_json::array();
    for (const MinecarItemInfo* car : info->ItemInfos())
        onTrack.push_back({{"level", car->Index}, {"rate", std::round(car->rate * 1e4) / 1e4}});
    return {{"owned", info->mineCars}, {"queue", info->createCarQueue}, {"onTrack", onTrack}, {"max", info->carMax}};
}

// Without car data the two stored figures read 0 here, not null as in DumpCars, so the section
// keeps its shape for a reader that does arithmetic on it.
ordered_json DumpIncome() {
    const MinecarInfo* info = MinecarMgr::Instance().minecarInfo.get();
    return {{"perSecond", MinecarMgr::Instance().IncomePerSecond()},
            {"secondIncome", info ? info->secondIncome : 0.0},
            {"trueSecondIncome", info ? info->trueSecondIncome : 0.0}};
}

// A null node counts as not shown, so callers can pass on parts that a view may lack.
bool Shown(const Node* node) { return node && node->activeInHierarchy(); }

// The bottom buttons as the player sees them; null before the main window is built.
ordered_json DumpPanel() {
    // The cast of a null window is null again, so one test covers a main window that is not built
    // and one of another type.
    const auto* window = dynamic_cast<const MainWindow*>(WindowMgr::Instance().FindWindow("MainWindow"));
    if (!window || !window->bottomProxy) return nullptr;
    ordered_json panel = ordered_json::object();
    for (const auto& [cdt, view] : window->bottomProxy->Dic) {
        // The flags are read independently of one another, from the scene and not from the prices
        // or levels, so several can be true at once. The price is the label's text as displayed,
        // and null when the label is missing or hidden.
        panel[std::string(EnumName(cdt))] = {
            {"shown", Shown(view->ObjGo.get())},
            {"enabled", view->btn && view->btn->enabled()},
            {"grey", Shown(view->transGrey.get())},
            {"price", view->txtCoin && Shown(view->txtCoin->node()) ? ordered_json(view->txtCoin->text()) : nullptr},
            {"max", Shown(view->transMax.get())},
            {"ad", Shown(view->btnFree ? view->btnFree->node() : nullptr)},
            {"arrow", Shown(view->transTips.get())}};
    }
    return panel;
}

// The open windows of each layer, front first.
ordered_json DumpWindows() {
    ordered_json layers = ordered_json::object();
    std::vector<const BaseWindow*> open;
    // An open key for which no window is found is skipped, since the sort and the filter below
    // dereference each pointer.
    for (const std::string& key : WindowMgr::Instance().openList)
        if (const BaseWindow* window = WindowMgr::Instance().FindWindow(key)) open.push_back(window);
    // A higher sibling index is drawn later and so lies in front: indices 0, 2, 1 come out as 2,
    // 1, 0. Equal indices, possible for windows under different parents, keep the order of
    // openList.
    std::stable_sort(open.begin(), open.end(), [](const BaseWindow* a, const BaseWindow* b) {
        return a->node()->GetSiblingIndex() > b->node()->GetSiblingIndex();
    });
    // Picking one layer's windows out of the sorted list keeps their order. A layer with nothing
    // open still gets its key, with an empty array.
    for (WindowType type : {WindowType::Normal, WindowType::Modal, WindowType::Tips, WindowType::System}) {
        ordered_json keys = ordered_json::array();
        for (const BaseWindow* window : open)
            if (window->windowInfo()->windowType == type) keys.push_back(window->WindowKey());
        layers[EnumName(type)] = keys;
    }
    return layers;
}

ordered_json DumpTutorial() {
    const TutorialMgr& tutorial = TutorialMgr::Instance();
    return {{"step", EnumName(tutorial.curTutorialType)}, {"saved", tutorial.TutorialID()}};
}

// Level, egg and prices come from the info and are there whenever it is; phase, phaseTime, rate
// and gold come from the view, and their keys are missing while there is none. While locked, the
// stage is "None" whatever the level says, and at the maximum level nextPrice is null because the
// price is not asked for.
ordered_json DumpDragon() {
    const DragonsInfo* info = InfoMainMgr::Instance().dragonsInfo.get();
    if (!info) return nullptr;
    ordered_json dragon = {
        {"level", info->Level()},
        {"egg", info->Num()},
        {"stage", info->isLock() ? "None" : EnumName(DragonStateOf(info->Level()))},
        {"eggPrice", info->GetDragonLockMoney()},
        {"nextPrice", info->isMax() ? ordered_json(nullptr) : ordered_json(info->GetDragonLvMoney())},
        {"incomeBonus", info->GetIncome()}};
    if (const DragonView* view = DragonMgr::Instance().dragonView.get()) {
        dragon["phase"] = EnumName(view->dragonCdt);
        dragon["phaseTime"] = std::round(view->nowtime * 1e4) / 1e4;
        dragon["rate"] = std::round(view->rate * 1e4) / 1e4;
        dragon["gold"] = view->haveMoney;
    }
    return dragon;
}

ordered_json DumpMaps() {
    const MapInfo* info = InfoMainMgr::Instance().mapInfo.get();
    if (!info) return nullptr;
    ordered_json locks = ordered_json::array(), prices = ordered_json::array();
    // One pass fills both arrays, so entry i of locks and entry i of prices belong to the same
    // map.
    for (const mapOnceInfo& map : info->mapOnceInfos) {
        locks.push_back(map.Lock());
        prices.push_back(MapInfo::GetCost(map.index));
    }
    return {{"Num", info->Num()},
            {"locks", locks},
            {"prices", prices},
            {"switching", CurrencyMgr::Instance().IsSwitching()}};
}

ordered_json DumpBoosts() {
    const AutoRewardMgr& rewards = AutoRewardMgr::Instance();
    const MinecarInfo* info = MinecarMgr::Instance().minecarInfo.get();
    // Stays {} while the main window is not built, since the countdowns live in that window. The
    // boost flags below come from the managers and are reported regardless.
    ordered_json left = ordered_json::object();
    if (const auto* main = dynamic_cast<const MainWindow*>(WindowMgr::Instance().FindWindow("MainWindow")))
        for (const auto& [cdt, countDown] : main->DicCountDown)
            left[EnumName(cdt)] = std::round(countDown.SecondsLeft() * 1e3) / 1e3;
    return {{"speed", rewards.IsBoost},
            {"double", rewards.IsDouble},
            {"speedOffset", info ? info->speedOffset : 1.0f},
            {"doubleGold", CurrencyMgr::Instance().DoubleGold},
            {"flyShowing", rewards.IsShowFly()},
            {"flyTimer", std::round(rewards.curShowFlyTime * 1e3) / 1e3},
            {"secondsLeft", left}};
}

ordered_json DumpAds() {
    const AdNetwork& network = AdNetwork::Current();
    const AdManager& ads = *AdManager::Instance();
    // Null unless an advertisement is on screen; its kind and remaining time are asked for just in
    // that case.
    ordered_json showing = nullptr;
    if (network.IsShowing())
        showing = {{"kind", EnumName(network.showingKind())},
                   {"secondsLeft", std::round(network.SecondsLeft() * 1e3) / 1e3}};
    return {{"rewardedReady", network.IsReady(AdKind::Rewarded)},
            {"interstitialReady", network.IsReady(AdKind::Interstitial)},
            {"filling", network.filling()},
            {"showing", showing},
            {"playing", ads.IsPlayingAD},
            {"placement", ads.AdName},
            {"rewardCount", ads.RewardAdCount()},
            {"interstitialCount", ads.InterstitialAdCount()},
            {"removed", ads.IsRemoveAD()},
            {"interReady", ads.isReadyInterTime},
            {"interTimer", std::round(ads.curInterTime * 1e3) / 1e3},
            {"interInterval", ads.InterInterval()}};
}

ordered_json DumpOffline() {
    const OfflineMgr& offline = OfflineMgr::Instance();
    // The time away is counted only once the manager has been initialised. A 0 can therefore mean
    // either not yet initialised or no time away.
    return {{"stamp", offline.OfflineDate()}, {"away", offline.hasInit() ? offline.CountOffTime() : 0}};
}

// The sound switch, and the sounds that reached the output: a muted game plays none.
ordered_json DumpSound() {
    const SoundMgr* sound = Scene::Current().FindFirst<SoundMgr>();  // a dump makes none
    const AudioSource* source = sound ? sound->soundSource.get() : nullptr;
    // With no SoundMgr in the scene the switch reads as on with 0 plays, since nothing has muted
    // it.
    return {{"on", !(sound && sound->muted())}, {"plays", source ? source->oneShotCount() : 0}};
}
}  // namespace

ordered_json DumpState(const std::vector<std::string>& nodePaths, const LogCapture& log,
                       const AnalyticsCapture& events) {
    // An ordered_json keeps its keys in the order they are first set, so the sequence of
    // assignments here is the order of the sections in the output.
    ordered_json dump;
    dump["frame"] = Time::frameCount();
    // Microseconds are plenty, and spare the reader float steps' last digits.
    dump["time"] = std::round(Time::time() * 1e6) / 1e6;
    dump["state"] = EnumName(GameStateMgr::Instance().curState);
    dump["money"] = CurrencyMgr::Instance().Money();
    dump["map"] = CurrencyMgr::Instance().Level();
    dump["tracks"] = DumpTracks();
    dump["cars"] = DumpCars();
    dump["income"] = DumpIncome();
    dump["panel"] = DumpPanel();
    dump["windows"] = DumpWindows();
    dump["tutorial"] = DumpTutorial();
    dump["dragon"] = DumpDragon();
    dump["maps"] = DumpMaps();
    dump["boosts"] = DumpBoosts();
    dump["ads"] = DumpAds();
    dump["offline"] = DumpOffline();
    dump["sound"] = DumpSound();
    dump["nodes"] = DumpNodes(nodePaths);
    dump["log"] = DumpLog(log);
    ordered_json reported = ordered_json::array();
    for (const AnalyticsEvent& event : events.Events()) reported.push_back(event.ToJson());
    dump["events"] = reported;
    return dump;
}

ordered_json DumpNodes(const std::vector<std::string>& nodePaths) {
    ordered_json nodes = ordered_json::object();
    for (const std::string& path : nodePaths) {
        // The reason for a failure is dropped: a path that names no node becomes null in the
        // result and does not stop the others. A path given twice ends up under one key.
        std::string error;
        auto reading = ReadNode(path, error);
        nodes[path] = reading ? *reading : ordered_json(nullptr);
    }
    return nodes;
}

ordered_json DumpLog(const LogCapture& log) {
    ordered_json lines = ordered_json::array();
    for (const LogLine& line : log.Lines()) lines.push_back({{"level", EnumName(line.level)}, {"text", line.text}});
    return lines;
}
