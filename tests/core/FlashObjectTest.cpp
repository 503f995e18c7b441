// Flashing a renderer: the rising blink frequency, the end state whatever the last toggle left,
// and the end of the flash.
#include <gtest/gtest.h>

#include <vector>

#include "core/FlashObject.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/scene/Engine.h"
#include "runtime/time/Time.h"

namespace {

// The flashing component sits on the coin and the renderer on a child object, so a test can
// destroy the renderer and still ask the component about its state.
class FlashObjectTest : public ::testing::Test {
protected:
    FlashObjectTest() {
        auto* go = rt::GameObject::Create("Coin");
        flash = go->AddComponent<FlashObject>();
        model = rt::GameObject::Create("Model", &go->transform())->AddComponent<rt::MeshRenderer>();
        engine.Step();
    }
    // Frames (from the start, counting from 1) in which the renderer changed, until the flash ends.
    std::vector<int> RunFlash(bool toEnd, int limit = 400) {
        // DoFlash may already change the renderer within the call, so frame 1 is looked at without
        // stepping the engine. A flash that ends within the call leaves the list empty. The limit
        // of 400 frames, about 6.7 s, keeps a flash that never ends from hanging the test.
        std::vector<int> toggles;
        bool shown = model->enabled();
        flash->DoFlash(toEnd, model);
        for (int frame = 1; flash->IsFlashing && frame <= limit; ++frame) {
            if (frame > 1) engine.Step();
            if (model->enabled() != shown) toggles.push_back(frame);
            shown = model->enabled();
        }
        return toggles;
    }

    rt::Engine engine;
    FlashObject* flash = nullptr;
    rt::MeshRenderer* model = nullptr;
};

TEST_F(FlashObjectTest, DefaultsBlinkFasterOncePerBlinkForFourSeconds) {
    const std::vector<int> toggles = RunFlash(false);
    ASSERT_GE(toggles.size(), 10u);
    EXPECT_EQ(toggles[0], 1) << "hidden in its first frame";
    // 1/11 s, 1/11 s, 1/12 s, 1/12 s, 1/13 s, 1/13 s, 1/14 s, 1/14 s in whole 60 Hz frames.
    std::vector<int> gaps;
    // Each wait is rounded up to whole frames: 60/11 = 5.45 gives 6, 60/12 gives 5, and 60/13 =
    // 4.6 and 60/14 = 4.3 both give 5. The loop reads up to toggles[8], which the size check above
    // makes sure exists.
    for (size_t i = 1; i <= 8; ++i) gaps.push_back(toggles[i] - toggles[i - 1]);
    EXPECT_EQ(gaps, (std::vector<int>{6, 6, 5, 5, 5, 5, 5, 5}));
    EXPECT_FALSE(flash->IsFlashing);
    EXPECT_FALSE(model->enabled()) << "ends hidden";
    // The extra 1/60 s is the frame stepped in the constructor.
    EXPECT_NEAR(rt::Time::time(), 1.f / 60.f + 4.f, 2.f / 60.f) << "after Duration";
}

TEST_F(FlashObjectTest, EndsInTheAskedStateWhateverTheLastToggle) {
    const struct {
        bool startShown, toEnd;
        float duration;
    } cases[] = {
        {true, false, 4.f}, {true, true, 4.f},   {false, true, 4.f}, {false, false, 4.f},
        {true, true, 0.3f}, {true, false, 0.3f}, {true, false, 0.f}, {false, true, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startShown << c.toEnd << c.duration);
        // One renderer serves all the cases, so the state left by the case before has to be
        // overwritten.
        model->SetEnabled(c.startShown);
        flash->Duration = c.duration;
        RunFlash(c.toEnd);
        EXPECT_FALSE(flash->IsFlashing);
        EXPECT_EQ(model->enabled(), c.toEnd);
    }
}

TEST_F(FlashObjectTest, AFlashStopsWhenItsRendererGoes) {
    flash->DoFlash(false, model);
    engine.StepFrames(10);
    rt::Destroy(&model->gameObject());
    engine.StepFrames(2);
    EXPECT_FALSE(flash->IsFlashing) << "free to flash another";
}

// No frame passes between the start of the flash and the copying, so the original is still in
// mid-flash when it is copied.
TEST_F(FlashObjectTest, ACopyIsNotFlashing) {
    flash->DoFlash(false, model);
    rt::GameObject* copy = rt::Instantiate(flash->gameObject());
    EXPECT_FALSE(copy->GetComponent<FlashObject>()->IsFlashing);
    EXPECT_EQ(copy->GetComponent<FlashObject>()->Duration, 4.f);
}

}  // namespace
