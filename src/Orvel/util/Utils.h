#pragma once
// The framework's helpers: everything of Util plus list, random, sorting,
// look-at and time operations. All randomness comes from the game's one
// generator (platform/services/Random.h), so seeded runs replay.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Orvel/util/EMath.h"
#include "Orvel/util/IIntClass.h"
#include "Orvel/util/IVector3Class.h"
#include "Orvel/util/Util.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace Orvel {

class Utils : public ::Util {
public:
    // The label forms of Util but the language-key one, which is Util's alone.
    static void SetText(Text* text, float str) { Util::SetText(text, str); }
    static void SetText(Text* text, std::chrono::year_month_day str) { Util::SetText(text, str); }
    // Util's sprite setters, loading through the framework's asset loader.
    static void SetSprite(Image* image, const std::string& spriteName, const std::string& atlasName, bool setNative);
    static void SetSprite(SpriteRenderer* sr, const std::string& spriteName, const std::string& atlasName);

    // Six upper-case hexadecimal digits RRGGBB; the alpha is dropped.
    static std::string ColorToHex(const glm::vec4& color);
    // "#RGB", "#RRGGBB", "#RGBA", "#RRGGBBAA" or an HTML colour name ("red",
    // "navy"); anything else logs "Hex <hex> To Color Failed!" and yields (0, 0, 0, 0).
    static glm::vec4 HexToColor(const std::string& hex);

    // Hides `go` now and shows it again after `time` seconds of game time.
    static void DelayShow(Node* go, float time);

    // The rotation looking from the node along `targetPoint` - its world position.
    static glm::quat GetLookAtQua(const Node* node, const glm::vec3& targetPoint);
    // The same along (tx - px, ty, tz - pz): the target's own height stands in for the difference.
    static glm::quat GetLookAtQuaIgnoreY(const Node* node, const glm::vec3& targetPoint);
    // The rotation looking the opposite way of GetLookAtQuaIgnoreY.
    static glm::quat GetLookAtQuaIgnoreYF(const Node* node, const glm::vec3& targetPoint);

    // A uniformly chosen element; an empty list logs and yields the default.
    template <class T>
    static T RandomValue(const std::vector<T>& list) {
        if (list.empty()) return EmptyRandomList<T>();
        return list[Random::Range(0, static_cast<int>(list.size()))];
    }

    template <class T>
    static T RandomAndRemove(std::vector<T>& list) {
        if (list.empty()) return EmptyRandomList<T>();
        const auto at = list.begin() + Random::Range(0, static_cast<int>(list.size()));
        T value = std::move(*at);
        list.erase(at);
        return value;
    }

    // An element chosen with the chance of its weight over the sum; element 0
    // when the lists differ in length or no weight is positive.
    template <class T>
    static T RandomWithWeight(const std::vector<T>& list, const std::vector<int>& weightList) {
        if (list.empty()) return EmptyRandomList<T>();
        if (list.size() == 1) return list[0];
        if (list.size() != weightList.size()) {
            Log::Error("list and weight count is unique");
            return list[0];
        }
        return list[WeightedIndex(weightList)];
    }

    // A uniformly chosen entry of a map (or of any list of pairs), in its
    // enumeration order; none when it is empty.
    template <class Map>
    static std::optional<typename Map::value_type> GetRandomDictionaryItem(const Map& map) {
        if (map.empty()) {
            Log::Error("get random list is null");
            return std::nullopt;
        }
        return *std::next(map.begin(), Random::Range(0, static_cast<int>(map.size())));
    }

    // Mirrors each value within the list's range: the largest becomes the
    // smallest and back. Fewer than two values, or all equal, stay as they are.
    static void AdjustWeights(std::vector<float>& weights);
    // The float form, each result truncated towards zero.
    static void AdjustWeights(std::vector<int>& weights);

    // Ascending by value; items of equal value keep their order, so that the
    // same list sorts the same way with every standard library.
    template <class T>
    static void SortList(std::vector<T*>& list) {
        std::stable_sort(list.begin(), list.end(),
                         [](const T* x, const T* y) { return EMath::IdComparer<T>::Compare(x, y) < 0; });
    }

    // Rearranges a sorted list into a peak: 1 2 3 4 5 becomes 1 3 5 4 2.
    template <class T>
    static void SortListForMid(std::vector<T>& list) {
        if (list.size() < 3) return;
        const size_t last = list.size() - 1;
        std::vector<T> peak(list);
        for (size_t i = 0; i <= last - i; ++i) {
            peak[i] = list[std::min(2 * i, last)];
            peak[last - i] = list[std::min(2 * i + 1, last)];
        }
        list = std::move(peak);
    }

    // SortList, then SortListForMid: smallest at both ends, largest in the middle.
    template <class T>
    static void SortListMid(std::vector<T*>& list) {
        SortList(list);
        SortListForMid(list);
    }

    // The first element nearest to `pos` among those closer than `minLen`, or null.
    template <class T>
    static T* GetNearPos(const std::vector<T*>& posList, const glm::vec3& pos, float minLen) {
        T* nearest = nullptr;
        float best = minLen;
        for (T* item : posList) {
            const float d = Distance(item, pos);
            if (d < best) {
                best = d;
                nearest = item;
            }
        }
        return nearest;
    }

    // Up to `num` elements closer than `minLen`, nearest first; equal
    // distances keep their list order.
    template <class T>
    static std::vector<T*> GetNearPos(const std::vector<T*>& posList, const glm::vec3& pos, int num, float minLen) {
        std::vector<std::pair<float, T*>> near;
        for (T* item : posList)
            if (const float d = Distance(item, pos); d < minLen) near.emplace_back(d, item);
        std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T*> out;
        for (size_t i = 0; i < near.size() && static_cast<int>(i) < num; ++i) out.push_back(near[i].second);
        return out;
    }

    // "mm:ss" of whole seconds (61.7 -> "01:01", 6000 -> "100:00"); 0 without
    // `containZero` is "--:--", and negative times show as "00:00".
    static std::string GetTimeDesc(float second, bool containZero);

private:
    template <class T>
    static T EmptyRandomList() {
        Log::Error("get random list is null");
        return T{};
    }
    static size_t WeightedIndex(const std::vector<int>& weights);
    template <class T>
    static float Distance(const T* item, const glm::vec3& pos) {
        return glm::distance(item->GetPos(), pos);
    }
};

}  // namespace Orvel
