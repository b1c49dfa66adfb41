#pragma once
// The JSON forms in which the save keeps lists and maps:
//   Serialization<T>          {"target":[...]}
//   Serialization<TKey, TVal> {"keys":[...],"values":[...]}
// Reading throws nlohmann::json::exception (or std::out_of_range for a number
// that does not fit the element type) on text of another shape.

#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/resources/JsonText.h"

template <class T, class TValue = void>
class Serialization;

template <class T>
class Serialization<T, void> {
public:
    Serialization() = default;
    explicit Serialization(std::vector<T> list) : target(std::move(list)) {}
    const std::vector<T>& ToList() const { return target; }

    std::vector<T> target;
};

template <class TKey, class TValue>
class Serialization {
public:
    Serialization() = default;
    explicit Serialization(std::map<TKey, TValue> map) : target(std::move(map)) {}
    const std::map<TKey, TValue>& ToDictionary() const { return target; }

    std::vector<TKey> keys;
    std::vector<TValue> values;
    std::map<TKey, TValue> target;  // not serialized: keys and values carry it
};

namespace serialization_detail {
// nlohmann would cast 1e10 or 1.5 into an int; the save never holds such a list, so refuse it.
template <class T>
T Element(const nlohmann::json& j) {
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        return JsonNumber<T>(j);
    } else {
        return j.get<T>();
    }
}

template <class T>
std::vector<T> Elements(const nlohmann::json& array) {
    if (!array.is_array()) throw std::out_of_range("not an array: " + JsonPreview(array));
    std::vector<T> out;
    out.reserve(array.size());
    for (const auto& j : array) out.push_back(Element<T>(j));
    return out;
}
}  // namespace serialization_detail

template <class T>
void to_json(nlohmann::json& j, const Serialization<T>& s) {
    j = nlohmann::json{{"target", s.target}};
}

template <class T>
void from_json(const nlohmann::json& j, Serialization<T>& s) {
    s.target = serialization_detail::Elements<T>(j.at("target"));
}

template <class TKey, class TValue>
void to_json(nlohmann::json& j, const Serialization<TKey, TValue>& s) {
    nlohmann::json keys = nlohmann::json::array(), values = nlohmann::json::array();
    for (const auto& [key, value] : s.target) {
        keys.push_back(key);
        values.push_back(value);
    }
    j = nlohmann::json{{"keys", std::move(keys)}, {"values", std::move(values)}};
}

// The map holds the first n pairs, n the shorter list; a repeated key keeps its first value.
template <class TKey, class TValue>
void from_json(const nlohmann::json& j, Serialization<TKey, TValue>& s) {
    s.keys = serialization_detail::Elements<TKey>(j.at("keys"));
    s.values = serialization_detail::Elements<TValue>(j.at("values"));
    s.target.clear();
    const size_t n = std::min(s.keys.size(), s.values.size());
    for (size_t i = 0; i < n; ++i) s.target.emplace(s.keys[i], s.values[i]);
}
