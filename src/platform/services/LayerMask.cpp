/*
 * Looks names and numbers up in the current application settings on each call and keeps no table
 * of its own. A failed lookup is logged and answered with -1 or an empty string.
 */
#include "platform/services/LayerMask.h"

#include "platform/services/AppSettings.h"
#include "platform/services/Log.h"

int LayerMask::NameToLayer(std::string_view name) {
    const auto& names = AppSettings::Current().layerNames;
    // A layer without a name is stored as "", so an empty name would otherwise match the first of
    // those.
    if (!name.empty())
        for (int layer = 0; layer < kLayerCount; ++layer)
            if (names[static_cast<size_t>(layer)] == name) return layer;
    Log::Error("NameToLayer: no layer named \"" + std::string(name) + "\"");
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("LayerToName: " + std::to_string(layer) + " is not a layer (0 to 31)");
        return "";
    }
    return AppSettings::Current().layerNames[static_cast<size_t>(layer)];
}
