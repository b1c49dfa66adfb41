#pragma once
// Node, component and label helpers shared by the game's views and windows.
// Every view finds its parts by slash-separated child paths under its own node.

#include <chrono>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

#include "core/Send.h"
#include "platform/scene/Node.h"
#include "platform/ui/EventTrigger.h"

class Graphic;
class Image;
class LocalAssetLoader;
class SpriteRenderer;
class Text;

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

    // Labels; an absent label does nothing.
    // The number's shortest exact text ("1.5", "3").
    static void SetText(Text* text, float str);
    // "2024-3-7": year, month and day without leading zeros.
    static void SetText(Text* text, std::chrono::year_month_day str);
    // `str` is a language key: the label shows its text, or the key itself
    // (with a warning) when the language table has no such key.
    static void SetText(Text* text, const std::string& str);
    // `str` with "{0}", "{1}" ... filled from `objs` (numbers, text, bools);
    // a format that does not fit is logged and shown as it is.
    static void SetTextFormat(Text* text, const std::string& str, const Args& objs);

    // Shows sprite `spriteName` of atlas `atlasName`; a missing sprite logs
    // "Sprite is null <atlas>/<name>" and leaves the image empty. With
    // `setNative` the image takes the sprite's own size in pixels.
    static void SetSprite(Image* image, const std::string& spriteName, const std::string& atlasName, bool setNative);
    static void SetSprite(SpriteRenderer* sr, const std::string& spriteName, const std::string& atlasName);

    // Colours are straight RGBA in [0, 1].
    static void SetAlpha(Graphic* graphic, float a);
    static void SetRGB(Graphic* graphic, const glm::vec4& color);

    // Adds `action` to the first entry of `type`, or to a new entry of that type.
    static void AddListener(EventTrigger* trigger, EventTriggerType type, const UiAction<BaseEventData&>& action);
    // Adds as above; `subscriptions` removes it again.
    static void AddListener(EventTrigger* trigger, EventTriggerType type, const UiAction<BaseEventData&>& action,
                            Subscriptions& subscriptions);
    // Removes `action` from every entry of `type`.
    static void RemoveListener(EventTrigger* trigger, EventTriggerType type, const UiAction<BaseEventData&>& action);

protected:
    static void SetSpriteFrom(const LocalAssetLoader& loader, Image* image, const std::string& spriteName,
                              const std::string& atlasName, bool setNative);
    static void SetSpriteFrom(const LocalAssetLoader& loader, SpriteRenderer* sr, const std::string& spriteName,
                              const std::string& atlasName);
};
