#pragma once
// Records the bus's messages of the kinds asked for, in the order they are
// sent, with their arguments, from its construction to its end. `onMessage`,
// when set, runs at each one, to read what the game holds at that moment.

#include <any>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/Send.h"

class BusRecorder : public Lifetime {
public:
    struct Message {
        SendType type;
        Args args;
    };
    std::vector<Message> messages;
    std::function<void(SendType, const Args&)> onMessage;

    explicit BusRecorder(std::initializer_list<SendType> types) {
        for (SendType type : types) {
            const BroadcastCallBack listener(this, [this, type](const Args& args) {
                messages.push_back({type, args});
                if (onMessage) onMessage(type, args);
            });
            Send::RegisterMsg(type, listener, m_subscriptions);
        }
    }
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;

    // The kinds received, by name, in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Message& m : messages) names.emplace_back(EnumName(m.type));
        return names;
    }
    int Count(SendType type) const {
        int n = 0;
        for (const Message& m : messages) n += m.type == type ? 1 : 0;
        return n;
    }
    // The arguments of each message of that kind, each read as a T.
    template <class T>
    std::vector<std::vector<T>> ArgsOf(SendType type) const {
        std::vector<std::vector<T>> out;
        for (const Message& m : messages) {
            if (m.type != type) continue;
            std::vector<T> args;
            for (const std::any& a : m.args) args.push_back(std::any_cast<T>(a));
            out.push_back(std::move(args));
        }
        return out;
    }
    // The first argument of each message of that kind, read as a T.
    template <class T>
    std::vector<T> Firsts(SendType type) const {
        std::vector<T> out;
        for (const Message& m : messages)
            if (m.type == type) out.push_back(std::any_cast<T>(m.args.at(0)));
        return out;
    }

private:
    Subscriptions m_subscriptions;
};
