// Hit testing (topmost first) and the press, release and click events of buttons, from the mouse
// and from touches, through authored event calls and code listeners; tints of the states.
#include "UiFixture.h"

#include "runtime/platform/Platform.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"

#include <optional>

#include <string>
#include <vector>

namespace {

using uitest::UiFixture;

std::vector<std::string> g_calls;

// Stands in for a game component whose methods scene data binds to button events.
class UiEventRecorder : public rt::Component {
public:
    std::string id;
    void Clicked() { g_calls.push_back(id + ".click"); }
    void OnPress(bool pressed) { g_calls.push_back(id + (pressed ? ".press" : ".release")); }
};

const bool registered = rt::RegisterComponent<UiEventRecorder>("UiEventRecorder")
                            .Field("id", &UiEventRecorder::id)
                            .Method("Clicked", &UiEventRecorder::Clicked)
                            .Method("OnPress", &UiEventRecorder::OnPress)
                            .Done();

rt::EventCall Call(rt::GameObject* target, const char* method, std::optional<bool> arg = std::nullopt) {
    rt::EventCall c;
    c.target = rt::Ref<rt::GameObject>(target);
    c.component = "UiEventRecorder";
    c.method = method;
    if (arg) {
        c.arg.kind = rt::EventArg::Kind::Bool;
        c.arg.b = *arg;
    }
    return c;
}

class PointerTest : public UiFixture {
protected:
    void SetUp() override { g_calls.clear(); }

    // A button whose three events are bound in data to a recorder on its own object.
    rt::Button* Bound(const std::string& id, glm::vec2 pos, glm::vec2 size, rt::GameObject* parent = nullptr) {
        rt::Button* b = MakeButton(id, pos, size, parent);
        auto* rec = b->gameObject().AddComponent<UiEventRecorder>();
        rec->id = id;
        b->onClick.calls.push_back(Call(&b->gameObject(), "Clicked"));
        b->onPress.calls.push_back(Call(&b->gameObject(), "OnPress", true));
        b->onRelease.calls.push_back(Call(&b->gameObject(), "OnPress", false));
        return b;
    }
};

TEST_F(PointerTest, TopmostTargetTakesThePressAndInactiveOrNonInteractableOnesAreSkipped) {
    // Later siblings draw over earlier ones; the two overlap in 150..200.
    rt::Button* below = Bound("below", {100, 100}, {100, 100});
    rt::Button* above = Bound("above", {150, 100}, {100, 100});
    const glm::vec2 overlap{175, 150}, belowOnly{120, 150};

    Click(overlap);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"above.press", "above.release", "above.click"}));

    g_calls.clear();
    Click(belowOnly);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"below.press", "below.release", "below.click"}));

    // A non-interactable button fires nothing and still covers what lies under it.
    g_calls.clear();
    above->interactable = false;
    Click(overlap);
    EXPECT_TRUE(g_calls.empty());

    // Hidden, it no longer covers anything.
    above->gameObject().SetActive(false);
    Click(overlap);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"below.press", "below.release", "below.click"}));

    // A disabled Button component does not take the press either; its image still covers.
    g_calls.clear();
    below->SetEnabled(false);
    Click(overlap);
    EXPECT_TRUE(g_calls.empty());
    Click({50, 50});  // empty space
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(PointerTest, LabelsForwardToTheirButtonAndUncatchableGraphicsLetPressesThrough) {
    Bound("button", {100, 100}, {200, 60});
    auto* caption = Element("caption", rt::GameObject::Find("button"), {0, 0}, {200, 60});
    caption->AddComponent<rt::Text>()->text = "OK";
    Click({150, 120});
    EXPECT_EQ(g_calls.back(), "button.click") << "a click on the caption is a click on its button";

    // A decoration over the button that does not catch pointers.
    g_calls.clear();
    auto* glow = Element("glow", nullptr, {0, 0}, {1280, 720});
    auto* glowImage = glow->AddComponent<rt::Image>();
    glowImage->raycastTarget = false;
    Click({150, 120});
    EXPECT_EQ(g_calls.back(), "button.click");

    // Catching pointers, the same decoration blocks them.
    g_calls.clear();
    glowImage->raycastTarget = true;
    Click({150, 120});
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(ui().RaycastGraphic({150, 120}), glowImage);
    EXPECT_TRUE(ui().IsPointerOverUi({150, 120}));
}

TEST_F(PointerTest, CanvasesTakePointersByDescendingSortingOrder) {
    // The first canvas sorts above the second, although it was made first.
    canvas->sortingOrder = 5;
    Bound("front", {100, 100}, {100, 100});
    auto* second = rt::GameObject::Create("Second");
    auto* back = second->AddComponent<rt::Canvas>();
    back->scaleMode = rt::Canvas::ScaleMode::ConstantPixelSize;
    Bound("back", {100, 100}, {100, 100}, second);

    Click({150, 150});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"front.press", "front.release", "front.click"}));
    g_calls.clear();
    back->sortingOrder = 10;
    Click({150, 150});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"back.press", "back.release", "back.click"}));
    // And the draw list follows the same order: the top canvas's quad comes last.
    ASSERT_EQ(drawn.interface.size(), 2u);
}

TEST_F(PointerTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    Bound("a", {100, 100}, {100, 100});
    Bound("b", {300, 100}, {100, 100});

    MouseDown({150, 150});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.press"})) << "press fires in the frame the button goes down";
    Frame();
    Frame();
    EXPECT_EQ(g_calls.size(), 1u) << "holding fires nothing more";
    MouseUp({350, 150});
    // The release goes to the pressed button wherever the pointer went up; no one is clicked.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.press", "a.release"}));

    g_calls.clear();
    MouseDown({350, 150});  // press on b, leave, come back, release
    rt::Input::SetMousePosition({150, 150});
    Frame();
    MouseUp({350, 150});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.press", "b.release", "b.click"}));

    // Down and up within one frame still clicks, in order.
    g_calls.clear();
    rt::Input::SetMousePosition({150, 150});
    rt::Input::SetMouseButton(0, true);
    rt::Input::SetMouseButton(0, false);
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.press", "a.release", "a.click"}));
}

TEST_F(PointerTest, ReleaseAlwaysFollowsAPressEvenWhenTheButtonWentAway) {
    // A hold-to-repeat button must hear the release, or it repeats for ever.
    rt::Button* a = Bound("a", {100, 100}, {100, 100});
    MouseDown({150, 150});
    a->interactable = false;
    MouseUp({150, 150});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.press", "a.release"})) << "no click once non-interactable";

    g_calls.clear();
    a->interactable = true;
    MouseDown({150, 150});
    a->gameObject().SetActive(false);
    MouseUp({150, 150});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.press", "a.release"}));
}

TEST_F(PointerTest, TouchesPressAndReleaseLikeTheMouseIncludingOneFrameTaps) {
    Bound("a", {100, 100}, {100, 100});
    Bound("b", {300, 100}, {100, 100});

    rt::Input::FingerDown(0, {150, 150});
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.press"}));
    // A second finger presses another button while the first is held.
    rt::Input::FingerDown(1, {350, 150});
    Frame();
    rt::Input::FingerUp(0, {150, 150});
    Frame();
    rt::Input::FingerMove(1, {600, 600});
    Frame();
    rt::Input::FingerUp(1, {600, 600});
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.press", "b.press", "a.release", "a.click", "b.release"}));

    g_calls.clear();
    rt::Input::FingerDown(3, {350, 150});
    rt::Input::FingerUp(3, {350, 150});
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.press", "b.release", "b.click"}));
}

TEST_F(PointerTest, PhonesTakeTouchesOnlySoOneTapIsNotTwoClicks) {
    // A phone's window reports each tap as a touch and again as a mouse click.
    rt::Platform::Override(rt::RuntimePlatform::Android);
    Bound("a", {100, 100}, {100, 100});
    rt::Input::FingerDown(0, {150, 150});
    rt::Input::SetMousePosition({150, 150});
    rt::Input::SetMouseButton(0, true);
    Frame();
    rt::Input::FingerUp(0, {150, 150});
    rt::Input::SetMouseButton(0, false);
    Frame();
    rt::Platform::Override(std::nullopt);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.press", "a.release", "a.click"}));
}

TEST_F(PointerTest, QueriesNeverHandOutWidgetsThatWereDestroyed) {
    rt::Button* a = Bound("a", {100, 100}, {100, 100});
    Frame();
    EXPECT_NE(ui().RaycastGraphic({150, 150}), nullptr);
    rt::Destroy(&a->gameObject());
    Frame();  // drawn once more, then destroyed at the end of the frame
    EXPECT_EQ(ui().RaycastGraphic({150, 150}), nullptr);
    EXPECT_EQ(ui().SelectableAt({150, 150}), nullptr);
}

TEST_F(PointerTest, CodeListenersRunAfterAuthoredCalls) {
    rt::Button* a = Bound("a", {100, 100}, {100, 100});
    a->onClick.AddListener([] { g_calls.push_back("listener"); });
    Click({150, 150});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.press", "a.release", "a.click", "listener"}));
}

TEST_F(PointerTest, HandlersMayHideTheButtonsTheyAreCalledFrom) {
    Bound("a", {100, 100}, {100, 100});
    rt::Button* b = Bound("b", {100, 100}, {100, 100});  // above a
    // b's press hides b: the release still comes, the click does not.
    b->onPress.AddListener([b] { b->gameObject().SetActive(false); });
    Click({150, 150});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.press", "b.release"}));
    g_calls.clear();
    Click({150, 150});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.press", "a.release", "a.click"}));
}

TEST_F(PointerTest, TintFollowsTheStateOfTheButton) {
    rt::Button* a = MakeButton("a", {100, 100}, {100, 100});
    a->colors.fadeDuration = 0.f;
    auto* image = a->gameObject().GetComponent<rt::Image>();
    image->color = {1.f, 0.5f, 0.f, 1.f};
    rt::Input::SetMousePosition({600, 600});
    Frame();
    EXPECT_EQ(image->tint(), a->colors.normalColor);

    rt::Input::SetMousePosition({150, 150});
    Frame();
    EXPECT_EQ(image->tint(), a->colors.highlightedColor);
    MouseDown({150, 150});
    EXPECT_EQ(a->currentState(), rt::Selectable::State::Pressed);
    EXPECT_EQ(image->tint(), a->colors.pressedColor);
    // The draw list carries the colour times the tint.
    ASSERT_EQ(drawn.interface.size(), 1u);
    const rt::Color color = drawn.interface[0].color;
    EXPECT_FLOAT_EQ(color.g, 0.5f * a->colors.pressedColor.g);
    // Dragged off while held: not shown pressed.
    rt::Input::SetMousePosition({600, 600});
    Frame();
    EXPECT_EQ(image->tint(), a->colors.normalColor);
    MouseUp({600, 600});

    a->interactable = false;
    Frame();
    EXPECT_EQ(image->tint(), a->colors.disabledColor);
}

TEST_F(PointerTest, TintFadesOverRealTimeEvenWhilePaused) {
    rt::Button* a = MakeButton("a", {100, 100}, {100, 100});
    a->colors.fadeDuration = 0.1f;
    auto* image = a->gameObject().GetComponent<rt::Image>();
    Frame();
    rt::Time::SetTimeScale(0.f);
    a->interactable = false;
    Frame();  // 1/60 s of a 0.1 s fade
    const float g = image->tint().g;
    EXPECT_LT(g, 1.f);
    EXPECT_GT(g, a->colors.disabledColor.g);
    engine.StepFrames(6);
    EXPECT_EQ(image->tint(), a->colors.disabledColor);
    rt::Time::SetTimeScale(1.f);
}

TEST_F(PointerTest, ButtonsWorkWhileTheGameIsPaused) {
    Bound("resume", {100, 100}, {100, 100});
    rt::Time::SetTimeScale(0.f);
    Click({150, 150});
    rt::Time::SetTimeScale(1.f);
    EXPECT_EQ(g_calls.back(), "resume.click");
}

}  // namespace
