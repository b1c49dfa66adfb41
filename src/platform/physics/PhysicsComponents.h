#pragma once
// Registers the colliders and the character body for scene templates:
// "SphereCollider", "BoxCollider", "CharacterController", with their fields
// by name ("center", "radius", "size", "height", "isTrigger", "enabled").

void RegisterPhysicsComponents();
