// Menus by keys and a controller: the focus moves to the nearest control in the direction pressed,
// Return or A clicks it, Escape or B cancels; the frame around it shows once keys are used and goes
// when the mouse moves; a text being typed keeps its arrows and Return; the panel shown last takes
// the keys, and only one panel acts on a keypress.
#include "UiFixture.h"

#include "runtime/input/Input.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/MenuPanel.h"

#include <algorithm>

namespace {

using rt::Key;
using uitest::UiFixture;

class MenuPanelTest : public UiFixture {
protected:
    // A grid of buttons, two rows of three, in a panel.
    MenuPanelTest() {
        panelObject = Element("Panel", nullptr, {0, 0}, {1280, 720});
        panel = panelObject->AddComponent<rt::MenuPanel>();
        panel->onCancel.AddListener([this] { ++cancels; });
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col) {
                const std::string name = std::string(1, static_cast<char>('A' + row * 3 + col));
                rt::Button* b = MakeButton(name, {100.f + 300.f * col, 500.f - 200.f * row}, {200, 80}, panelObject);
                b->onClick.AddListener([this, name] { clicked += name; });
                buttons.push_back(b);
            }
        Frame();
    }
    void Press(Key k) {
        rt::Input::SetKey(k, true);
        Frame();
        rt::Input::SetKey(k, false);
        Frame();
    }
    std::string Focused() const { return panel->focused() ? panel->focused()->gameObject().name : "-"; }
    // Quads of the focus frame's colour drawn this frame.
    int FrameQuads() const {
        const rt::Color c = panel->focusColor;
        return static_cast<int>(
            std::count_if(drawn.interface.begin(), drawn.interface.end(), [&](const rt::Quad2D& q) { return q.color == c; }));
    }

    rt::GameObject* panelObject = nullptr;
    rt::MenuPanel* panel = nullptr;
    std::vector<rt::Button*> buttons;
    std::string clicked;
    int cancels = 0;
};

TEST_F(MenuPanelTest, ArrowsMoveTheFocusToTheNearestControlThatWayAndReturnClicksIt) {
    EXPECT_EQ(FrameQuads(), 0) << "no focus shows before the keys are used";
    Press(Key::DownArrow);
    EXPECT_EQ(Focused(), "A") << "the first press shows the focus on the upper left control";
    EXPECT_EQ(FrameQuads(), 4);
    const struct {
        Key key;
        const char* lands;
    } walk[] = {{Key::RightArrow, "B"}, {Key::RightArrow, "C"}, {Key::RightArrow, "C"}, {Key::DownArrow, "F"},
                {Key::LeftArrow, "E"}, {Key::UpArrow, "B"}, {Key::UpArrow, "B"}};
    for (const auto& step : walk) {
        Press(step.key);
        EXPECT_EQ(Focused(), step.lands);
    }
    Press(Key::Return);
    EXPECT_EQ(clicked, "B");
    EXPECT_EQ(cancels, 0);
    Press(Key::Escape);
    EXPECT_EQ(cancels, 1);

    buttons[4]->SetInteractable(false);  // E
    Press(Key::DownArrow);
    EXPECT_EQ(Focused(), "D") << "a disabled control is passed over";

    rt::Input::SetMousePosition({5.f, 5.f});
    Frame();
    EXPECT_EQ(FrameQuads(), 0) << "the mouse took over";
}

TEST_F(MenuPanelTest, TheControllersDpadAAndBWorkAsTheKeys) {
    const auto tap = [&](rt::GamepadButton b) {
        rt::Input::SetGamepadButton(b, true);
        Frame();
        rt::Input::SetGamepadButton(b, false);
        Frame();
    };
    tap(rt::GamepadButton::DPadRight);
    tap(rt::GamepadButton::DPadRight);
    tap(rt::GamepadButton::DPadDown);
    EXPECT_EQ(Focused(), "E");
    tap(rt::GamepadButton::A);
    EXPECT_EQ(clicked, "E");
    tap(rt::GamepadButton::B);
    EXPECT_EQ(cancels, 1);
    // The stick steps once when pushed and again only after a while of holding.
    rt::Input::SetGamepadAxis(rt::GamepadAxis::LeftX, -1.f);
    Frame();
    EXPECT_EQ(Focused(), "D");
    Frame();
    EXPECT_EQ(Focused(), "D");
}

TEST_F(MenuPanelTest, AFieldBeingTypedInKeepsItsKeysAndTheLatestPanelTakesThem) {
    auto* fieldObject = Element("Field", panelObject, {100, 300}, {400, 60});
    fieldObject->AddComponent<rt::Image>();
    auto* field = fieldObject->AddComponent<rt::InputField>();
    field->textComponent = Element("Text", fieldObject, {0, 0}, {400, 60})->AddComponent<rt::Text>();
    Frame();
    Click({200, 330});
    ASSERT_TRUE(field->isFocused());
    Press(Key::RightArrow);
    Press(Key::Return);  // ends the edit, and is nothing else's
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(clicked, "");
    EXPECT_EQ(Focused(), "-");

    // A dialog over the panel: it takes the keys, the panel below does not hear them.
    auto* dialogObject = Element("Dialog", nullptr, {400, 200}, {400, 200});
    dialogObject->SetActive(false);
    auto* dialog = dialogObject->AddComponent<rt::MenuPanel>();
    int dialogCancels = 0;
    dialog->onCancel.AddListener([&] { ++dialogCancels; });
    MakeButton("Ok", {450, 250}, {200, 80}, dialogObject)->onClick.AddListener([&] { clicked += "ok"; });
    dialogObject->SetActive(true);
    Frame();
    EXPECT_EQ(rt::MenuPanel::Top(), dialog);
    Press(Key::Return);  // shows the focus
    Press(Key::Return);
    EXPECT_EQ(clicked, "ok");
    Press(Key::Escape);
    EXPECT_EQ(dialogCancels, 1);
    EXPECT_EQ(cancels, 0);
    dialogObject->SetActive(false);
    EXPECT_EQ(rt::MenuPanel::Top(), panel);

    rt::MenuPanel::HoldKeys(true);
    Press(Key::Escape);
    EXPECT_EQ(cancels, 0) << "held for a control that waits for a key";
    rt::MenuPanel::HoldKeys(false);
    Press(Key::Escape);
    EXPECT_EQ(cancels, 1);
}

}  // namespace
