#pragma once
// Registers the colliders and the character body for scene templates:
// "SphereCollider", "BoxCollider", "CharacterController", with their fields
// by name ("center", "isTrigger", and "radius", "size" or "height").

void RegisterPhysicsComponents();
