#include "game/GameSettings.h"

#include "platform/services/AppSettings.h"

void InstallGameSettings() {
    AppSettings settings;
    settings.title = "railmine";
    settings.dataFolder = "railmine";
    settings.designSize = {750, 1334};
    settings.layerNames[8] = "mine";    // the cars' trigger spheres
    settings.layerNames[9] = "Dragon";  // the flying dragon's colliders, found by a tap
    settings.layerNames[10] = "Char";   // the combat kit's characters
    settings.layerNames[11] = "Enemy";  // the combat kit's enemies
    AppSettings::Install(std::move(settings));
}
