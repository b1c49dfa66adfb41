#pragma once
// Component types by name, with the fields a scene template may set on them.
// Engine and game components register the same way, from explicit
// registration functions (a static library would drop self-registering
// statics):
//
//   ComponentRegistry::Get().Register<SphereCollider>("SphereCollider")
//       .Field("radius", &SphereCollider::radius)
//       .Field("isTrigger", &SphereCollider::isTrigger);
//
// A field is read with nlohmann-json's conversions (numbers, strings, bools,
// vectors, glm types through JsonGlm.h, enums as numbers or by name through a
// from_json of their own)
// or by a custom setter.
//
// A field whose type is a node or component pointer (`Image*`, `Ref<Node>`, or
// a vector of them) is a reference: the template gives a node path relative to
// the component's node, and it is set once the whole instance is built.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/resources/JsonGlm.h"
#include "platform/resources/JsonText.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/services/TypeName.h"

// Finds a node by a path written in a template; throws std::runtime_error
// naming the path when there is none.
using NodeLookup = std::function<Node*(std::string_view path)>;

class ComponentType {
public:
    using Factory = std::function<Component*(Node&)>;
    // Sets one field from JSON; throws nlohmann::json::exception (or
    // std::exception) with a readable message when the value does not fit.
    using Setter = std::function<void(Component&, const nlohmann::json&)>;
    // Sets a reference field once the instance is built; throws like a Setter.
    using Linker = std::function<void(Component&, const nlohmann::json&, const NodeLookup&)>;
    // Reads a plain field back as JSON (tools and the driver look at live components).
    using Getter = std::function<nlohmann::json(const Component&)>;
    using Finder = std::function<Component*(const Node&)>;

    ComponentType(std::string name, Factory factory, Finder finder)
        : m_name(std::move(name)), m_factory(std::move(factory)), m_finder(std::move(finder)) {}

    const std::string& name() const { return m_name; }
    Component* AddTo(Node& node) const { return m_factory(node); }
    // The node's first component of this type, or null.
    Component* FindOn(const Node& node) const { return m_finder(node); }
    const Getter* FindGetter(std::string_view field) const;
    void AddGetter(std::string field, Getter getter) { m_getters[std::move(field)] = std::move(getter); }
    const Setter* FindField(std::string_view field) const;
    void AddField(std::string field, Setter setter) { m_fields[std::move(field)] = std::move(setter); }
    const Linker* FindReference(std::string_view field) const;
    void AddReference(std::string field, Linker linker) { m_references[std::move(field)] = std::move(linker); }
    // Values a template is read with when it leaves the field out, applied after
    // the fields it gives.
    const std::map<std::string, nlohmann::json, std::less<>>& defaults() const { return m_defaults; }
    void AddDefault(std::string field, nlohmann::json value) { m_defaults[std::move(field)] = std::move(value); }

private:
    std::string m_name;
    Factory m_factory;
    Finder m_finder;
    std::map<std::string, Setter, std::less<>> m_fields;
    std::map<std::string, Getter, std::less<>> m_getters;
    std::map<std::string, Linker, std::less<>> m_references;
    std::map<std::string, nlohmann::json, std::less<>> m_defaults;
};

namespace registry_detail {
template <class F>
struct Target {
    using type = void;
};
template <class U>
struct Target<U*> {
    using type = U;
};
template <class U>
struct Target<Ref<U>> {
    using type = U;
};
template <class F>
concept Reference = std::is_base_of_v<Object, typename Target<F>::type>;

template <class F>
struct Element {
    using type = void;
};
template <class E>
struct Element<std::vector<E>> {
    using type = E;
};
template <class F>
concept ReferenceList = Reference<typename Element<F>::type>;

// null stays null; a string is a node path, then the component of that node.
template <Reference F>
F Resolve(const nlohmann::json& value, const NodeLookup& find) {
    using U = typename Target<F>::type;
    if (value.is_null()) return F{};
    if (!value.is_string()) throw nlohmann::json::type_error::create(302, "expected a node path", &value);
    const std::string path = value.get<std::string>();
    Node* node = find(path);
    if constexpr (std::is_same_v<U, Node>) {
        return F(node);
    } else {
        U* component = node->GetComponent<U>();
        if (!component) throw std::runtime_error("node \"" + path + "\" has no " + TypeName<U>());
        return F(component);
    }
}
// A plain field's value; numbers, also inside lists, are checked against the
// field's type (see JsonNumber).
template <class F>
F FieldValue(const nlohmann::json& value) {
    if constexpr (std::is_arithmetic_v<F> && !std::is_same_v<F, bool>) {
        return JsonNumber<F>(value);
    } else if constexpr (std::is_arithmetic_v<typename Element<F>::type> &&
                         !std::is_same_v<typename Element<F>::type, bool>) {
        if (!value.is_array()) throw nlohmann::json::type_error::create(302, "expected a list of numbers", &value);
        F list;
        for (const auto& item : value) list.push_back(JsonNumber<typename Element<F>::type>(item));
        return list;
    } else {
        return value.get<F>();
    }
}
}  // namespace registry_detail

template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : m_type(type) {}

    template <class F>
    ComponentTypeBuilder& Field(std::string name, F T::*member) {
        using namespace registry_detail;
        if constexpr (Reference<F>) {
            m_type.AddReference(std::move(name),
                                [member](Component& c, const nlohmann::json& value, const NodeLookup& find) {
                                    static_cast<T&>(c).*member = Resolve<F>(value, find);
                                });
        } else if constexpr (ReferenceList<F>) {
            m_type.AddReference(
                std::move(name), [member](Component& c, const nlohmann::json& value, const NodeLookup& find) {
                    if (!value.is_array())
                        throw nlohmann::json::type_error::create(302, "expected a list of node paths", &value);
                    F list;
                    for (const auto& path : value) list.push_back(Resolve<typename Element<F>::type>(path, find));
                    static_cast<T&>(c).*member = std::move(list);
                });
        } else {
            if constexpr (std::is_constructible_v<nlohmann::json, const F&>)
                m_type.AddGetter(
                    name, [member](const Component& c) { return nlohmann::json(static_cast<const T&>(c).*member); });
            m_type.AddField(std::move(name), [member](Component& c, const nlohmann::json& value) {
                static_cast<T&>(c).*member = FieldValue<F>(value);
            });
        }
        return *this;
    }

    // A field declared in a base class of T.
    template <class F, class Base>
        requires(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>)
    ComponentTypeBuilder& Field(std::string name, F Base::*member) {
        return Field(std::move(name), static_cast<F T::*>(member));
    }

    ComponentTypeBuilder& Field(std::string name, std::function<void(T&, const nlohmann::json&)> set) {
        m_type.AddField(std::move(name), [set = std::move(set)](Component& c, const nlohmann::json& value) {
            set(static_cast<T&>(c), value);
        });
        return *this;
    }

    // What a template that leaves the field out means; the field must be declared.
    ComponentTypeBuilder& Default(std::string name, nlohmann::json value) {
        m_type.AddDefault(std::move(name), std::move(value));
        return *this;
    }

private:
    ComponentType& m_type;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Get();

    // Registering a name twice replaces the first registration.
    template <class T>
    ComponentTypeBuilder<T> Register(std::string name) {
        auto factory = [](Node& node) -> Component* { return node.AddComponent<T>(); };
        auto finder = [](const Node& node) -> Component* { return node.GetComponent<T>(); };
        auto [it, _] = m_types.insert_or_assign(name, ComponentType(name, factory, finder));
        return ComponentTypeBuilder<T>(it->second);
    }

    const ComponentType* Find(std::string_view name) const;

private:
    std::map<std::string, ComponentType, std::less<>> m_types;
};
