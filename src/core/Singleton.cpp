#include "core/Singleton.h"

namespace {
std::vector<void (*)()>& Tracked() {
    static std::vector<void (*)()> destroyers;
    return destroyers;
}
}  // namespace

void ISingleton::Track(void (*destroy)()) { Tracked().push_back(destroy); }

void ISingleton::DestroyAll() {
    // A destructor may touch another singleton and so recreate it; loop until none is left.
    while (!Tracked().empty()) {
        auto destroyers = std::move(Tracked());
        Tracked().clear();
        for (auto it = destroyers.rbegin(); it != destroyers.rend(); ++it) (*it)();
    }
}
