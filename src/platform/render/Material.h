#pragma once
// A material asset: a ".mat" JSON file under the assets root,
//   { "color": [r, g, b, a], "texture": "Atlas/Common/Rock" }
// with a straight RGBA colour (white when absent) and an optional sprite
// resource path as its texture. One instance per file is shared by every
// renderer that uses it, so changing it changes them all.

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class Material {
public:
    // The shared material at a resource path ("Material/Excavator/minecar01"),
    // loaded once. Null when there is no such file (nothing logged: callers
    // report the miss in their own words) or when it is malformed (logged).
    static std::shared_ptr<Material> Load(std::string_view path);
    static void ClearCache() { s_cache.clear(); }

    explicit Material(std::string name) : m_name(std::move(name)) {}

    // The resource path it was loaded from.
    const std::string& name() const { return m_name; }
    const glm::vec4& color() const { return m_color; }
    void set_color(const glm::vec4& color) { m_color = color; }
    // Sprite resource path; empty for a plain colour.
    const std::string& texture() const { return m_texture; }
    void set_texture(std::string path) { m_texture = std::move(path); }

private:
    std::string m_name;
    glm::vec4 m_color{1, 1, 1, 1};
    std::string m_texture;

    static inline std::map<std::string, std::shared_ptr<Material>, std::less<>> s_cache;
};
