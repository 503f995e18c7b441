// The immediate-mode overlay: depth ordering of the GUI pass, registration of the widgets for
// scene data, clones, and the frame phases the interface runs in.
#include "UiFixture.h"

#include "runtime/platform/Screen.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"
#include "runtime/ui/Gui.h"
#include "runtime/ui/InputField.h"

#include <string>
#include <vector>

namespace {

using uitest::UiFixture;

// Draws one full-screen quad of its colour at its depth, as a fade does.
class Overlay : public rt::Component {
public:
    int depth = 0;
    rt::Color color;
    void OnGUI() override {
        // The depth has to be set before the draw it applies to, and it is set on each call so
        // that a value left by another overlay does not carry over.
        rt::Gui::SetDepth(depth);
        rt::Gui::DrawTexture({0.f, 0.f, static_cast<float>(rt::Screen::width()),
                              static_cast<float>(rt::Screen::height())},
                             nullptr, color);
    }
};

class GuiTest : public UiFixture {};

TEST_F(GuiTest, LowerDepthDrawsInFrontWhateverTheCallOrder) {
    const rt::Color fade{0, 0, 0, 1}, a{1, 0, 0, 1}, b{0, 1, 0, 1};
    // The fade is created first, so going by creation order it would lie behind the others. Its
    // depth of -1 has to move it to the end of the draw list.
    auto* fadeObj = rt::GameObject::Create("fade")->AddComponent<Overlay>();
    fadeObj->depth = -1;
    fadeObj->color = fade;
    // Both of these keep depth 0; among equals the order of creation must hold, a before b.
    rt::GameObject::Create("a")->AddComponent<Overlay>()->color = a;
    rt::GameObject::Create("b")->AddComponent<Overlay>()->color = b;

    // A second frame shows that the list is rebuilt: it must hold three quads again, not six, and
    // in the same order.
    for (int frame = 0; frame < 2; ++frame) {
        Frame();
        const auto& overlay = drawn.overlay;
        ASSERT_EQ(overlay.size(), 3u) << "frame " << frame;
        EXPECT_EQ(overlay[0].color, a);
        EXPECT_EQ(overlay[1].color, b);
        EXPECT_EQ(overlay[2].color, fade) << "drawn last, in front";
        EXPECT_EQ(overlay[2].max, glm::vec2(1280, 720));
    }
    // The depth is shared static state rather than part of the fixture, so it is put back to 0 for
    // later tests.
    rt::Gui::SetDepth(0);
}

// Stands in for the game code that reacts to a click in the same frame.
std::vector<std::string> g_order;
// Marks the two phases of a frame in g_order, so that an event's entry can be placed relative to
// them.
class PhaseProbe : public rt::Component {
public:
    void Update() override { g_order.push_back("update"); }
    void LateUpdate() override { g_order.push_back("late"); }
};

TEST_F(GuiTest, ClicksArriveInTheUpdateStepOfTheirFrame) {
    g_order.clear();
    rt::GameObject::Create("probe")->AddComponent<PhaseProbe>();
    rt::Button* b = MakeButton("b", {0, 0}, {100, 100});
    b->onClick.AddListener([] { g_order.push_back("click"); });
    MouseDown({50, 50});
    // Drops the entries made up to the press, so the three that follow belong to the frame of the
    // release: one update, one click and one late. With "late" at the end, the click must have
    // come before it; its order relative to Update is left open.
    g_order.clear();
    MouseUp({50, 50});
    ASSERT_EQ(g_order.size(), 3u);
    EXPECT_EQ(g_order.back(), "late") << "the click comes before LateUpdate of the same frame";
    // And the quads of the frame are in the list when drawing begins.
    EXPECT_EQ(drawn.interface.size(), 1u);
}

TEST_F(GuiTest, WidgetsAreCreatableFromSceneDataWithInheritedFields) {
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    // The lists are samples, not complete sets of fields. They mix a widget's own fields with
    // shared ones, such as color on Image, RawImage and Text, or interactable on Button and
    // InputField, so a registration that loses its inherited fields fails here.
    const Case cases[] = {
        {"Canvas", {"scaleMode", "referenceResolution", "matchWidthOrHeight", "sortingOrder"}},
        {"RectTransform", {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}},
        {"Image", {"color", "raycastTarget", "sprite"}},
        {"RawImage", {"color", "texture", "uvRect"}},
        {"Text", {"color", "text", "fontSize", "alignment", "horizontalOverflow"}},
        {"Button", {"interactable", "targetGraphic", "colors", "onClick", "onPress", "onRelease"}},
        {"InputField", {"interactable", "text", "characterLimit", "textComponent", "onEndEdit"}},
        {"Slider", {"value", "fillRect", "direction"}},
    };
    for (const Case& c : cases) {
        const rt::TypeInfo* info = rt::TypeRegistry::Find(c.type);
        ASSERT_NE(info, nullptr) << c.type;
        // Finding the type is not enough: without a create function scene data could not make one
        // by name.
        EXPECT_TRUE(info->create) << c.type;
        for (const char* f : c.fields) EXPECT_NE(info->FindField(f), nullptr) << c.type << "." << f;
    }
}

TEST_F(GuiTest, ClonedButtonsKeepSettingsAndBindingsButNoPointerState) {
    auto proto = rt::GameObject::CreatePrototype("template");
    // The raw pointers are kept to set values, while ownership passes to the prototype through the
    // unique_ptr given to AddComponent.
    auto* r = new rt::RectTransform;
    // With anchors and pivot at the same corner, anchoredPosition is a plain offset from it. The
    // clones at 0, 200 and 400 are then hit by the clicks at x = 50, 250 and 450.
    r->anchorMin = r->anchorMax = r->pivot = {0.f, 0.f};
    proto->AddComponent(std::unique_ptr<rt::Component>(r));
    proto->AddComponent(std::unique_ptr<rt::Component>(new rt::Image));
    auto* pb = new rt::Button;
    pb->colors.pressedColor = {1, 0, 0, 1};
    proto->AddComponent(std::unique_ptr<rt::Component>(pb));

    rt::GameObject* a = rt::Instantiate(*proto, &canvasObject->transform());
    rt::GameObject* b = rt::Instantiate(*proto, &canvasObject->transform());
    b->GetComponent<rt::RectTransform>()->anchoredPosition = {200, 0};
    int clicksA = 0, clicksB = 0;
    // The listeners are added to the clones, not to the prototype, so each counter answers for one
    // button.
    a->GetComponent<rt::Button>()->onClick.AddListener([&] { ++clicksA; });
    b->GetComponent<rt::Button>()->onClick.AddListener([&] { ++clicksB; });
    Frame();
    EXPECT_EQ(a->GetComponent<rt::Button>()->colors.pressedColor, (rt::Color{1, 0, 0, 1}));
    // No target graphic was set on the prototype, so the button has to resolve to the image on its
    // own object.
    EXPECT_EQ(b->GetComponent<rt::Button>()->ResolveTarget(), b->GetComponent<rt::Image>())
        << "each clone tints its own image";

    MouseDown({50, 50});
    // At this moment the source is pressed and carries a code listener, the two things that must
    // not reach the copy. The release below then completes the click on the original, and the
    // later click at x = 450 must leave clicksA at 1.
    rt::GameObject* c = rt::Instantiate(*a, &canvasObject->transform());  // a clone of a held button
    c->GetComponent<rt::RectTransform>()->anchoredPosition = {400, 0};
    MouseUp({50, 50});
    Click({250, 50});
    Click({450, 50});
    EXPECT_EQ(clicksA, 1) << "the clone does not call the original's code listeners";
    EXPECT_EQ(clicksB, 1);
    // Moves the pointer off the buttons and runs a frame, so that a hover left from the last click
    // is not mistaken for state copied from the held button.
    rt::Input::SetMousePosition({900, 600});
    Frame();
    auto* cb = c->GetComponent<rt::Button>();
    EXPECT_EQ(cb->currentState(), rt::Selectable::State::Normal);
    EXPECT_EQ(cb->ResolveTarget(), c->GetComponent<rt::Image>()) << "the tint target points into the clone";
}

}  // namespace
