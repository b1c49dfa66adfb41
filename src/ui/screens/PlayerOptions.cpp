/*
 * Keeps the reduced-motion choice in two places, LocalSave for the next start and Motion for the
 * running game.
 */
#include "ui/screens/PlayerOptions.h"

#include "platform/services/Motion.h"
#include "save/LocalSave.h"
#include "save/SaveKeys.h"

namespace PlayerOptions {

// The system's preference is only the default; a saved false overrides it.
void Apply() { Motion::set_reduced(LocalSave::GetBool(SaveKeys::ReducedMotion, Motion::systemPrefersReduced())); }

bool reducedMotion() { return Motion::reduced(); }

void SetReducedMotion(bool reduced) {
    LocalSave::SetBool(SaveKeys::ReducedMotion, reduced);
    Motion::set_reduced(reduced);
}

}  // namespace PlayerOptions
