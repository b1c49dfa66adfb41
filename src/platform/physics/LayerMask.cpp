#include "platform/physics/LayerMask.h"

#include "platform/Log.h"

namespace {
// The engine's built-in layers keep their usual numbers; the game's own start at 8.
constexpr std::array<std::string_view, LayerMask::kLayerCount> kLayerNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
    "mine",    // the cars' trigger spheres
    "Dragon",  // the flying dragon's colliders, found by a tap
    "Char",    // the combat kit's characters
    "Enemy",   // the combat kit's enemies
};
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (!name.empty())
        for (int layer = 0; layer < kLayerCount; ++layer)
            if (kLayerNames[static_cast<size_t>(layer)] == name) return layer;
    Log::Error("NameToLayer: no layer named \"" + std::string(name) + "\"");
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("LayerToName: " + std::to_string(layer) + " is not a layer (0 to 31)");
        return "";
    }
    return std::string(kLayerNames[static_cast<size_t>(layer)]);
}
