#pragma once
// Node and component helpers shared by the game's views and windows.

#include "platform/Node.h"

class Util {
public:
    // The component T on `go`, adding one when there is none.
    template <class T>
    static T* AddMissingComponent(Node* go) {
        return go->GetOrAddComponent<T>();
    }
};
