#pragma once
// Registers every component type that the game's templates name: the
// engine's, the framework's generics, the effects, the input relays, the
// car view and the control kit.
// LoadFirstScene calls it before the first template is built; calling again
// is harmless.

void RegisterGameComponents();

// Installs the game's services in the engine's frame: the ad network, stepped
// after the components' Updates. LoadFirstScene calls it; calling again is
// harmless.
void InstallGameServices();
