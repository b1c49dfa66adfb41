#pragma once
// The bare class name of a type ("CoDelegator" for Orvel::CoDelegator), used
// where the engine names things after their type: singleton nodes, component
// registration, log lines.

#include <string>
#include <typeinfo>

std::string BareTypeName(const std::type_info& type);

template <class T>
const std::string& TypeName() {
    static const std::string name = BareTypeName(typeid(T));
    return name;
}
