#pragma once
// The game's facts that the engine is told at start-up: its title, its data
// folder, its 750 x 1334 design size and its physics layers.

// Hands them to the engine; first thing in the program, before anything opens
// a store, a window or a scene.
void InstallGameSettings();
