/*
 * Builds render frames from small scenes and checks what comes out: mesh batches for each camera,
 * and one triangle list for canvases and world labels. The fixture adds a camera ten units back
 * from the origin and keeps one builder for the whole test, so repeated builds also exercise
 * whatever the builder carries from frame to frame. Tests change nodes, masks or enabled states,
 * run a frame where needed, and then read the result of Build.
 */
#include <map>

#include "platform/render/Camera.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/Renderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestSupport.h"

namespace {
class FrameBuilderTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Node* eye = Node::Create("Camera");
        eye->set_position({0, 0, -10});
        camera = eye->AddComponent<Camera>();
    }

    // Makes an active, enabled mesh on a node of its own, so that a test can disable the renderer
    // or its node without touching the others. Meshes given the same material pointer can share a
    // batch.
    MeshRenderer* MakeMesh(const std::shared_ptr<Material>& material, int layer = 0) {
        Node* node = Node::Create("Mesh");
        node->set_layer(layer);
        auto* renderer = node->AddComponent<MeshRenderer>();
        renderer->set_sharedMaterial(material);
        return renderer;
    }

    Camera* camera = nullptr;
    FrameBuilder builder;
};

TEST_F(FrameBuilderTest, BatchesMeshesPerMaterialOnTheLayersTheCameraSees) {
    auto rock = std::make_shared<Material>("rock"), gold = std::make_shared<Material>("gold");
    gold->set_color({1, 0.8f, 0.2f, 1});
    // Even numbers take gold, so gold is met first and its batch is expected first, with 20
    // instances in each of the two.
    for (int i = 0; i < 40; ++i) MakeMesh(i % 2 ? rock : gold);
    MakeMesh(rock, 8);  // a layer the camera leaves out
    MakeMesh(rock)->set_enabled(false);
    MakeMesh(gold)->node()->SetActive(false);
    camera->set_cullingMask(1 << 0);

    const RenderFrame& frame = builder.Build();
    // Asserted rather than expected, since the lines below index into the lists.
    ASSERT_EQ(frame.cameras.size(), 1u);
    const auto& batches = frame.cameras[0].meshes;
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].instances.size() + batches[1].instances.size(), 40u);
    EXPECT_EQ(batches[0].instances[0].color, gold->color());

    camera->set_cullingMask(LayerMask::kAllLayers);
    size_t all = 0;
    for (const MeshBatch& b : builder.Build().cameras[0].meshes) all += b.instances.size();
    // The 40 from before and the one on layer 8. The disabled renderer and the one on the inactive
    // node stay out whatever the mask.
    EXPECT_EQ(all, 41u);
}

TEST_F(FrameBuilderTest, DrawsCanvasesBackToFrontInOneRunWithGroupAlpha) {
    // The front canvas is made first but has the higher order, so drawing it last shows that the
    // order decides and not the time of making.
    Canvas* front = MakeCanvas("Front", 5);
    Canvas* back = MakeCanvas("Back", 0);
    // Many elements from one atlas page still make one run.
    for (int i = 0; i < 50; ++i) MakeImage(back->node(), "Tile", {.position = {float(i), 0}});
    Image* top = MakeImage(front->node(), "Top", {});
    top->set_color({1, 0, 0, 1});
    top->node()->AddComponent<CanvasGroup>()->set_alpha(0.5f);
    Image* hidden = MakeImage(front->node(), "Hidden", {});
    hidden->node()->AddComponent<CanvasGroup>()->set_alpha(0);
    Frames(1);

    const TriangleList& ui = builder.Build().ui;
    EXPECT_EQ(ui.runs().size(), 1u);
    // The 50 tiles and the top image, at two triangles each. The image whose group alpha is 0 adds
    // none.
    EXPECT_EQ(ui.triangleCount(), 51u * 2);
    // The front canvas's image comes last: a 100-unit square at the screen's centre, at scale 1.
    const auto& v = ui.vertices();
    // Starts inside out, so that the first vertex sets both corners.
    Rect box{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (size_t i = v.size() - 4; i < v.size(); ++i) {
        // The group's alpha multiplies the image's own: 1 * 0.5.
        EXPECT_EQ(v[i].color, glm::vec4(1, 0, 0, 0.5f));
        box.min = glm::min(box.min, glm::vec2(v[i].position));
        box.max = glm::max(box.max, glm::vec2(v[i].position));
    }
    // The centre of a 750 by 1334 screen is (375, 667), and half of 100 units on either side gives
    // 325 to 425 and 617 to 717.
    EXPECT_TRUE(Near(box.min, {325, 617}));
    EXPECT_TRUE(Near(box.max, {425, 717}));
}

TEST_F(FrameBuilderTest, LabelsInTheWorldStandAtTheirNodeOnScreen) {
    camera->node()->set_position({0, 0, -10});
    Node* node = Node::Create("Income");
    node->set_position({2, 1, 0});
    Text* label = node->AddComponent<Text>();
    label->set_text("+125");
    Frames(1);

    const TriangleList& ui = builder.Build().ui;
    ASSERT_FALSE(ui.vertices().empty());
    glm::vec2 centre{0};
    for (const Vertex& v : ui.vertices()) centre += glm::vec2(v.position);
    centre /= float(ui.vertices().size());
    // Only x and y are compared; the depth is dropped. The average of the glyph corners is not
    // exactly the node's position, because glyph boxes are uneven, hence the 15 pixels of slack.
    const glm::vec2 expected = glm::vec2(camera->WorldToScreenPoint({2, 1, 0}));
    EXPECT_NEAR(centre.x, expected.x, 15);
    EXPECT_NEAR(centre.y, expected.y, 15);
}

TEST_F(FrameBuilderTest, PutsOpaqueBatchesThatDrawAlikeTogetherAndKeepsTheTransparentOnesInOrder) {
    const auto paint = [](const char* name, float alpha) {
        auto material = std::make_shared<Material>(name);
        material->set_color({0.5f, 0.5f, 0.5f, alpha});
        return material;
    };
    const struct {
        PrimitiveMesh mesh;
        const char* material;
        float alpha;
    } made[] = {
        {PrimitiveMesh::Box, "rock", 1},     {PrimitiveMesh::Sphere, "gold", 1}, {PrimitiveMesh::Sphere, "glass", 0.5f},
        {PrimitiveMesh::Box, "gold", 1},     {PrimitiveMesh::Box, "glass", 0.5f}, {PrimitiveMesh::Sphere, "rock", 1},
        {PrimitiveMesh::Box, "smoke", 0.5f}, {PrimitiveMesh::Cone, "rock", 1},
    };
    std::map<std::string, std::shared_ptr<Material>> materials;
    for (const auto& m : made) {
        // The lookup inserts an empty pointer for a new name, which is then filled. Later rows
        // with that name reuse the same material, so the two rock boxes and spheres differ in mesh
        // alone.
        auto& material = materials[m.material];
        if (!material) material = paint(m.material, m.alpha);
        MakeMesh(material)->set_mesh(m.mesh);
    }
    // The first box's neighbours are the other opaque boxes; the transparent
    // ones come last, as they were met, since they blend in that order.
    const std::pair<PrimitiveMesh, const char*> expected[] = {
        {PrimitiveMesh::Box, "rock"},    {PrimitiveMesh::Box, "gold"},    {PrimitiveMesh::Sphere, "gold"},
        {PrimitiveMesh::Sphere, "rock"}, {PrimitiveMesh::Cone, "rock"},   {PrimitiveMesh::Sphere, "glass"},
        {PrimitiveMesh::Box, "glass"},   {PrimitiveMesh::Box, "smoke"},
    };
    for (int frame = 0; frame < 2; ++frame) {  // the same from batches kept from the frame before
        const auto& batches = builder.Build().cameras.at(0).meshes;
        ASSERT_EQ(batches.size(), std::size(expected));
        for (size_t i = 0; i < batches.size(); ++i) {
            EXPECT_EQ(batches[i].mesh, expected[i].first) << i;
            EXPECT_EQ(batches[i].instances.size(), 1u) << i;
            EXPECT_EQ(batches[i].instances[0].color, materials[expected[i].second]->color()) << i;
        }
        // What draws alike is a run: two boxes, two spheres, a cone, then the
        // transparent sphere and the two transparent boxes, still in their order.
        int runs = 1;
        // Counts one run to begin with and one more wherever neighbours do not draw alike. The
        // changes come after the second, fourth, fifth and sixth batches, which makes five.
        for (size_t i = 1; i < batches.size(); ++i) runs += !DrawAlike(batches[i - 1], batches[i]);
        EXPECT_EQ(runs, 5);
    }
}

TEST_F(FrameBuilderTest, DrawsTheCamerasEnabledNowInTheOrderTheyWereMade) {
    Node* second = Node::Create("Second");
    Camera* later = second->AddComponent<Camera>();
    later->set_backgroundColor({1, 0, 0, 1});
    // Tells the cameras apart by their clear colour, in drawing order. It builds a new frame on
    // each call, so it sees the changes made just before.
    const auto clears = [&] {
        std::vector<glm::vec4> out;
        for (const CameraPass& pass : builder.Build().cameras) out.push_back(pass.clearColor);
        return out;
    };
    const glm::vec4 first = camera->backgroundColor(), red{1, 0, 0, 1};
    EXPECT_EQ(clears(), (std::vector<glm::vec4>{first, red}));
    camera->set_enabled(false);
    EXPECT_EQ(clears(), (std::vector<glm::vec4>{red}));
    camera->set_enabled(true);  // back in its place, before the later one
    EXPECT_EQ(clears(), (std::vector<glm::vec4>{first, red}));
    second->SetActive(false);
    EXPECT_EQ(clears(), (std::vector<glm::vec4>{first}));
    second->SetActive(true);
    // The node is active again by now, so the camera can be missing from the next list only
    // because it was destroyed. A frame runs before the check.
    later->Destroy();
    Frames(1);
    EXPECT_EQ(clears(), (std::vector<glm::vec4>{first}));
}
}  // namespace
