#pragma once
// The player's own options that no rule reads: reduced motion, kept in the
// save ("ReducedMotion"; until the player sets it, what the system asks for:
// the browser's prefers-reduced-motion, off on the desktop). The sound switch
// is SoundMgr's ("SoundOn").

namespace PlayerOptions {
// Puts the saved option in force; once at start, before anything is shown.
void Apply();
bool reducedMotion();
// Sets the option, saves it and puts it in force.
void SetReducedMotion(bool reduced);
}  // namespace PlayerOptions
