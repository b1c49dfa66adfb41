/*
 * Gathers the registration calls of the engine and each game module into one, and ties the ad
 * network to the engine's frame through a named service.
 */
#include "game/GameComponents.h"

#include "Orvel/OrvelComponents.h"
#include "control/ControlComponents.h"
#include "dragons/DragonComponents.h"
#include "fx/FxComponents.h"
#include "minecars/MinecarItemView.h"
#include "platform/Engine.h"
#include "platform/ads/AdNetwork.h"
#include "platform/scene/ComponentRegistry.h"
#include "tutorial/TutorialProxy.h"
#include "ui/base/UiBaseComponents.h"
#include "ui/screens/ScreenComponents.h"

void RegisterGameComponents() {
    RegisterEngineComponents();
    RegisterOrvelComponents();
    RegisterFxComponents();
    RegisterUiBaseComponents();
    RegisterMinecarViewComponents();
    RegisterTutorialComponents();
    RegisterScreenComponents();
    RegisterDragonComponents();
    RegisterControlComponents();
}

void InstallGameServices() {
    // Both callbacks go through AdNetwork when they run and capture nothing, so a step reaches
    // whichever network is current then.
    Engine::Install({"ads", [](float dt) { AdNetwork::Current().Step(dt); }, [] { AdNetwork::Reset(); }});
}
