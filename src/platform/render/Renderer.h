#pragma once
// What a renderer draws for a node. A renderer draws while it is enabled on
// an active node, with its node's world transform. Materials are shared
// (Material::Load), so one change repaints every renderer that uses it.

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/scene/Component.h"

class Renderer : public Component {
public:
    const std::shared_ptr<Material>& sharedMaterial() const { return m_sharedMaterial; }
    void set_sharedMaterial(std::shared_ptr<Material> material) { m_sharedMaterial = std::move(material); }

private:
    std::shared_ptr<Material> m_sharedMaterial;
};

// A renderer that draws one of the primitive meshes.
class PrimitiveRenderer : public Renderer {
public:
    PrimitiveMesh mesh() const { return m_mesh; }
    void set_mesh(PrimitiveMesh mesh) { m_mesh = mesh; }

    // Those enabled on active nodes, in creation order: what the frame reads.
    static const std::vector<PrimitiveRenderer*>& allEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    PrimitiveMesh m_mesh = PrimitiveMesh::Box;
};

class MeshRenderer : public PrimitiveRenderer {};

// The renderer of a character's body (the dragons, the egg). It draws like a
// MeshRenderer; it is a type of its own because the game looks it up by type.
class SkinnedMeshRenderer : public PrimitiveRenderer {};

// A sprite drawn as a quad in the node's XY plane, facing -Z, centred on the node.
class SpriteRenderer : public Renderer {
public:
    // Sprite resource path; empty draws the plain colour.
    const std::string& sprite() const { return m_sprite; }
    void set_sprite(std::string path) { m_sprite = std::move(path); }
    // Straight RGBA in [0, 1], multiplied with the sprite.
    const glm::vec4& color() const { return m_color; }
    void set_color(const glm::vec4& color) { m_color = color; }
    // Drawn width and height in local units.
    const glm::vec2& size() const { return m_size; }
    void set_size(const glm::vec2& size) { m_size = size; }

    // Those enabled on active nodes, in creation order: what the frame reads.
    static const std::vector<SpriteRenderer*>& allEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string m_sprite;
    glm::vec4 m_color{1, 1, 1, 1};
    glm::vec2 m_size{1, 1};
};
