// The position shake: bounded per axis, fading, back exactly where it was; game code sees and moves
// the unshaken position; a second shake replaces the first without drift.
#include "runtime/scene/Engine.h"
#include "runtime/time/Time.h"
#include "runtime/tween/Shake.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Records the position game code sees in Update, and can move the object in LateUpdate (as a
// camera following the climb does).
class Watcher : public rt::Component {
public:
    std::vector<glm::vec3> seen;
    glm::vec3 climbPerFrame{0.f};
    void Update() override { seen.push_back(transform().localPosition()); }
    void LateUpdate() override { transform().SetLocalPosition(transform().localPosition() + climbPerFrame); }
};

class ShakeTest : public ::testing::Test {
protected:
    rt::Engine engine;
    const glm::vec3 home{1.5f, -2.25f, 7.f};
    rt::GameObject* cam = rt::GameObject::Create("Camera");
    Watcher* watcher = cam->AddComponent<Watcher>();

    ShakeTest() { cam->transform().SetLocalPosition(home); }
    glm::vec3 Offset() const { return cam->transform().localPosition() - home; }
};

// Within the amount on each axis, only on the axes given, fading out, and back exactly at the end.
TEST_F(ShakeTest, BoundedFadingAndBackWhereItWas) {
    struct Case {
        glm::vec3 amount;
        float seconds;
    };
    const Case cases[] = {{{0.5f, 0.5f, 0.5f}, 1.f}, {{2.f, 0.f, 0.f}, 0.5f}, {{0.f, 0.f, 3.f}, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        rt::Shake::Position(*cam, c.amount, c.seconds);
        const int frames = static_cast<int>(std::lround(c.seconds * 60.f));
        glm::vec3 early(0.f), late(0.f);
        for (int f = 1; f < frames; ++f) {
            engine.Step();
            const glm::vec3 o = Offset();
            for (int a = 0; a < 3; ++a) {
                EXPECT_LE(std::abs(o[a]), c.amount[a] * (1.f - static_cast<float>(f - 1) / frames) + 1e-5f);
                if (f <= frames / 3) early[a] = std::max(early[a], std::abs(o[a]));
                if (f > frames * 5 / 6) late[a] = std::max(late[a], std::abs(o[a]));
            }
            EXPECT_TRUE(rt::Shake::IsShaking(*cam));
        }
        for (int a = 0; a < 3; ++a) {
            if (c.amount[a] == 0.f) {
                EXPECT_EQ(early[a], 0.f);
            } else {
                EXPECT_GT(early[a], 2.f * late[a]) << "fades out";
            }
        }
        engine.Step();
        EXPECT_EQ(cam->transform().localPosition(), home);
        engine.Step();
        EXPECT_FALSE(rt::Shake::IsShaking(*cam));
        EXPECT_EQ(cam->transform().localPosition(), home);
    }
}

// Game code always sees the unshaken position, and its own moves survive the shake exactly.
TEST_F(ShakeTest, GameCodeSeesAndMovesTheUnshakenPosition) {
    watcher->climbPerFrame = {0.f, 0.125f, 0.f};
    rt::Shake::Position(*cam, {1, 1, 1}, 0.5f);
    engine.StepFrames(45);
    for (size_t i = 0; i < watcher->seen.size(); ++i)
        EXPECT_EQ(watcher->seen[i], home + glm::vec3(0, 0.125f * static_cast<float>(i), 0)) << i;
    EXPECT_EQ(cam->transform().localPosition(), home + glm::vec3(0, 0.125f * 45.f, 0));
}

// A second shake replaces the first: the object ends where it began, however often it is shaken.
TEST_F(ShakeTest, ASecondShakeReplacesTheFirstWithoutDrift) {
    for (int round = 0; round < 5; ++round) {
        rt::Shake::Position(*cam, {2, 2, 2}, 1.f);
        engine.StepFrames(7 + round);  // mid-shake, with an offset on
    }
    engine.StepFrames(48);  // 59 frames into the last
    EXPECT_TRUE(rt::Shake::IsShaking(*cam)) << "the last one runs its full second";
    engine.StepFrames(1);
    EXPECT_EQ(cam->transform().localPosition(), home);
    EXPECT_FALSE(rt::Shake::IsShaking(*cam));
}

// Stopping puts the object back at once; shaking a destroyed object ends quietly; nonsense lengths
// do not shake.
TEST_F(ShakeTest, StopDestroyAndBadInput) {
    rt::Shake::Position(*cam, {1, 1, 1}, 2.f);
    engine.StepFrames(10);
    EXPECT_NE(cam->transform().localPosition(), home);
    rt::Shake::Stop(*cam);
    EXPECT_EQ(cam->transform().localPosition(), home);
    EXPECT_FALSE(rt::Shake::IsShaking(*cam));

    rt::GameObject* other = rt::GameObject::Create("Other");
    rt::Shake::Position(*other, {1, 1, 1}, 2.f);
    engine.Step();
    rt::Destroy(other);
    engine.StepFrames(3);

    rt::Shake::Position(*cam, {1, 1, 1}, std::nanf(""));
    rt::Shake::Position(*cam, {1, 1, 1}, -1.f);
    rt::Shake::Position(*cam, {std::nanf(""), 0, 0}, 1.f);
    engine.StepFrames(5);
    EXPECT_EQ(cam->transform().localPosition(), home);
}

// Paused, a shake holds still; it resumes with the game's time.
TEST_F(ShakeTest, HoldsWhilePaused) {
    rt::Shake::Position(*cam, {1, 1, 1}, 1.f);
    engine.StepFrames(10);
    rt::Time::SetTimeScale(0.f);
    engine.Step();
    const glm::vec3 held = cam->transform().localPosition();
    engine.StepFrames(30);
    EXPECT_EQ(cam->transform().localPosition(), held);
    EXPECT_TRUE(rt::Shake::IsShaking(*cam));
    rt::Time::SetTimeScale(1.f);
    engine.StepFrames(51);
    EXPECT_EQ(cam->transform().localPosition(), home);
}

}  // namespace
