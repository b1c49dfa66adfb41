/*
 * Supplies the names of the item states from a table that lives as long as the program.
 */
#include "Orvel/items/ItemInfo.h"

namespace Orvel {

namespace {
constexpr EnumMember<ItemState> kItemStateNames[] = {
    {ItemState::None, "None"},
    {ItemState::InUse, "InUse"},
};
}  // namespace

EnumNames<ItemState> EnumNamesOf(ItemState) { return kItemStateNames; }

}  // namespace Orvel
