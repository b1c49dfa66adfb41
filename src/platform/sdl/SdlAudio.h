#pragma once
// Sound through SDL2's audio device: clips decoded from their ".wav"
// resources once, converted to the device's format and mixed in its
// callback. Without a device (none present, or SDL_AUDIODRIVER names one that
// cannot open) a warning is logged and the game stays silent.

// Installs the SDL output as the AudioOutput; false (warned) when no device opens.
bool InstallSdlAudio();
