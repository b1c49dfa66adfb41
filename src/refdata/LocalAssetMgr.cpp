/*
 * Maps a short name to a resource path and loads the asset there. The loaders differ only in path
 * prefix, load function and failure text, and share LoadOrLog, which turns a failed load into one
 * error line and an empty result. Templates go through SceneTemplate, the other kinds through
 * Resources.
 */
#include "refdata/LocalAssetMgr.h"

#include <fmt/format.h>

#include "platform/scene/SceneTemplate.h"
#include "platform/services/Log.h"

namespace {
// The asset at `path`, or none with `failure` logged.
template <class Asset>
std::optional<Asset> LoadOrLog(const std::string& path, std::optional<Asset> (*load)(std::string_view),
                               const std::string& failure) {
    // `load` is a plain function pointer, so the Resources functions and LoadTemplate fit alike,
    // but a capturing lambda would not.
    auto asset = load(path);
    if (!asset) Log::Error(failure);
    return asset;
}

// The template at `path`, parsed once by SceneTemplate (which logs malformed files).
std::optional<TemplateAsset> LoadTemplate(std::string_view path) {
    // When this gives none, LoadOrLog adds the full path to whatever SceneTemplate logged.
    const auto parsed = SceneTemplate::Load(path);
    if (!parsed) return std::nullopt;
    return TemplateAsset{std::string(path), parsed->json()};
}
}  // namespace

// The callback also runs for a missing text, with an empty optional. BaseRefDataMgr::LoadGeneric
// needs that, and needs it to run before this returns: its callback lowers pendingLoads and refers
// to local variables.
void LocalAssetLoader::Load_RefData(const std::string& name,
                                    const std::function<void(const std::optional<TextAsset>&)>& callback) const {
    const std::string path = "refdata/" + name;
    const auto text = LoadOrLog(path, &Resources::LoadTextAsset, "Failed Load_RefData from " + path);
    if (callback) callback(text);
}

std::optional<TemplateAsset> LocalAssetLoader::Load_UI(const std::string& name) const {
    const std::string path = "ui/Win_" + name;
    return LoadOrLog(path, &LoadTemplate, "Failed UIPrb_Local from " + path);
}

std::optional<TemplateAsset> LocalAssetLoader::Load_UIPrefab(const std::string& name) const {
    const std::string path = "ui/Prefab/" + name;
    return LoadOrLog(path, &LoadTemplate, "Failed Load_UIPrefab from " + path);
}

std::optional<TemplateAsset> LocalAssetLoader::Load_Prefab(const std::string& name) const {
    const std::string path = "Prefab/" + name;
    // The same failure text as Load_UIPrefab: log readers search for that one.
    return LoadOrLog(path, &LoadTemplate, "Failed Load_UIPrefab from " + path);
}

// The pack is a path segment of its own: pack "Icons" and name "coin" give "Atlas/Icons/coin".
std::optional<SpriteAsset> LocalAssetLoader::Load_UISprite(const std::string& pack, const std::string& name) const {
    const std::string path = fmt::format("Atlas/{0}/{1}", pack, name);
    return LoadOrLog(path, &Resources::LoadSprite, "Load_UISprite: sprite = " + path + ", failed!");
}

std::optional<AudioAsset> LocalAssetLoader::Load_Music(const std::string& name) const {
    const std::string path = "Sound/" + name;
    return LoadOrLog(path, &Resources::LoadAudio, "Failed Load_Music from " + path);
}

// The qualifier matters: the global LocalAssetMgr has the same name but no Load_Material.
std::optional<MaterialAsset> Orvel::LocalAssetMgr::Load_Material(const std::string& name) const {
    const std::string path = "Material/" + name;
    return LoadOrLog(path, &Resources::LoadMaterial, "Failed Load_Material from " + path);
}
