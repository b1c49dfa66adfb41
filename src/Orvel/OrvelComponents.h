#pragma once
// Registers the framework's components for scene templates: RotateProxy,
// ScaleProxy and its twin "Orvel.ScaleProxy", and the combat kit's
// ShootMonoCtrl (a shooter's muzzle). Call before instantiating templates;
// calling again is harmless.

void RegisterOrvelComponents();
