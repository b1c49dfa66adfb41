/*
 * Registers DragonsWindow with the component registry under the name "DragonsWindow".
 */
#include "dragons/DragonComponents.h"

#include "dragons/DragonsWindow.h"
#include "platform/scene/ComponentRegistry.h"

void RegisterDragonComponents() { ComponentRegistry::Get().Register<DragonsWindow>("DragonsWindow"); }
