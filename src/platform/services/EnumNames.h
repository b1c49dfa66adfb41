#pragma once
// The names of an enumeration's members: one table for each enumeration, in
// the engine so that every layer names its members the same way. The names
// are template texts, save keys and log texts, so a member keeps its name.
//
// An enumeration gets names from a function beside it, found by argument
// lookup, that returns a view of its table:
//     inline constexpr EnumMember<Fruit> kFruitNames[] = {{Fruit::Apple, "Apple"}, {Fruit::Pear, "Pear"}};
//     constexpr EnumNames<Fruit> EnumNamesOf(Fruit) { return kFruitNames; }
// (declared in the header and defined in a source file works as well). Then
// EnumName(Fruit::Pear) is "Pear" and EnumFromName<Fruit>("Pear") is Fruit::Pear.

#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

template <class E>
struct EnumMember {
    E value;
    std::string_view name;
};

template <class E>
class EnumNames {
public:
    template <size_t N>
    constexpr EnumNames(const EnumMember<E> (&members)[N]) : m_members(members) {}

    // None for a value that names no member.
    constexpr std::optional<std::string_view> Find(E value) const {
        for (const EnumMember<E>& m : m_members)
            if (m.value == value) return m.name;
        return std::nullopt;
    }
    // Exact, case included; none for a text that names no member.
    constexpr std::optional<E> Parse(std::string_view name) const {
        for (const EnumMember<E>& m : m_members)
            if (m.name == name) return m.value;
        return std::nullopt;
    }
    constexpr std::span<const EnumMember<E>> members() const { return m_members; }

private:
    std::span<const EnumMember<E>> m_members;
};

// An enumeration with a table of names.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumNamesOf(e) } -> std::convertible_to<EnumNames<E>>;
};

// The member's name; the number for a value that names no member.
template <NamedEnum E>
std::string EnumName(E value) {
    if (const auto name = EnumNamesOf(value).Find(value)) return std::string(*name);
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    return EnumNamesOf(E{}).Parse(name);
}

// The member a template names; an unknown name throws "unknown WHAT "NAME"".
template <NamedEnum E>
E EnumFromTemplateName(const std::string& name, std::string_view what) {
    if (const std::optional<E> member = EnumFromName<E>(name)) return *member;
    throw std::invalid_argument("unknown " + std::string(what) + " \"" + name + "\"");
}
