#pragma once
// A scene component with one global instance. Instance() returns the cached
// component, else the first live one in the scene, else a new one on a new
// node named after the type. A second component of the type destroys itself
// (and its node) when it is created.

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/services/Log.h"
#include "platform/services/TypeName.h"

template <class T>
class SingletonMonoBehavior : public Component {
public:
    static T* Instance() {
        if (T* cached = s_instance.get(); cached && !cached->destroyPending()) return cached;
        T* found = Scene::Current().FindFirst<T>();
        if (!found) found = Node::Create(TypeName<T>())->template AddComponent<T>();
        s_instance = found;
        return found;
    }

protected:
    // Derived classes that override Awake call this first.
    void Awake() override {
        if (Instance() != this) {
            Log::Warning("has instance destory " + TypeName<T>());
            node()->Destroy();
        }
    }

private:
    static inline Ref<T> s_instance;
};
