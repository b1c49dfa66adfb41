#pragma once
// The resource store: files under one assets root, looked up by a resource
// path without extension ("refdata/units", "Prefab/Bg/Background",
// "ui/Win_MainWindow"). The type decides the file's extension:
//   Text      the path as it is, else ".txt"
//   Template  ".json"  (a scene template)
//   Material  ".mat"   (JSON)
//   Sprite    ".png"
// A path that would leave the root (absolute, or with a ".." part) is refused.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

enum class ResourceType { Text, Template, Material, Sprite };
const char* ResourceTypeName(ResourceType type);

class Resources {
public:
    // The assets folder beside the executable, else the one of the source tree.
    static std::filesystem::path DefaultRoot(const std::filesystem::path& executable);
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // The file a resource path names, when it exists under the root.
    static std::optional<std::filesystem::path> Locate(std::string_view path, ResourceType type);
    static bool Exists(std::string_view path, ResourceType type) { return Locate(path, type).has_value(); }
    // The file's whole content (cached); none when absent or refused.
    static std::optional<std::string> LoadText(std::string_view path, ResourceType type = ResourceType::Text);

    // A relative path with no "." or ".." parts and no backslash.
    static bool IsSafePath(std::string_view path);

private:
    static inline std::filesystem::path s_root;
    static inline std::map<std::string, std::string, std::less<>> s_cache;
};
