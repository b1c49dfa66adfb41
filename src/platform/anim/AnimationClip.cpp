/*
 * Reads key-framed tracks from JSON and evaluates them at a given time. from_json sorts each
 * track's keys by time, and both Sample and length rely on that order. ApplyTo samples a track and
 * writes the result to one property of a node; every value travels as a vec3, with single numbers
 * and flags in x.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <array>

#include "platform/resources/JsonGlm.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"

namespace {
bool IsVector(AnimProperty property) {
    return property == AnimProperty::LocalPosition || property == AnimProperty::LocalEulerAngles ||
           property == AnimProperty::LocalScale;
}

AnimKey KeyFromJson(const nlohmann::json& json, AnimProperty property) {
    // The property decides the value's shape: three numbers, true or false, or one number. Another
    // shape throws.
    if (!json.is_array() || json.size() != 2)
        throw std::runtime_error("a key is [time, value], got " + JsonPreview(json));
    AnimKey key;
    key.time = JsonNumber<float>(json[0]);
    const auto& value = json[1];
    if (IsVector(property))
        key.value = value.get<glm::vec3>();
    else if (property == AnimProperty::Active)
        key.value.x = value.get<bool>() ? 1.0f : 0.0f;
    else
        key.value.x = JsonNumber<float>(value);
    return key;
}
constexpr EnumMember<AnimProperty> kAnimPropertyNames[] = {
    {AnimProperty::LocalPosition, "localPosition"}, {AnimProperty::LocalEulerAngles, "localEulerAngles"},
    {AnimProperty::LocalScale, "localScale"},       {AnimProperty::Active, "active"},
    {AnimProperty::FillAmount, "fillAmount"},
};
}  // namespace

EnumNames<AnimProperty> EnumNamesOf(AnimProperty) { return kAnimPropertyNames; }

glm::vec3 AnimTrack::Sample(float time) const {
    // No keys sample as zero, which an active flag reads as off.
    if (keys.empty()) return glm::vec3(0);
    // Finds the first key strictly after `time`, so a time exactly on a key already takes that
    // key's value.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimKey& k) { return t < k.time; });
    if (next == keys.begin()) return keys.front().value;
    if (next == keys.end()) return keys.back().value;
    const AnimKey& before = *(next - 1);
    if (property == AnimProperty::Active) return before.value;
    const float span = next->time - before.time;
    // With keys (0, 0) and (0.5, 10), time 0.25 is half the span and gives 5.
    return glm::mix(before.value, next->value, span > 0 ? (time - before.time) / span : 1.0f);
}

void AnimTrack::ApplyTo(Node& target, float time) const {
    const glm::vec3 value = Sample(time);
    switch (property) {
        case AnimProperty::LocalPosition: target.set_localPosition(value); break;
        case AnimProperty::LocalEulerAngles: target.set_localEulerAngles(value); break;
        case AnimProperty::LocalScale: target.set_localScale(value); break;
        case AnimProperty::Active: target.SetActive(value.x != 0); break;
        case AnimProperty::FillAmount:
            // A node without an Image is passed over silently.
            if (Image* image = target.GetComponent<Image>()) image->set_fillAmount(value.x);
            break;
    }
}

float AnimationClip::length() const {
    // Starting from 0 makes a clip without keys 0 long, a case the Animator handles separately.
    float length = 0;
    for (const AnimTrack& track : tracks)
        if (!track.keys.empty()) length = std::max(length, track.keys.back().time);
    return length;
}

void from_json(const nlohmann::json& json, AnimationClip& clip) {
    // Replaces earlier tracks. An error further down throws with the tracks read so far left in
    // `clip`.
    clip.tracks.clear();
    for (const auto& item : json.value("tracks", nlohmann::json::array())) {
        AnimTrack track;
        track.path = item.value("path", std::string());
        const std::string name = item.at("property").get<std::string>();
        const auto property = EnumFromName<AnimProperty>(name);
        if (!property)
            throw std::runtime_error("unknown property \"" + name +
                                     "\" (localPosition, localEulerAngles, localScale, active, fillAmount)");
        // Must be set before the keys are read, since KeyFromJson picks the value's form by it.
        track.property = *property;
        for (const auto& key : item.at("keys")) track.keys.push_back(KeyFromJson(key, track.property));
        // Stable, so keys at the same time keep their written order and make a jump: [[0, 0], [1,
        // 0], [1, 5]] stays 0 up to time 1 and is 5 from there.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
        clip.tracks.push_back(std::move(track));
    }
}
