/*
 * Loads materials and scene templates from the test assets and checks both the values that arrive
 * and the exact errors logged for bad data. The fixture points Resources at the test folder,
 * empties the material cache and registers the engine's components, which the templates name by
 * type. A separate test, needing no engine, walks the triangles of the built-in meshes to check
 * their size and which way they face.
 */
#include <glm/gtc/epsilon.hpp>

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneTemplate.h"
#include "platform/services/Log.h"
#include "support/EngineFixture.h"

namespace {
class RenderDataTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Resources::SetRoot(std::string(RAILMINE_TEST_DATA) + "/assets");
        // Materials are kept by path, so one loaded earlier from another root could otherwise
        // answer for the same path here. The cache is emptied again afterwards for the same
        // reason.
        Material::ClearCache();
        RegisterEngineComponents();
    }
    void TearDown() override {
        Material::ClearCache();
        Resources::SetRoot({});
        EngineFixture::TearDown();
    }
};

TEST_F(RenderDataTest, MaterialsAreSharedByPath) {
    LogCapture log;
    auto rock = Material::Load("Material/Test/Rock");
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->name(), "Material/Test/Rock");
    EXPECT_EQ(rock->color(), glm::vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(rock->texture(), "Atlas/Test/Rock");
    // Compares pointers, so an equal material loaded a second time would fail.
    EXPECT_EQ(Material::Load("Material/Test/Rock"), rock);
    // A missing material is a plain null and logs nothing; it is left to the caller, such as a
    // template, to report it.
    EXPECT_EQ(Material::Load("Material/Test/Missing"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(RenderDataTest, MalformedMaterialsAreLogged) {
    const struct {
        const char* path;
        bool loads;
        const char* error;
    } cases[] = {
        {"Material/Test/Bad", false, "Material/Test/Bad.mat: expected an array of 4 numbers"},
        {"Material/Test/NoTexture", true,
         "Material/Test/NoTexture.mat: no sprite \"Atlas/Test/Missing\" for the texture; drawn in plain colour"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so that each sees only its own errors. A malformed colour
        // fails the whole load, while a missing texture is reported and the material still loads.
        LogCapture log;
        auto material = Material::Load(c.path);
        EXPECT_EQ(material != nullptr, c.loads) << c.path;
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.error}) << c.path;
    }
}

TEST_F(RenderDataTest, TemplatesSetRenderersCamerasAndParticleSystems) {
    LogCapture log;
    // The first four children hold good values for each kind of component. The last holds bad
    // ones, to show that a wrong field is logged and does not stop the rest of the tree from being
    // built.
    Node* root = SceneTemplate::FromJson(nlohmann::json::parse(R"({
        "components": [{ "type": "Camera", "orthographicSize": 12, "rect": [0, 0, 1, 0.5] }],
        "children": [
            { "name": "Body", "components": [{ "type": "MeshRenderer", "mesh": "Cylinder", "material": "Material/Test/Blue" }] },
            { "name": "Egg", "components": [{ "type": "SkinnedMeshRenderer", "mesh": "Sphere", "material": "Material/Test/Blue" }] },
            { "name": "Coin", "components": [{ "type": "SpriteRenderer", "sprite": "Atlas/Test/Rock", "color": [1, 1, 0, 1], "size": [2, 1] }] },
            { "name": "Smoke", "components": [{ "type": "ParticleSystem", "rate": 0, "burst": 12, "shape": "Sphere", "loop": false }] },
            { "name": "Bad", "components": [
                { "type": "MeshRenderer", "mesh": "Torus", "material": "Material/Test/Missing" },
                { "type": "SpriteRenderer", "sprite": "Atlas/Test/Missing" },
                { "type": "ParticleSystem", "shape": "Ring" }
            ] }
        ]
    })"),
                                         "test")
                     ->Instantiate();
    EXPECT_EQ(root->GetComponent<Camera>()->orthographicSize(), 12);
    EXPECT_EQ(root->GetComponent<Camera>()->rect(), glm::vec4(0, 0, 1, 0.5f));
    auto* body = root->Find("Body")->GetComponent<MeshRenderer>();
    auto* egg = root->Find("Egg")->GetComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(body->mesh(), PrimitiveMesh::Cylinder);
    EXPECT_EQ(egg->mesh(), PrimitiveMesh::Sphere);
    // The same pointer for both kinds of renderer: templates share materials by path as direct
    // loading does.
    EXPECT_EQ(body->sharedMaterial(), egg->sharedMaterial());
    EXPECT_EQ(body->sharedMaterial()->color(), glm::vec4(0, 0, 1, 1));
    auto* coin = root->Find("Coin")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(coin->sprite(), "Atlas/Test/Rock");
    EXPECT_EQ(coin->size(), glm::vec2(2, 1));
    auto* smoke = root->Find("Smoke")->GetComponent<ParticleSystem>();
    EXPECT_TRUE(smoke->isPlaying()) << "played on awake";
    // The burst alone, since the rate is 0 and no frame has run since the template was
    // instantiated.
    EXPECT_EQ(smoke->particleCount(), 12);
    // The list is compared in order and in full. Both bad fields of the mesh renderer are
    // reported, so one error does not hide the next, and material comes before mesh although the
    // template writes them the other way round.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "test: test/Bad: field \"material\" of MeshRenderer: no material \"Material/Test/Missing\"",
                  "test: test/Bad: field \"mesh\" of MeshRenderer: expected a mesh name (Box, Cylinder, Sphere, Cone, "
                  "Plane), got \"Torus\"",
                  "test: test/Bad: field \"sprite\" of SpriteRenderer: no sprite \"Atlas/Test/Missing\"",
                  "test: test/Bad: field \"shape\" of ParticleSystem: expected a shape name (Sphere, Cone, Box), got "
                  "\"Ring\"",
              }));
}

TEST(PrimitiveMeshTest, EveryShapeFitsTheUnitCubeAndFacesOutwards) {
    for (PrimitiveMesh kind : {PrimitiveMesh::Box, PrimitiveMesh::Cylinder, PrimitiveMesh::Sphere, PrimitiveMesh::Cone,
                               PrimitiveMesh::Plane}) {
        const MeshData& mesh = PrimitiveMeshData(kind);
        SCOPED_TRACE(EnumName(kind));
        ASSERT_EQ(mesh.positions.size(), mesh.normals.size());
        ASSERT_FALSE(mesh.indices.empty());
        // Whole triangles only, which keeps i + 1 and i + 2 in range in the loop below.
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        glm::vec3 low(1e9f), high(-1e9f);
        for (const glm::vec3& p : mesh.positions) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        // The plane lies flat, so it has width and depth but no height.
        const float height = kind == PrimitiveMesh::Plane ? 0.0f : 1.0f;
        EXPECT_TRUE(glm::all(glm::epsilonEqual(high - low, glm::vec3(1, height, 1), 1e-4f)));
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            const glm::vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                            c = mesh.positions[mesh.indices[i + 2]];
            // The cross product follows the order of the corners, so its direction shows the
            // winding. Two swapped indices would turn it inwards and fail the check below.
            const glm::vec3 face = glm::cross(b - a, c - a);
            // Where corners coincide the triangle has no area and its cross product is zero, which
            // could never pass a test for greater than 0.
            if (glm::length(face) < 1e-6f) continue;  // the sphere's poles
            // For a convex solid around the origin, the direction from the origin to a triangle's
            // centre points out of it. A flat sheet has no inside, so up is taken instead.
            const glm::vec3 outwards = kind == PrimitiveMesh::Plane ? glm::vec3(0, 1, 0) : (a + b + c) / 3.0f;
            EXPECT_GT(glm::dot(face, outwards), 0) << "triangle " << i / 3;
            // The stored normal is checked apart from the winding, since either can be wrong
            // alone. Only the triangle's first corner is looked at here.
            EXPECT_GT(glm::dot(mesh.normals[mesh.indices[i]], outwards), 0) << "triangle " << i / 3;
        }
    }
}
}  // namespace
