/*
 * Turns template JSON into node trees in the scene. Load and Parse yield a shared, read-only
 * template, and Instantiate hands it to a new TemplateBuilder that walks the JSON recursively.
 * BuildNode makes a node with its components and children, but passes JSON with a "template" key
 * to BuildReference, which loads that file and re-enters through BuildFile. Reference fields are
 * only queued on the way; LinkAll resolves them once the whole tree stands, and the root's own
 * active flag comes last. A bad entry is logged and skipped, while going over the node bound
 * discards the whole instance.
 */
#include "platform/scene/SceneTemplate.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/resources/JsonGlm.h"
#include "platform/resources/JsonText.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/services/LayerMask.h"
#include "platform/services/Log.h"

namespace {
// "Prefab/Bg/Background.json" -> "Background"
std::string BaseName(std::string_view source) {
    if (const size_t slash = source.rfind('/'); slash != std::string_view::npos) source.remove_prefix(slash + 1);
    // Only the last extension goes ("a.b.json" gives "a.b"), and a name that starts with its only
    // dot is kept whole, so the result is not cut to nothing.
    if (const size_t dot = source.rfind('.'); dot != std::string_view::npos && dot > 0) source = source.substr(0, dot);
    return std::string(source);
}

// Accepts a layer by number or by name and throws on anything else; BuildNode catches that and
// leaves the node on the layer it already had.
int LayerFromJson(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        // Read as 64 bits so that the range is checked before narrowing: 4294967296 would
        // otherwise turn into layer 0.
        const int64_t layer = value.get<int64_t>();
        if (layer < 0 || layer >= LayerMask::kLayerCount)
            throw std::runtime_error(fmt::format("layer {} is not in 0 to {}", layer, LayerMask::kLayerCount - 1));
        return static_cast<int>(layer);
    }
    if (!value.is_string()) throw std::runtime_error("a layer is a number or a layer name");
    const int layer = LayerMask::NameToLayer(value.get<std::string>());
    if (layer < 0) throw std::runtime_error("unknown layer \"" + value.get<std::string>() + "\"");
    return layer;
}

// A path relative to `from`; ".." steps up, but never above `scope`, the root
// of the template the path is written in.
Node* FindRelative(Node* from, Node* scope, std::string_view path) {
    Node* node = from;
    std::string_view rest = path;
    // Takes one part per turn. "../A//B" steps up, finds A, skips the empty part and finds B; an
    // empty path gives `from` itself, and a leading slash changes nothing.
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (part == "." || part.empty()) continue;
        if (part == "..") {
            // Checked before stepping up, so a link written in a placed template cannot reach into
            // the tree that places it.
            if (node == scope) throw std::runtime_error("\"" + std::string(path) + "\" leaves the template");
            node = node->parent();
            continue;
        }
        node = node->Find(part);
        if (!node) throw std::runtime_error("no node \"" + std::string(path) + "\"");
    }
    return node;
}

// Every getter of a field reads single precision at most; a number beyond it
// would be undefined to narrow, so the file is refused whole.
void CheckNumbers(const nlohmann::json& json) {
    // For example 1e39 is refused, as a float ends near 3.4e38. Integers are not checked here.
    if (json.is_number_float() && std::fabs(json.get<double>()) > std::numeric_limits<float>::max())
        throw std::out_of_range("the number " + JsonPreview(json) + " is beyond single precision");
    if (json.is_structured())
        for (const auto& item : json) CheckNumbers(item);
}
}  // namespace

// One instantiation: builds the tree, queues reference fields, then links them.
class TemplateBuilder {
public:
    // Returns null when no root could be made, which has been logged by then, or when the node
    // bound was passed. The builder's fields are not reset, so one builder serves one Build.
    Node* Build(const SceneTemplate& file, Node* parent) {
        BuildFile(file, parent);
        if (!m_root) return nullptr;
        if (m_nodeCount > SceneTemplate::kMaxNodes) {
            // Nothing of it has awoken: the half-built tree goes as it is.
            Log::Error(fmt::format("{}: the instance has more than {} nodes; nothing of it is built", file.source(),
                                   SceneTemplate::kMaxNodes));
            m_root->Destroy();
            return nullptr;
        }
        // Linking comes before activation, because activating the root is what lets the components
        // awake, and they should find their references set.
        LinkAll();
        if (m_rootActive) m_root->SetActive(true);
        return m_root;
    }

private:
    // A reference field waiting for LinkAll. `value` and `file` are borrowed from a template that
    // must outlive the build, and `scope` is the root that the field's paths may not climb above.
    struct Link {
        Component* component;
        const ComponentType* type;
        std::string field;
        const ComponentType::Linker* linker;
        const nlohmann::json* value;
        Node* scope;
        const SceneTemplate* file;
    };

    Node* BuildFile(const SceneTemplate& file, Node* parent) {
        // The stack holds the files being built right now, outermost first; BuildReference reads
        // it to detect cycles and to measure depth.
        m_stack.push_back(&file);
        // The null scope tells BuildNode that this node is the root of the file: it is named after
        // the file and becomes the scope of everything below it.
        Node* node = BuildNode(file.json(), parent, file, nullptr);
        m_stack.pop_back();
        return node;
    }

    // `scope` is the root of `file`'s own tree; null while that root is built.
    Node* BuildNode(const nlohmann::json& json, Node* parent, const SceneTemplate& file, Node* scope) {
        if (!json.is_object()) {
            Error(file, PathOf(parent) + "/?", "a node is a JSON object");
            return nullptr;
        }
        // Handled before counting, since a reference makes no node of its own: the root of the
        // placed file is counted when that file is built.
        if (json.contains("template")) return BuildReference(json, parent, file);
        // Placements that multiply (each file placing the next twice) must not run the build away.
        if (++m_nodeCount > SceneTemplate::kMaxNodes) return nullptr;

        Node* node = Node::Create(scope ? "Node" : BaseName(file.source()), parent);
        if (!m_root) {
            // Nothing awakes until the whole instance is built and linked.
            m_root = node;
            node->SetActive(false);
        }
        // Children start on their parent's layer, but the root of each file starts on layer 0,
        // even when placed under a node on another layer. A child of a node on layer 5 gets 5
        // unless it names its own.
        node->set_layer(scope ? parent->layer() : 0);
        if (!scope) scope = node;

        ApplyName(json, *node, file);
        // Components and children wait until this loop is done, so that children inherit the layer
        // set here. ApplyPlacement does its work inside the condition and returns true for a key
        // it has taken.
        for (const auto& [key, value] : json.items()) {
            if (key == "name" || key == "components" || key == "children" || ApplyPlacement(key, value, *node, file))
                continue;
            if (key == "layer") {
                try {
                    node->set_layer(LayerFromJson(value));
                } catch (const std::exception& e) {
                    Error(file, PathOf(node), JsonErrorText(e));
                }
                continue;
            }
            Error(file, PathOf(node), "unknown key \"" + key + "\"");
        }
        if (auto it = json.find("components"); it != json.end()) AddComponents(*it, *node, file, scope);
        if (auto it = json.find("children"); it != json.end()) {
            if (!it->is_array()) {
                Error(file, PathOf(node), "\"children\" is a list of nodes");
            } else {
                // The result is ignored: a child that fails has logged its error, and its siblings
                // are still built.
                for (const auto& child : *it) BuildNode(child, node, file, scope);
            }
        }
        return node;
    }

    // Builds the referenced file under `parent`, then lays the name and placement written beside
    // the reference over the new root. The caller has made sure that "template" is present.
    Node* BuildReference(const nlohmann::json& json, Node* parent, const SceneTemplate& file) {
        // Once the bound is passed the instance is lost anyway, so no further files are loaded for
        // it.
        if (m_nodeCount > SceneTemplate::kMaxNodes) return nullptr;
        const auto& ref = json["template"];
        // No node exists yet for PathOf to describe, so errors name the reference by its "name",
        // or else by a preview of the "template" value.
        const std::string where =
            PathOf(parent) + "/" +
            (json.contains("name") && json["name"].is_string() ? json["name"].get<std::string>() : JsonPreview(ref));
        if (!ref.is_string()) {
            Error(file, where, "\"template\" is a resource path");
            return nullptr;
        }
        const std::string path = ref.get<std::string>();
        const auto nested = SceneTemplate::Load(path);
        if (!nested) {
            Error(file, where, "cannot load template \"" + path + "\"");
            return nullptr;
        }
        // Sources identify files here: Load returns the same cached template for a file even when
        // it is asked for by another path.
        const auto open = std::find_if(m_stack.begin(), m_stack.end(),
                                       [&](const SceneTemplate* t) { return t->source() == nested->source(); });
        if (open != m_stack.end()) {
            std::string chain;
            // The chain starts at the file met again. If A places B and B places A, the message
            // reads A -> B -> A, with the files' source names.
            for (auto it = open; it != m_stack.end(); ++it) chain += (*it)->source() + " -> ";
            Error(file, where, "template cycle " + chain + nested->source());
            return nullptr;
        }
        // The outermost file counts too: with a bound of 16, a reference written in the sixteenth
        // open file is refused. Cycles are looked for first, so a short one is reported as a cycle
        // and not as depth.
        if (m_stack.size() >= SceneTemplate::kMaxNesting) {
            // Placements that fan out reach the bound thousands of times from one file; once is enough.
            if (m_tooDeep.insert(file.source()).second)
                Error(file, where,
                      fmt::format("templates placed inside one another more than {} deep", SceneTemplate::kMaxNesting));
            return nullptr;
        }
        // Held until the builder goes, not just until BuildFile returns, because LinkAll still
        // reads this template's JSON and source at the end.
        m_nested.push_back(nested);
        Node* node = BuildFile(*nested, parent);
        if (!node) return nullptr;
        ApplyName(json, *node, file);
        // Only placement may be overridden; "layer", "components" and "children" belong to the
        // placed file and are reported here as unknown keys.
        for (const auto& [key, value] : json.items()) {
            if (key == "template" || key == "name" || ApplyPlacement(key, value, *node, file)) continue;
            Error(file, PathOf(node),
                  "unknown key \"" + key +
                      "\" (a template reference overrides name, active, position, rotation and scale)");
        }
        return node;
    }

    // First, so that every other message names the node as the author named it.
    void ApplyName(const nlohmann::json& json, Node& node, const SceneTemplate& file) {
        const auto it = json.find("name");
        if (it == json.end()) return;
        if (it->is_string())
            node.set_name(it->get<std::string>());
        else
            Error(file, PathOf(&node), "\"name\" is a string");
    }

    // The placement keys that nodes and template references share; false for any other key.
    bool ApplyPlacement(const std::string& key, const nlohmann::json& value, Node& node, const SceneTemplate& file) {
        try {
            if (key == "active") {
                // The root stays inactive during the build, so its flag is only remembered. When
                // the outermost file is itself a reference, both files may set it and the outer
                // one wins, being applied after the inner.
                const bool active = value.get<bool>();
                if (&node == m_root)
                    m_rootActive = active;
                else
                    node.SetActive(active);
            } else if (key == "position") {
                node.set_localPosition(value.get<glm::vec3>());
            } else if (key == "rotation") {
                node.set_localEulerAngles(value.get<glm::vec3>());
            } else if (key == "scale") {
                node.set_localScale(value.get<glm::vec3>());
            } else {
                return false;
            }
        } catch (const std::exception& e) {
            Error(file, PathOf(&node), "\"" + key + "\": " + JsonErrorText(e));
        }
        // Also true after a bad value, so that the key is not reported a second time as unknown.
        return true;
    }

    // Adds each listed component and sets its plain fields at once, but queues its reference
    // fields. An entry without a known type is skipped, and a bad field costs only that field.
    void AddComponents(const nlohmann::json& list, Node& node, const SceneTemplate& file, Node* scope) {
        if (!list.is_array()) {
            Error(file, PathOf(&node), "\"components\" is a list of components");
            return;
        }
        for (const auto& json : list) {
            const auto typeName = json.is_object() ? json.find("type") : json.end();
            if (!json.is_object() || typeName == json.end() || !typeName->is_string()) {
                Error(file, PathOf(&node), "a component is an object with a \"type\"");
                continue;
            }
            const ComponentType* type = ComponentRegistry::Get().Find(typeName->get<std::string>());
            if (!type) {
                Error(file, PathOf(&node), "unknown component type \"" + typeName->get<std::string>() + "\"");
                continue;
            }
            Component* component = type->AddTo(node);
            for (const auto& [key, value] : json.items()) {
                if (key == "type") continue;
                const std::string what = "field \"" + key + "\" of " + type->name();
                // An "enabled" that is not a boolean falls through to the field lookup, and is
                // reported as unknown unless the type has a field or reference of that name.
                if (key == "enabled" && value.is_boolean()) {
                    component->set_enabled(value.get<bool>());
                } else if (const auto* set = type->FindField(key)) {
                    try {
                        (*set)(*component, value);
                    } catch (const std::exception& e) {
                        Error(file, PathOf(&node), what + ": " + JsonErrorText(e));
                    }
                } else if (const auto* link = type->FindReference(key)) {
                    // Not resolved yet, because the path may name a node that comes later in the
                    // file or inside a template still to be placed.
                    m_links.push_back({component, type, key, link, &value, scope, &file});
                } else {
                    Error(file, PathOf(&node), "unknown " + what);
                }
            }
            // Defaults fill only the keys the file leaves out. A key whose value was rejected
            // above still counts as given, so its default is not used, and a default that names no
            // plain field is passed over.
            for (const auto& [key, value] : type->defaults())
                if (!json.contains(key))
                    if (const auto* set = type->FindField(key)) (*set)(*component, value);
        }
    }

    void LinkAll() {
        for (const Link& link : m_links) {
            Node* node = link.component->node();
            // Paths in the value start at the component's own node. The lookup holds references to
            // locals of this turn, so a linker may call it but must not keep it.
            const NodeLookup find = [&](std::string_view path) { return FindRelative(node, link.scope, path); };
            try {
                (*link.linker)(*link.component, *link.value, find);
            } catch (const std::exception& e) {
                Error(*link.file, PathOf(node),
                      "field \"" + link.field + "\" of " + link.type->name() + ": " + JsonErrorText(e));
            }
        }
    }

    // The node's path from the instance root, which is what a template author sees.
    std::string PathOf(const Node* node) const {
        if (!node) return {};
        std::string path = node->name();
        // Stops at the instance root, as in "Background/Sky/Star". Before the root exists m_root
        // is null, and the path runs up to the top of the scene instead.
        for (const Node* n = node; n != m_root && n->parent(); n = n->parent()) path = n->parent()->name() + "/" + path;
        return path;
    }

    static void Error(const SceneTemplate& file, const std::string& nodePath, const std::string& problem) {
        Log::Error(file.source() + ": " + nodePath + ": " + problem);
    }

    Node* m_root = nullptr;
    // The active flag to give the root after linking; true unless a file says otherwise.
    bool m_rootActive = true;
    // Counts nodes asked for, including the one refused for passing the bound; that is how Build
    // sees that the bound was passed.
    size_t m_nodeCount = 0;
    std::vector<const SceneTemplate*> m_stack;
    std::vector<std::shared_ptr<const SceneTemplate>> m_nested;  // keeps the JSON that m_links points into
    std::vector<Link> m_links;
    std::set<std::string> m_tooDeep;  // the files whose placements went too deep, told once each
};

SceneTemplate::SceneTemplate(nlohmann::json json, std::string source, std::string resourcePath)
    : m_json(std::move(json)), m_source(std::move(source)), m_resourcePath(std::move(resourcePath)) {}

std::shared_ptr<const SceneTemplate> SceneTemplate::Load(std::string_view path) {
    // The pool asks for its templates on every request; Locate remembers the files it found.
    const auto file = Resources::Locate(path, ResourceType::Template);
    if (!file) return nullptr;
    // Keyed by the located file and not by the path asked for, so two paths to one file share a
    // template, which keeps the source name of the first.
    if (auto it = s_cache.find(file->string()); it != s_cache.end()) return it->second;
    const auto text = Resources::LoadText(path, ResourceType::Template);
    if (!text) return nullptr;
    auto parsed = Parse(*text, std::string(path) + ".json", std::string(path));
    // A failure is not cached, so a malformed file is read, and its error logged, again on the
    // next request.
    if (!parsed) return nullptr;
    return s_cache.emplace(file->string(), std::move(parsed)).first->second;
}

std::shared_ptr<const SceneTemplate> SceneTemplate::Parse(std::string_view text, std::string source,
                                                          std::string resourcePath) {
    nlohmann::json json;
    try {
        // The depth bound also limits the recursion of CheckNumbers and BuildNode, which go as
        // deep as the JSON does.
        json = ParseJson(text, Resources::kMaxJsonDepth);
        if (!json.is_object()) throw std::runtime_error("a template is a JSON object");
        CheckNumbers(json);
    } catch (const std::exception& e) {
        Log::Error(source + ": " + JsonErrorText(e));
        return nullptr;
    }
    // The constructor is private, which std::make_shared could not call, hence the plain new.
    return std::shared_ptr<const SceneTemplate>(
        new SceneTemplate(std::move(json), std::move(source), std::move(resourcePath)));
}

// Takes the JSON as it is, without the checks of Parse, and does not return null; a value that is
// not an object is reported when it is instantiated.
std::shared_ptr<const SceneTemplate> SceneTemplate::FromJson(nlohmann::json json, std::string source) {
    return std::shared_ptr<const SceneTemplate>(new SceneTemplate(std::move(json), std::move(source), {}));
}

Node* SceneTemplate::Instantiate(std::string_view path, Node* parent) {
    // This pointer keeps the template alive through the build even if the cache lets go of it.
    const auto parsed = Load(path);
    if (!parsed) {
        Log::Error("SceneTemplate: cannot load template \"" + std::string(path) + "\"");
        return nullptr;
    }
    return parsed->Instantiate(parent);
}

Node* SceneTemplate::Instantiate(Node* parent) const { return TemplateBuilder().Build(*this, parent); }
