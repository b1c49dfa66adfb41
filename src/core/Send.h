#pragma once
// The message bus. A model changes, saves, then sends a SendType; every
// listener registered for it runs at once, in registration order, in the
// sender's call. Dispatch walks a snapshot of the list, so listeners may
// register, unregister and send from inside a dispatch.
//
// A view registers with RegisterView instead: its listener only presents
// (redraws from what the models hold now, pulses an icon, plays a sound) and
// changes nothing that a model or another listener reads, so hearing a message
// late, or once for many, leaves the game the same. Views hear a message after
// the other listeners. While views are held (HoldViews, the balancing tool's
// fast frames, where nothing is drawn or heard and the cars dig thirty times a
// second), their messages wait, and ReleaseViews sends each waiting message to
// them once, with its last arguments.
//
// A listener's object has a Lifetime (platform/scene/Delegate.h): one freed
// without unregistering is skipped and dropped with a warning. A class that
// listens registers through a Subscriptions member and unregisters everything
// with one call:
//
//   Send::RegisterView(SendType::MoneyChange, Listener(this, &MapItem::OnMoneyChange), subscriptions);
//   ...
//   subscriptions.RemoveAll();  // in ClearMsg; the destructor does it too

#include <any>
#include <map>
#include <vector>

#include "core/Singleton.h"
#include "platform/scene/Delegate.h"
#include "platform/services/EnumNames.h"

enum class SendType : int {
    TimeUpdate = 1,
    LoadingProgress = 2,
    SignChane = 3,
    GradeChange = 4,
    ExpChange = 5,
    MoneyChange = 6,
    ScoreChange = 7,
    RoleChange = 8,
    SignDayChange = 9,
    TryUnLockItem = 10,
    UnLockItemSuccess = 11,
    UseItemChange = 12,
    TaskComplete = 13,
    TaskValueChange = 14,
    LangChange = 15,
    EventTriggerEnable = 16,
    CtrlDrag = 17,
    CtrlUp = 18,
    CtrlDown = 19,
    CheckTutorial = 20,
    ContentInfoChange = 21,
    MinecarInfoChange = 22,
    RefreshSpline = 23,
    MinecarItemInfoShow = 24,
    MoneyAdd = 25,
    DragonIndex = 26,
    LevelInfoChange = 27,
    LevelViewChange = 28,
    LevelInfoChangeBefore = 29,
    HideFlyReward = 30,
    ShowFlyReward = 31,
};

EnumNames<SendType> EnumNamesOf(SendType);

// A message's payload, read by position and type by each listener.
using Args = std::vector<std::any>;
// The one shared array of messages without arguments.
const Args& NoArgs();

// A listener: one method of one object with a Lifetime (platform/scene/Delegate.h).
// Two listeners are equal when they name the same method of the same object,
// however they were built; one whose object has been freed is skipped and dropped.
using BroadcastCallBack = Delegate<const Args&>;

template <class C, class M>
BroadcastCallBack Listener(C* object, void (M::*method)(const Args&)) {
    return BroadcastCallBack(object, method);
}

template <class T, class K>
class BaseSend : public Singleton<K> {
public:
    std::map<T, DelegateList<const Args&>> broadcastTable;
    std::map<T, DelegateList<const Args&>> viewTable;

    void BaseRegisterMsg(T type, const BroadcastCallBack& callback) { broadcastTable[type].Add(callback, kWhat); }
    void BaseRegisterMsg(T type, const BroadcastCallBack& callback, Subscriptions& subscriptions) {
        subscriptions.Add(broadcastTable[type], callback, kWhat);
    }

    void BaseUnregisterMsg(T type, const BroadcastCallBack& callback) {
        auto it = broadcastTable.find(type);
        if (it != broadcastTable.end()) it->second.Remove(callback);
    }

    void BaseRegisterView(T type, const BroadcastCallBack& callback) { viewTable[type].Add(callback, kWhat); }
    void BaseRegisterView(T type, const BroadcastCallBack& callback, Subscriptions& subscriptions) {
        subscriptions.Add(viewTable[type], callback, kWhat);
    }

    void BaseUnregisterView(T type, const BroadcastCallBack& callback) {
        auto it = viewTable.find(type);
        if (it != viewTable.end()) it->second.Remove(callback);
    }

    void BaseSendMsg(T type, const Args& objs) {
        auto it = broadcastTable.find(type);
        if (it != broadcastTable.end()) it->second.Invoke(kWhat, objs);
        auto views = viewTable.find(type);
        if (views == viewTable.end()) return;
        if (m_viewsHeld)
            m_waiting[type] = objs;
        else
            views->second.Invoke(kWhat, objs);
    }

    void BaseHoldViews() { m_viewsHeld = true; }

    void BaseReleaseViews() {
        m_viewsHeld = false;
        std::map<T, Args> waiting;
        waiting.swap(m_waiting);
        for (const auto& [type, objs] : waiting)
            if (auto views = viewTable.find(type); views != viewTable.end()) views->second.Invoke(kWhat, objs);
    }

private:
    static constexpr const char* kWhat = "Send";
    bool m_viewsHeld = false;
    std::map<T, Args> m_waiting;  // what the held views have not heard yet
};

class Send : public BaseSend<SendType, Send> {
public:
    static void RegisterMsg(SendType type, const BroadcastCallBack& callback) {
        Instance().BaseRegisterMsg(type, callback);
    }
    // Registers as above and adds the listener to `subscriptions`, which removes it.
    static void RegisterMsg(SendType type, const BroadcastCallBack& callback, Subscriptions& subscriptions) {
        Instance().BaseRegisterMsg(type, callback, subscriptions);
    }
    static void UnregisterMsg(SendType type, const BroadcastCallBack& callback) {
        Instance().BaseUnregisterMsg(type, callback);
    }
    static void RegisterView(SendType type, const BroadcastCallBack& callback) {
        Instance().BaseRegisterView(type, callback);
    }
    static void RegisterView(SendType type, const BroadcastCallBack& callback, Subscriptions& subscriptions) {
        Instance().BaseRegisterView(type, callback, subscriptions);
    }
    static void UnregisterView(SendType type, const BroadcastCallBack& callback) {
        Instance().BaseUnregisterView(type, callback);
    }
    static void SendMsg(SendType type, const Args& objs = NoArgs()) { Instance().BaseSendMsg(type, objs); }
    static void HoldViews() { Instance().BaseHoldViews(); }
    static void ReleaseViews() { Instance().BaseReleaseViews(); }
};
