#pragma once
// Global instances. Singleton<T> is for plain classes: created on first use,
// alive to the end of the process. SingletonMonoBehavior<T> (its own header)
// is for scene components.

#include <vector>

#include "platform/scene/Object.h"

// Every singleton has a Lifetime, so that a listener it leaves on the bus is
// seen as gone once DestroyAll has freed it.
class ISingleton : public Lifetime {
public:
    virtual ~ISingleton() = default;

    // Frees every plain singleton, newest first, so that the next use builds
    // a fresh one. The game never calls it; tests start from a clean slate.
    static void DestroyAll();

protected:
    static void Track(void (*destroy)());
};

template <class T>
class Singleton : public ISingleton {
public:
    static T& Instance() {
        if (!s_instance) {
            s_instance = new T();
            Track(&Destroy);
        }
        return *s_instance;
    }
    static bool HasInstance() { return s_instance != nullptr; }

private:
    static void Destroy() {
        delete s_instance;
        s_instance = nullptr;
    }
    static inline T* s_instance = nullptr;
};
