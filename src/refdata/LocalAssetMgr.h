#pragma once
// The one loader of the game's assets: a kind of asset and a short name give a
// fixed resource path ("ui/Win_" + name, "Prefab/" + name, ...). Loads are
// synchronous and uncached here (the object pool keeps the templates it uses);
// a missing or mistyped resource is logged with its full path and yields none.

#include <functional>
#include <optional>
#include <string>

#include "core/Singleton.h"
#include "platform/resources/Resources.h"

// The loaders both LocalAssetMgr and its Orvel twin offer.
class LocalAssetLoader {
public:
    void Init() {}
    void Clear() {}

    // Hands the text at "refdata/" + name to `callback` before returning, or none when missing.
    void Load_RefData(const std::string& name,
                      const std::function<void(const std::optional<TextAsset>&)>& callback) const;
    // Window templates: "ui/Win_" + name.
    std::optional<TemplateAsset> Load_UI(const std::string& name) const;
    // Window overlays: "ui/Prefab/" + name.
    std::optional<TemplateAsset> Load_UIPrefab(const std::string& name) const;
    // Pooled templates: "Prefab/" + name.
    std::optional<TemplateAsset> Load_Prefab(const std::string& name) const;
    // "Atlas/" + pack + "/" + name.
    std::optional<SpriteAsset> Load_UISprite(const std::string& pack, const std::string& name) const;
    // "Sound/" + name.
    std::optional<AudioAsset> Load_Music(const std::string& name) const;
};

class LocalAssetMgr : public LocalAssetLoader, public Singleton<LocalAssetMgr> {};

namespace Orvel {
// The framework's copy of the loader, which adds materials; the game uses it for materials only.
class LocalAssetMgr : public LocalAssetLoader, public Singleton<Orvel::LocalAssetMgr> {
public:
    // "Material/" + name.
    std::optional<MaterialAsset> Load_Material(const std::string& name) const;
};
}  // namespace Orvel
