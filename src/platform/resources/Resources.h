#pragma once
// The resource store: files under one assets root, looked up by a resource
// path without extension ("refdata/units", "Prefab/Bg/Background",
// "ui/Win_MainWindow"). The type decides the file's extension:
//   Text      the path as it is, else ".txt"
//   Template  ".json"  (a scene template)
//   Material  ".mat"   (JSON)
//   Sprite    ".png"
//   Audio     ".wav"
// A path that would leave the root (absolute, or with a ".." part) is refused,
// and so is a file larger than its type may be. The pictures and sounds the
// build makes (from art/ and scripts/make-sounds) sit under a second,
// generated root, searched after the assets root, so a hand-placed file in
// assets/ wins over a generated one.

#include <cstdint>
#include <filesystem>
#include <map>
#include <utility>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/EnumNames.h"

enum class ResourceType { Text, Template, Material, Sprite, Audio };
EnumNames<ResourceType> EnumNamesOf(ResourceType);
// The file extension of a type (a text also matches its path as it is).
const char* ResourceExtension(ResourceType type);

// Loaded resources as the loaders hand them out. Decoding beyond JSON is the
// user's business: the renderer decodes sprites, the template instantiator
// builds nodes from the tree.
struct TextAsset {
    std::string name;  // the path's last part ("units" for "refdata/units")
    std::string text;
};
struct TemplateAsset {
    std::string path;
    nlohmann::json root;  // the template's root node (an object), as SceneTemplate parsed it
};
struct MaterialAsset {
    std::string path;
    nlohmann::json fields;  // an object
};
struct SpriteAsset {
    std::string path;
    std::string png;  // the encoded file
};
struct AudioAsset {
    std::string path;
    std::string wav;  // the encoded file
};

class Resources {
public:
    // The assets folder beside the executable, else the one of the source tree.
    static std::filesystem::path DefaultRoot(const std::filesystem::path& executable);
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    // The generated-assets folder beside the executable, else the one of the build tree.
    static std::filesystem::path DefaultGeneratedRoot(const std::filesystem::path& executable);
    static void SetGeneratedRoot(std::filesystem::path root);
    static const std::filesystem::path& GeneratedRoot();

    // The file a resource path names, when it exists under the root or the
    // generated root. A file found is remembered until a root changes.
    static std::optional<std::filesystem::path> Locate(std::string_view path, ResourceType type);
    static bool Exists(std::string_view path, ResourceType type) { return Locate(path, type).has_value(); }
    // The file's whole content (cached); none when absent or refused.
    static std::optional<std::string> LoadText(std::string_view path, ResourceType type = ResourceType::Text);

    // Loads by type. None when absent or refused, and none when the file is
    // not of its type (JSON that does not parse or is not an object, a ".png"
    // or ".wav" without its signature); that mismatch is logged. Templates
    // load through SceneTemplate::Load.
    static std::optional<TextAsset> LoadTextAsset(std::string_view path);
    static std::optional<MaterialAsset> LoadMaterial(std::string_view path);
    static std::optional<SpriteAsset> LoadSprite(std::string_view path);
    static std::optional<AudioAsset> LoadAudio(std::string_view path);

    // The largest file of a type that is read (docs/limits.md); a larger one is
    // refused with an error, as if it were not in its format.
    static uintmax_t MaxFileSize(ResourceType type);
    // The deepest nesting of arrays and objects in a JSON resource.
    static constexpr int kMaxJsonDepth = 64;

    // A relative path with no "." or ".." parts and no backslash.
    static bool IsSafePath(std::string_view path);

private:
    static inline std::filesystem::path s_root;
    static inline std::filesystem::path s_generatedRoot;
    static inline std::map<std::string, std::string, std::less<>> s_cache;
    // The files found, by type and path (the pool builds dozens of models
    // that name the same few materials, each asking the disk twice).
    static inline std::map<std::pair<ResourceType, std::string>, std::filesystem::path> s_located;
};
