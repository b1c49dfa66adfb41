/*
 * Keeps one list of enabled primitive renderers, shared by both mesh renderer types, and one of
 * enabled sprites; the enable hooks update them and allEnabled exposes them.
 */
#include "platform/render/Renderer.h"

#include "platform/scene/EnabledList.h"

namespace {
// A local static is built on the first call, so the list exists before the first renderer is
// added.
EnabledList<PrimitiveRenderer>& EnabledMeshes() {
    static EnabledList<PrimitiveRenderer> renderers;
    return renderers;
}

EnabledList<SpriteRenderer>& EnabledSprites() {
    static EnabledList<SpriteRenderer> renderers;
    return renderers;
}
}  // namespace

const std::vector<PrimitiveRenderer*>& PrimitiveRenderer::allEnabled() { return EnabledMeshes().items(); }

void PrimitiveRenderer::OnEnable() { EnabledMeshes().Add(this); }

void PrimitiveRenderer::OnDisable() { EnabledMeshes().Remove(this); }

const std::vector<SpriteRenderer*>& SpriteRenderer::allEnabled() { return EnabledSprites().items(); }

void SpriteRenderer::OnEnable() { EnabledSprites().Add(this); }

void SpriteRenderer::OnDisable() { EnabledSprites().Remove(this); }
