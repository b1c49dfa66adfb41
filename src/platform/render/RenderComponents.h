#pragma once
// Registers Camera, MeshRenderer, SkinnedMeshRenderer, SpriteRenderer and
// ParticleSystem for scene templates (called by RegisterEngineComponents).
void RegisterRenderComponents();
