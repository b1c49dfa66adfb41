/*
 * Reads material files into shared objects, kept in a cache under the path of the file found
 * rather than the name asked for. Failures are not cached, so a later Load tries again.
 */
#include "platform/render/Material.h"

#include <nlohmann/json.hpp>

#include "platform/resources/JsonText.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/Log.h"

// The object enters the cache only once parsing and the texture check are done, so a half-read
// material is never shared.
std::shared_ptr<Material> Material::Load(std::string_view path) {
    const auto file = Resources::Locate(path, ResourceType::Material);
    if (!file) return nullptr;
    if (auto it = s_cache.find(file->string()); it != s_cache.end()) return it->second;
    const auto text = Resources::LoadText(path, ResourceType::Material);
    if (!text) return nullptr;
    const std::string source = std::string(path) + ".mat";
    auto material = std::make_shared<Material>(std::string(path));
    try {
        // A material is a flat object; a few levels leave room and bound the walk.
        const auto json = ParseJson(*text, 8);
        // Caught below like a parse error, so it is logged with the file's name.
        if (!json.is_object()) throw std::runtime_error("a material is a JSON object");
        for (const auto& [key, value] : json.items()) {
            if (key == "color") {
                material->m_color = value.get<glm::vec4>();
            } else if (key == "texture") {
                material->m_texture = value.get<std::string>();
            } else {
                // An unknown key is only reported; the rest of the material still loads.
                Log::Error(source + ": unknown key \"" + key + "\"");
            }
        }
    } catch (const std::exception& e) {
        Log::Error(source + ": " + JsonErrorText(e));
        return nullptr;
    }
    if (!material->m_texture.empty() && !Resources::Exists(material->m_texture, ResourceType::Sprite)) {
        Log::Error(source + ": no sprite \"" + material->m_texture + "\" for the texture; drawn in plain colour");
        material->m_texture.clear();
    }
    return s_cache.emplace(file->string(), material).first->second;
}
