/*
 * Looks up component types by name, and a type's setters, getters and reference linkers by field
 * name; an unknown name gives null.
 */
#include "platform/scene/ComponentRegistry.h"


const ComponentType::Setter* ComponentType::FindField(std::string_view field) const {
    auto it = m_fields.find(field);
    return it == m_fields.end() ? nullptr : &it->second;
}

const ComponentType::Getter* ComponentType::FindGetter(std::string_view field) const {
    auto it = m_getters.find(field);
    return it == m_getters.end() ? nullptr : &it->second;
}

const ComponentType::Linker* ComponentType::FindReference(std::string_view field) const {
    auto it = m_references.find(field);
    return it == m_references.end() ? nullptr : &it->second;
}

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    // The pointer stays valid as other names are registered; registering this name again assigns
    // over the object it points to.
    auto it = m_types.find(name);
    return it == m_types.end() ? nullptr : &it->second;
}
