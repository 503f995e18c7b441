// The small one-shot components: the end-of-animation event, the delayed removals (held by a
// pause), and the number texts of the read-outs.
#include <gtest/gtest.h>

#include <limits>

#include "core/EventAtEndOfAnimation.h"
#include "core/NumberText.h"
#include "core/ParticleDestroyScript.h"
#include "core/WaitToDestroy.h"
#include "runtime/anim/Animation.h"
#include "runtime/scene/Engine.h"
#include "runtime/time/Time.h"

namespace {

// Each test gets a fresh engine and moves time on by whole frames, so the delays below are worked
// out as frame counts at 60 frames a second.
class EffectComponentsTest : public ::testing::Test {
protected:
    // The time scale is set by a static call, not on this engine. Putting it back to 1 here keeps
    // a test that ends while paused from freezing the next one.
    ~EffectComponentsTest() override { rt::Time::SetTimeScale(1.f); }
    rt::Engine engine;
};

TEST_F(EffectComponentsTest, EndOfAnimationEventFiresOnce) {
    const struct {
        bool plays;
        // A clip that was never started counts as ended at the first frame. The played one lasts
        // 0.5 s, which is 30 frames, and the event follows one frame later.
        int firstFrame;
    } cases[] = {{false, 1}, {true, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plays);
        auto* go = rt::GameObject::Create("Cutscene");
        auto* anim = go->AddComponent<rt::Animation>();
        anim->playAutomatically = false;
        anim->AddClip(rt::AnimationClip::Builder("intro")
                          .Curve("", rt::AnimProperty::PositionX, {{0.f, 0.f}, {0.5f, 1.f}})
                          .Build());
        auto* e = go->AddComponent<EventAtEndOfAnimation>();
        e->animation = anim;
        int fired = 0, firstFrame = 0;
        const auto start = rt::Time::frameCount();
        e->onAnimationEnd.AddListener([&] {
            // Only the first firing notes its frame, while the count goes on so that a repeat
            // shows up.
            if (!fired++) firstFrame = static_cast<int>(rt::Time::frameCount() - start);
        });
        if (c.plays) anim->Play("intro");
        engine.StepFrames(90);
        EXPECT_EQ(fired, 1);
        EXPECT_NEAR(firstFrame, c.firstFrame, 1);
        // The listener holds references to this round's locals, so its object has to be gone
        // before the next round.
        rt::Destroy(go);
        engine.Step();
    }
    // Without an animation it never fires.
    auto* e = rt::GameObject::Create("Nothing")->AddComponent<EventAtEndOfAnimation>();
    int fired = 0;
    e->onAnimationEnd.AddListener([&] { ++fired; });
    engine.StepFrames(5);
    EXPECT_EQ(fired, 0);
}

// Frames of game time add up as 30 + 29 = 59 and then 62 around the 60 of the sparks, then 148 and
// 152 around the 150 of the smoke. The 300 paused frames would outlast both delays if they
// counted.
TEST_F(EffectComponentsTest, DelayedRemovalsCountGameTime) {
    auto* sparks = rt::GameObject::Create("Sparks");
    sparks->AddComponent<ParticleDestroyScript>();
    auto* smoke = rt::GameObject::Create("Smoke");
    smoke->AddComponent<WaitToDestroy>()->m_Time = 2.5f;
    rt::Ref<rt::GameObject> a = sparks, b = smoke;
    engine.StepFrames(30);
    rt::Time::SetTimeScale(0.f);
    engine.StepFrames(300);
    EXPECT_TRUE(a && b) << "a pause holds them";
    rt::Time::SetTimeScale(1.f);
    engine.StepFrames(29);
    EXPECT_TRUE(a);
    engine.StepFrames(3);
    EXPECT_FALSE(a) << "1 s of game time";
    engine.StepFrames(86);
    EXPECT_TRUE(b);
    engine.StepFrames(4);
    EXPECT_FALSE(b) << "2.5 s";
}

TEST(NumberTextTest, DefaultAndOneDecimal) {
    NumberText t;
    const struct {
        float v;
        const char* text;
    } defaults[] = {{0.f, "0"},
                    {-0.f, "0"},
                    {7.f, "7"},
                    {5.6f, "5.6"},
                    {12.5f, "12.5"},
                    {0.125f, "0.125"},
                    {9999999.f, "9999999"},
                    {100000000.f, "100000000"},
                    {-20.f, "-20"},
                    {1020.f, "1020"}};
    for (const auto& d : defaults) EXPECT_EQ(t.Default(d.v), d.text) << d.text;
    // 12.25 is exact in binary and a tie, which goes up to 12.3. -0.04 rounds to zero and must
    // lose its sign, and 299.96 carries into the whole part.
    const struct {
        float v;
        const char* text;
    } decimals[] = {{0.f, "0.0"},    {30.f, "30.0"},  {12.25f, "12.3"},
                    {12.3f, "12.3"}, {-0.04f, "0.0"}, {299.96f, "300.0"}};
    for (const auto& d : decimals) EXPECT_EQ(t.OneDecimal(d.v), d.text) << d.text;
    EXPECT_EQ(t.Default(std::numeric_limits<float>::infinity()), "inf") << "odd values still give text";
}

}  // namespace
