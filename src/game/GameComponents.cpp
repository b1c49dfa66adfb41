/*
 * Fills the component registry by calling one registration function per family of components, the
 * engine's own first; a new family needs its include and its call added here before templates can
 * name its types.
 */
#include "game/GameComponents.h"

#include "Orvel/OrvelComponents.h"
#include "control/ControlComponents.h"
#include "dragons/DragonComponents.h"
#include "fx/FxComponents.h"
#include "minecars/MinecarItemView.h"
#include "platform/ComponentRegistry.h"
#include "tutorial/TutorialProxy.h"
#include "ui/framework/UiFrameworkComponents.h"
#include "ui/screens/ScreenComponents.h"

void RegisterGameComponents() {
    RegisterEngineComponents();
    RegisterOrvelComponents();
    RegisterFxComponents();
    RegisterUiFrameworkComponents();
    RegisterMinecarViewComponents();
    RegisterTutorialComponents();
    RegisterScreenComponents();
    RegisterDragonComponents();
    RegisterControlComponents();
}
