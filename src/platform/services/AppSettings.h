#pragma once
// What the engine knows of the application that runs on it: its title, the
// folder its data lives in, the size its screens are designed for and the
// names of its physics layers. The application hands them over once at
// start-up, before a window, a store or a scene reads them; until then the
// engine runs on neutral values of its own.

#include <array>
#include <glm/glm.hpp>
#include <string>

#include "platform/services/LayerMask.h"

struct AppSettings {
    std::string title = "Untitled";
    // The data folder's name under the user's data home; "" keeps no folder there.
    std::string dataFolder;
    // The layout size of the screens in pixels: the window's aspect, the
    // canvases' reference resolution and the screen size until a front-end sets one.
    glm::ivec2 designSize{800, 600};
    // By layer number; "" is a layer without a name. The engine's usual layers
    // keep their usual numbers, and an application's own start at 8.
    std::array<std::string, LayerMask::kLayerCount> layerNames{"Default", "TransparentFX", "Ignore Raycast",
                                                               "",        "Water",         "UI"};

    static const AppSettings& Current();
    static void Install(AppSettings settings);
};
