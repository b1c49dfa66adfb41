#include "Orvel/items/ItemInfo.h"

namespace Orvel {

const char* ItemStateName(ItemState state) {
    switch (state) {
        case ItemState::None: return "None";
        case ItemState::InUse: return "InUse";
    }
    return "?";
}

}  // namespace Orvel
