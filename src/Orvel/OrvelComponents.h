#pragma once
// Registers the framework's components for scene templates: RotateProxy,
// ScaleProxy and its twin "Orvel.ScaleProxy". Call before instantiating
// templates; calling again is harmless.

void RegisterOrvelComponents();
