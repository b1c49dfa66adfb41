/*
 * Demangles a type's name through the C++ ABI, or keeps the raw name if that fails, then strips it
 * down.
 */
#include "platform/services/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string BareTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 ? demangled.get() : type.name();
    // Drop template arguments, then any namespace qualification.
    if (auto angle = name.find('<'); angle != std::string::npos) name.erase(angle);
    // Cutting at "<" had to come first: in A::B<C::D> the last "::" is inside the brackets and
    // would leave "D>".
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}
