#pragma once
// The message bus. A model changes, saves, then sends a SendType; every
// listener registered for it runs at once, in registration order, in the
// sender's call. Dispatch walks a snapshot of the list, so listeners may
// register, unregister and send from inside a dispatch.

#include <any>
#include <array>
#include <cstring>
#include <deque>
#include <map>
#include <typeindex>
#include <vector>

#include "core/Singleton.h"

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

const char* SendTypeName(SendType type);

// A message's payload, read by position and type by each listener.
using Args = std::vector<std::any>;
// The one shared array of messages without arguments.
const Args& NoArgs();

// A listener: one method of one object. Two listeners are equal when they
// name the same method of the same object, however they were built.
class BroadcastCallBack {
public:
    template <class C>
    BroadcastCallBack(C* object, void (C::*method)(const Args&)) : m_object(object), m_type(typeid(C)) {
        static_assert(sizeof(method) <= sizeof(m_method));
        std::memcpy(m_method.data(), &method, sizeof(method));
        m_invoke = [](void* obj, const MethodBytes& bytes, const Args& args) {
            void (C::*m)(const Args&);
            std::memcpy(&m, bytes.data(), sizeof(m));
            (static_cast<C*>(obj)->*m)(args);
        };
    }

    void operator()(const Args& args) const { m_invoke(m_object, m_method, args); }
    bool operator==(const BroadcastCallBack& other) const {
        return m_object == other.m_object && m_type == other.m_type && m_method == other.m_method;
    }

private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    void* m_object;
    std::type_index m_type;
    MethodBytes m_method{};
    void (*m_invoke)(void*, const MethodBytes&, const Args&);
};

template <class C>
BroadcastCallBack Listener(C* object, void (C::*method)(const Args&)) {
    return BroadcastCallBack(object, method);
}

template <class T, class K>
class BaseSend : public Singleton<K> {
public:
    std::map<T, std::vector<BroadcastCallBack>> broadcastTable;

    void BaseRegisterMsg(T type, const BroadcastCallBack& callback) {
        auto& list = broadcastTable[type];
        for (const auto& existing : list)
            if (existing == callback) return;
        list.push_back(callback);
    }

    void BaseUnregisterMsg(T type, const BroadcastCallBack& callback) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        auto& list = it->second;
        for (auto cb = list.begin(); cb != list.end(); ++cb) {
            if (*cb == callback) {
                list.erase(cb);
                return;
            }
        }
    }

    void BaseSendMsg(T type, const Args& objs) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        // One snapshot per depth of nested sends, kept for the next send so that
        // a dig's messages allocate nothing; a deque keeps the outer ones in place.
        if (m_depth == m_snapshots.size()) m_snapshots.emplace_back();
        std::vector<BroadcastCallBack>& snapshot = m_snapshots[m_depth];
        snapshot = it->second;
        struct Nested {
            size_t& depth;
            ~Nested() { --depth; }
        } nested{++m_depth};
        for (const auto& callback : snapshot) callback(objs);
    }

private:
    std::deque<std::vector<BroadcastCallBack>> m_snapshots;
    size_t m_depth = 0;
};

class Send : public BaseSend<SendType, Send> {
public:
    static void RegisterMsg(SendType type, const BroadcastCallBack& callback) {
        Instance().BaseRegisterMsg(type, callback);
    }
    static void UnregisterMsg(SendType type, const BroadcastCallBack& callback) {
        Instance().BaseUnregisterMsg(type, callback);
    }
    static void SendMsg(SendType type, const Args& objs = NoArgs()) { Instance().BaseSendMsg(type, objs); }
};
