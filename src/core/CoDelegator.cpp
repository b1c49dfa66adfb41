/*
 * Forwards to the current RoutineRunner, handing it the CoDelegator instance with each started
 * routine; stopping goes by handle or name.
 */
#include "core/CoDelegator.h"

RoutineHandle CoDelegator::Coroutine(Routine routine, std::string name) {
    return RoutineRunner::Current().Start(std::move(routine), std::move(name), Instance());
}

void CoDelegator::StopCoroutineEx(RoutineHandle handle) { RoutineRunner::Current().Stop(handle); }

void CoDelegator::StopCoroutineEx(const std::string& name) { RoutineRunner::Current().StopNamed(name); }
