/*
 * Registers a small component type under a name, then finds it by that name, adds it to a node,
 * and writes and reads its fields as JSON through the type's setters and getters.
 */
#include "platform/scene/ComponentRegistry.h"
#include "support/EngineFixture.h"

namespace {
using ComponentRegistryTest = EngineFixture;

struct Spinner : Component {
    float speed = 0;
    glm::vec3 axis{0, 1, 0};
    std::string label;
};

TEST_F(ComponentRegistryTest, AddsByNameAndSetsFieldsFromJson) {
    // A field given as a member pointer gets a setter and a getter; "label", given as a lambda,
    // gets only the setter, which here adds brackets so that its use shows.
    ComponentRegistry::Get()
        .Register<Spinner>("Spinner")
        .Field("speed", &Spinner::speed)
        .Field("axis", &Spinner::axis)
        .Field("label", [](Spinner& s, const nlohmann::json& v) { s.label = "[" + v.get<std::string>() + "]"; });
    const ComponentType* type = ComponentRegistry::Get().Find("Spinner");
    ASSERT_NE(type, nullptr);
    Node* n = Node::Create("n");
    auto* spinner = dynamic_cast<Spinner*>(type->AddTo(*n));
    ASSERT_NE(spinner, nullptr);
    (*type->FindField("speed"))(*spinner, 90);
    (*type->FindField("axis"))(*spinner, nlohmann::json::array({1, 0, 0}));
    (*type->FindField("label"))(*spinner, "fast");
    EXPECT_EQ(spinner->speed, 90);
    EXPECT_EQ(spinner->axis, glm::vec3(1, 0, 0));
    EXPECT_EQ(spinner->label, "[fast]");
    EXPECT_EQ(type->FindField("colour"), nullptr);
    EXPECT_EQ(type->FindOn(*n), spinner);
    EXPECT_EQ((*type->FindGetter("axis"))(*spinner), nlohmann::json::array({1.0, 0.0, 0.0}));
    EXPECT_EQ(type->FindGetter("label"), nullptr) << "a custom setter has nothing to read back";
    // Two numbers cannot fill the three-part axis, so the setter throws.
    EXPECT_THROW((*type->FindField("axis"))(*spinner, nlohmann::json::array({1, 0})), nlohmann::json::exception);
    EXPECT_EQ(ComponentRegistry::Get().Find("Nope"), nullptr);
}
}  // namespace
