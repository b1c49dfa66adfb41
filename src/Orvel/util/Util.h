#pragma once
// Node and component helpers shared by the game's views and windows. Every
// view finds its parts by slash-separated child paths under its own node.

#include <string_view>

#include "platform/Node.h"

class Util {
public:
    // The component T of the descendant at `target` ("bg/Dragonslider/btn",
    // resolved level by level; "" is `obj` itself), or null when either is missing.
    template <class T>
    static T* GetChildControl(const Node* obj, std::string_view target) {
        const Node* child = obj ? obj->Find(target) : nullptr;
        return child ? child->GetComponent<T>() : nullptr;
    }

    // The component T on `go`, adding one when there is none.
    template <class T>
    static T* AddMissingComponent(Node* go) {
        return go ? go->GetOrAddComponent<T>() : nullptr;
    }
    // The same on the component's node; null when `comp` is.
    template <class T>
    static T* AddMissingComponent(Component* comp) {
        return comp ? AddMissingComponent<T>(comp->node()) : nullptr;
    }

    // One coordinate of the local position; the others are kept.
    static void SetPosX(Node* trans, float v);
    static void SetPosY(Node* trans, float v);
    static void SetPosZ(Node* trans, float v);
    // One local rotation angle in degrees; the other two are kept.
    static void SetRotX(Node* go, float angle);
    static void SetRotY(Node* go, float angle);
    static void SetRotZ(Node* go, float angle);
    static void SetScale(Node* trans, float scale);
};
