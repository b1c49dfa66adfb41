#pragma once
// GLM vectors and quaternions as JSON arrays: [x, y], [x, y, z], [x, y, z, w].
// A quaternion is written [x, y, z, w]; templates give rotations as Euler degrees instead.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/resources/JsonText.h"

namespace nlohmann {
template <int N, class T, glm::qualifier Q>
struct adl_serializer<glm::vec<N, T, Q>> {
    static void to_json(json& j, const glm::vec<N, T, Q>& v) {
        j = json::array();
        for (int i = 0; i < N; ++i) j.push_back(v[i]);
    }
    static void from_json(const json& j, glm::vec<N, T, Q>& v) {
        if (!j.is_array() || j.size() != static_cast<size_t>(N))
            throw json::type_error::create(302, "expected an array of " + std::to_string(N) + " numbers", &j);
        for (int i = 0; i < N; ++i) v[i] = JsonNumber<T>(j.at(static_cast<size_t>(i)));
    }
};

template <class T, glm::qualifier Q>
struct adl_serializer<glm::qua<T, Q>> {
    static void to_json(json& j, const glm::qua<T, Q>& q) { j = json::array({q.x, q.y, q.z, q.w}); }
    static void from_json(const json& j, glm::qua<T, Q>& q) {
        if (!j.is_array() || j.size() != 4) throw json::type_error::create(302, "expected [x, y, z, w]", &j);
        q = glm::qua<T, Q>(JsonNumber<T>(j[3]), JsonNumber<T>(j[0]), JsonNumber<T>(j[1]), JsonNumber<T>(j[2]));
    }
};
}  // namespace nlohmann
