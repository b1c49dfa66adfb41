#pragma once
// The component on the startup node that runs the game's routines. The node
// lives for the whole run, so a routine outlives whatever started it.

#include <string>

#include "core/SingletonMonoBehavior.h"
#include "platform/scene/Routine.h"

class CoDelegator : public SingletonMonoBehavior<CoDelegator> {
public:
    static RoutineHandle Coroutine(Routine routine, std::string name = {});
    static void StopCoroutineEx(RoutineHandle handle);
    static void StopCoroutineEx(const std::string& name);
};
