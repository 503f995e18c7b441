// Transform: world and local values, parenting, turning, look-at and Euler angles.
#include "runtime/scene/Engine.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

namespace {

::testing::AssertionResult Near(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

// The engine is declared first, so it exists before the two objects are created in the member
// initialisers below and is torn down after the references to their transforms. Both objects start
// without a parent.
class TransformTest : public ::testing::Test {
protected:
    rt::Engine engine;
    rt::Transform& tower = rt::GameObject::Create("tower")->transform();
    rt::Transform& plat = rt::GameObject::Create("plat")->transform();
};

TEST_F(TransformTest, PositiveTurnAboutYCarriesForwardToRight) {
    // A turn of +90 about Y takes +Z to +X and +X to -Z, which fixes the sign of rotation that the
    // other tests here build on.
    tower.SetEulerAngles({0, 90, 0});
    EXPECT_TRUE(Near(tower.forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(tower.right(), {0, 0, -1}));
}

TEST_F(TransformTest, ChildFollowsATurningParent) {
    tower.SetPosition({0, 5, 0});
    // With false the parent's placement is not compensated for, so the local offset (0, 0, 12) set
    // next counts from the tower at (0, 5, 0) and gives (0, 5, 12). The quarter turn then swings
    // that offset to (12, 0, 0), hence (12, 5, 0).
    plat.SetParent(&tower, false);
    plat.SetLocalPosition({0, 0, 12});
    EXPECT_TRUE(Near(plat.position(), {0, 5, 12}));
    tower.Rotate({0, 90, 0});
    EXPECT_TRUE(Near(plat.position(), {12, 5, 0}));
    EXPECT_TRUE(Near(plat.InverseTransformPoint(plat.position()), {0, 0, 0}));
}

TEST_F(TransformTest, ParentingKeepsOrKeepsNotTheWorldPlacement) {
    tower.SetPosition({10, 0, 0});
    tower.SetLocalScale({2, 2, 2});
    plat.SetPosition({1, 2, 3});
    // Keeping the world placement under a parent at x = 10 with scale 2 means local values of ((1
    // - 10) / 2, 1, 1.5) and a local scale of 0.5.
    plat.SetParent(&tower, true);
    EXPECT_TRUE(Near(plat.position(), {1, 2, 3}));
    EXPECT_TRUE(Near(plat.lossyScale(), {1, 1, 1}));
    // Detaching with true leaves (1, 2, 3) as the local position too. Attaching with false then
    // reads the same numbers in the tower's space: 10 + 2 * 1 = 12, 2 * 2 = 4 and 2 * 3 = 6.
    plat.SetParent(nullptr, true);
    plat.SetParent(&tower, false);
    EXPECT_TRUE(Near(plat.localPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(plat.position(), {12, 4, 6}));
}

TEST_F(TransformTest, RotateAroundAPoint) {
    plat.SetPosition({12, 0, 0});
    // The turn moves the position about the point and also adds to the object's own rotation, so
    // both are checked.
    plat.RotateAround({0, 0, 0}, {0, 1, 0}, 90.f);
    EXPECT_TRUE(Near(plat.position(), {0, 0, -12}));
    EXPECT_TRUE(Near(plat.eulerAngles(), {0, 90, 0}, 1e-3f));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    plat.SetPosition({0, 0, 0});
    plat.LookAt(glm::vec3(0, 0, -5));
    EXPECT_TRUE(Near(plat.forward(), {0, 0, -1}));
    EXPECT_TRUE(Near(plat.up(), {0, 1, 0}));
    plat.LookAt(glm::vec3(0, 10, 0));  // straight up: a fallback up hint, still facing it
    EXPECT_TRUE(Near(plat.forward(), {0, 1, 0}));
}

TEST_F(TransformTest, EulerRoundTripsThroughQuaternions) {
    const glm::vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 0}, {45, 0, 45}, {0, 0, 0}};
    for (glm::vec3 e : cases) {
        plat.SetEulerAngles(e);
        // Rotated vectors are compared first, since a quaternion and its negative are the same
        // rotation. The angles must then come back in the range the cases use, 270 and 350 rather
        // than -90 and -10.
        EXPECT_TRUE(Near(rt::Transform::FromEuler(plat.eulerAngles()) * glm::vec3(1, 2, 3),
                         rt::Transform::FromEuler(e) * glm::vec3(1, 2, 3), 1e-3f));
        EXPECT_TRUE(Near(plat.eulerAngles(), e, 1e-2f));
    }
}

TEST_F(TransformTest, PathsFindDescendantsAndRefuseCycles) {
    plat.SetParent(&tower);
    auto& arm = rt::GameObject::Create("arm", &plat)->transform();
    // A path from a transform starts at its child's name, while the one given to GameObject::Find
    // starts at the root object.
    EXPECT_EQ(tower.Find("plat/arm"), &arm);
    EXPECT_EQ(tower.Find("plat/leg"), nullptr);
    EXPECT_EQ(rt::GameObject::Find("tower/plat/arm"), &arm.gameObject());
    tower.SetParent(&arm);  // would be a cycle
    EXPECT_EQ(tower.parent(), nullptr);
}

// The static reference outlives an engine. Awake claims it only while it tests as absent, so a
// destroyed holder must read as false or no later instance could take over.
struct Single : rt::Component {
    static inline rt::Ref<Single> mInstance;
    void Awake() override {
        if (!mInstance) mInstance = this;
    }
};

TEST(RefTest, ReferencesAndSingletonsOfGoneObjectsCountAsAbsent) {
    rt::Engine engine;
    auto* a = rt::GameObject::Create("a");
    a->AddComponent<Single>();
    rt::Ref<rt::GameObject> ra(a), copy = ra;
    EXPECT_TRUE(Single::mInstance);
    rt::Destroy(a);
    // Destroy takes effect at the end of a frame, so a step has to run before the references can
    // be expected to read as absent.
    engine.Step();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(copy);
    EXPECT_EQ(ra, nullptr);
    EXPECT_FALSE(Single::mInstance) << "the instance of a scene that is gone is absent";
    auto* b = rt::GameObject::Create("b")->AddComponent<Single>();
    EXPECT_EQ(Single::mInstance.get(), b) << "the next scene's instance takes over";
    Single::mInstance.reset();
}

}  // namespace
