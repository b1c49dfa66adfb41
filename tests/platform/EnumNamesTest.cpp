/*
 * Checks that an enum's name table works both ways, from value to name and back, and how values
 * and texts outside the table are answered.
 */
#include <gtest/gtest.h>

#include "platform/services/EnumNames.h"

// A table whose values leave gaps and are not in value order.
enum class Fruit : int { Apple = 2, Pear = 0, Quince = 7 };
constexpr EnumMember<Fruit> kFruitNames[] = {{Fruit::Apple, "Apple"}, {Fruit::Pear, "Pear"}, {Fruit::Quince, "Quince"}};
constexpr EnumNames<Fruit> EnumNamesOf(Fruit) { return kFruitNames; }

namespace {
TEST(EnumNames, NamesAndMembersRoundTripAndTheRestIsReported) {
    for (const EnumMember<Fruit>& m : EnumNamesOf(Fruit{}).members()) {
        EXPECT_EQ(EnumName(m.value), m.name);
        EXPECT_EQ(EnumFromName<Fruit>(m.name), m.value) << m.name;
    }
    EXPECT_EQ(EnumName(static_cast<Fruit>(5)), "5") << "a value that names no member reads as its number";
    EXPECT_EQ(EnumNamesOf(Fruit{}).Find(static_cast<Fruit>(5)), std::nullopt);
    // Names must match exactly, in case and spacing. A number is refused too, even though EnumName
    // writes one for an unnamed value.
    for (const char* text : {"apple", "Apple ", "", "2"}) EXPECT_EQ(EnumFromName<Fruit>(text), std::nullopt) << text;
}
}  // namespace
