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
// vectors, glm types through JsonGlm.h, enums with NLOHMANN_JSON_SERIALIZE_ENUM)
// or by a custom setter.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/JsonGlm.h"
#include "platform/Node.h"

class ComponentType {
public:
    using Factory = std::function<Component*(Node&)>;
    // Sets one field from JSON; throws nlohmann::json::exception (or
    // std::exception) with a readable message when the value does not fit.
    using Setter = std::function<void(Component&, const nlohmann::json&)>;

    ComponentType(std::string name, Factory factory) : m_name(std::move(name)), m_factory(std::move(factory)) {}

    const std::string& name() const { return m_name; }
    Component* AddTo(Node& node) const { return m_factory(node); }
    const Setter* FindField(std::string_view field) const;
    void AddField(std::string field, Setter setter) { m_fields[std::move(field)] = std::move(setter); }

private:
    std::string m_name;
    Factory m_factory;
    std::map<std::string, Setter, std::less<>> m_fields;
};

template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : m_type(type) {}

    template <class F>
    ComponentTypeBuilder& Field(std::string name, F T::*member) {
        m_type.AddField(std::move(name), [member](Component& c, const nlohmann::json& value) {
            static_cast<T&>(c).*member = value.get<F>();
        });
        return *this;
    }

    ComponentTypeBuilder& Field(std::string name, std::function<void(T&, const nlohmann::json&)> set) {
        m_type.AddField(std::move(name), [set = std::move(set)](Component& c, const nlohmann::json& value) {
            set(static_cast<T&>(c), value);
        });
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
        auto [it, _] = m_types.insert_or_assign(name, ComponentType(name, factory));
        return ComponentTypeBuilder<T>(it->second);
    }

    const ComponentType* Find(std::string_view name) const;

private:
    std::map<std::string, ComponentType, std::less<>> m_types;
};

// Registers every engine component type (render, animation, and the other
// engine subsystems, each through its own Register...Components function).
// Call once before instantiating templates; calling again is harmless.
void RegisterEngineComponents();
