#pragma once
// Scene templates: node trees kept as JSON (format in docs/templates.md),
// looked up by resource path and instantiated into the scene.
//
//   Node* bg = SceneTemplate::Instantiate("Prefab/Bg/Background", poolRoot);
//
// An instance is built under an inactive root: every node, transform and
// component field is set and every reference field is linked before the root
// takes its saved active flag, so Awake and OnEnable see their fields set.
// A problem in the data (unknown component type or field, a value that does
// not fit, a missing node or template, a cycle of template references) is
// logged as an error naming the file and the node path; the rest still loads.
// Component types must be registered first (RegisterEngineComponents and the
// game's own registration).

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

class Node;

class SceneTemplate {
public:
    // Bounds on what an instance may ask for (docs/limits.md), beside the file
    // size and JSON depth of Resources; past one, an error names the file.
    static constexpr size_t kMaxNesting = 16;   // templates placed inside one another
    static constexpr size_t kMaxNodes = 20000;  // nodes in one instance, placed templates included

    // The template at a resource path, parsed once and cached. Null when there
    // is no such file (nothing logged: callers report the miss in their own
    // words) or when it is malformed (logged).
    static std::shared_ptr<const SceneTemplate> Load(std::string_view path);
    // A template from the text of a file, held to the bounds of Load; null
    // (logged with `source`, the file's name) when it does not load.
    static std::shared_ptr<const SceneTemplate> Parse(std::string_view text, std::string source,
                                                      std::string resourcePath = {});
    // A template from JSON in memory; `source` names it in error messages and
    // gives the root its default name.
    static std::shared_ptr<const SceneTemplate> FromJson(nlohmann::json json, std::string source);
    static void ClearCache() { s_cache.clear(); }

    // Loads and instantiates; null (logged) when the template cannot be loaded.
    static Node* Instantiate(std::string_view path, Node* parent = nullptr);
    // A new instance under `parent` (or at the scene root) with the template's
    // own local placement.
    Node* Instantiate(Node* parent = nullptr) const;

    const std::string& source() const { return m_source; }
    const nlohmann::json& json() const { return m_json; }

private:
    friend class TemplateBuilder;
    SceneTemplate(nlohmann::json json, std::string source, std::string resourcePath);

    nlohmann::json m_json;
    std::string m_source;        // the file ("Prefab/Bg/Background.json") or the caller's name
    std::string m_resourcePath;  // the path it was loaded by; empty for in-memory templates

    static inline std::map<std::string, std::shared_ptr<const SceneTemplate>, std::less<>> s_cache;
};
