#pragma once
// A key-framed clip: tracks that each drive one property of a node below the
// animator's node. Values between keys are interpolated linearly (Euler angles
// per axis, so a key from 0 to 270 turns the long way, as written); an active
// flag holds each key's value until the next key. Before the first key a
// track holds the first value, after the last key the last.

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/services/EnumNames.h"

class Node;

enum class AnimProperty { LocalPosition, LocalEulerAngles, LocalScale, Active, FillAmount };
EnumNames<AnimProperty> EnumNamesOf(AnimProperty);

struct AnimKey {
    float time = 0;
    glm::vec3 value{0};  // one-number properties use x; an active flag is x != 0
};

struct AnimTrack {
    std::string path;  // below the animator's node; "" is the node itself
    AnimProperty property = AnimProperty::LocalPosition;
    std::vector<AnimKey> keys;  // by time

    glm::vec3 Sample(float time) const;
    // Sets the property on `target` (an image's fill amount needs an Image on it).
    void ApplyTo(Node& target, float time) const;
};

struct AnimationClip {
    std::vector<AnimTrack> tracks;
    float length() const;  // time of the last key
};

// {"tracks": [{"path": "Fill", "property": "fillAmount", "keys": [[0, 0], [1, 1]]}]}
// Vector properties take [time, [x, y, z]], the active flag [time, true].
void from_json(const nlohmann::json& json, AnimationClip& clip);
