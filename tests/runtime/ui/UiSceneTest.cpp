// An interface authored as scene data: the widgets, their enum, struct, reference and event
// fields come through the scene loader and work as built in code.
#include "UiFixture.h"

#include "runtime/data/ContentFolder.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/Slider.h"

#include <string>
#include <vector>

namespace {

// Loads a menu from JSON through the engine's scene loader, drives it with pointer and text input,
// and checks layout, tint, event calls and typed text. The button's events name a component
// registered here, whose methods append words to this list, so the list records which events ran
// and in what order. Input is set first and a frame is stepped after it, before the effect is
// checked.
std::vector<std::string> g_heard;

class MenuProbe : public rt::Component {
public:
    void Play() { g_heard.push_back("Play"); }
    void Hold(bool pressed) { g_heard.push_back(pressed ? "hold" : "let go"); }
};
// Runs during static initialisation, before the test body, so the loader can resolve the type name
// used in the JSON. These strings must match the "component" and "method" entries of the button's
// events, which are looked up by name.
const bool registered = rt::RegisterComponent<MenuProbe>("UiSceneMenuProbe")
                            .Method("Play", &MenuProbe::Play)
                            .Method("Hold", &MenuProbe::Hold)
                            .Done();

TEST(UiSceneTest, AMenuAuthoredInDataLaysOutAndAnswersClicks) {
    ContentFolder content;
    // Events name their target by scene path, here /Menu, while references such as Label#Text pair
    // a child's name with a component type. The zero fadeDuration lets the pressed tint be checked
    // after a single frame.
    content.Write("scenes/Menu.json", R"({"objects": [
      {"name": "Menu", "components": [{"type": "UiSceneMenuProbe"}]},
      {"name": "Canvas", "components": [{"type": "Canvas", "scaleMode": "ScaleWithScreenSize",
                                         "referenceResolution": [640, 360], "matchWidthOrHeight": 1}],
       "children": [
        {"name": "Play", "components": [
           {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
            "anchoredPosition": [0, 20], "sizeDelta": [200, 50]},
           {"type": "Image", "color": "#3366ccff"},
           {"type": "Button", "colors": {"pressedColor": [1, 0, 0, 1], "fadeDuration": 0},
            "onClick": [{"target": "/Menu", "component": "UiSceneMenuProbe", "method": "Play"}],
            "onPress": [{"target": "/Menu", "component": "UiSceneMenuProbe", "method": "Hold", "arg": true}],
            "onRelease": [{"target": "/Menu", "component": "UiSceneMenuProbe", "method": "Hold", "arg": false}]}],
         "children": [{"name": "Caption", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"type": "Text", "text": "Play", "fontSize": 24, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]}]},
        {"name": "Name", "components": [
           {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
            "anchoredPosition": [0, -20], "sizeDelta": [300, 40]},
           {"type": "Image"},
           {"type": "InputField", "characterLimit": 8, "textComponent": "Label#Text"}],
         "children": [{"name": "Label", "components": [{"type": "Text", "fontSize": 20}]}]},
        {"name": "Bar", "components": [
           {"type": "RectTransform", "sizeDelta": [100, 10]},
           {"type": "Slider", "value": 0.5, "fillRect": "Fill#RectTransform", "direction": "RightToLeft"}],
         "children": [{"name": "Fill", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"type": "Image"}]}]}
      ]}
    ]})");

    // The list is global and would otherwise keep words from an earlier run of this test in the
    // same process.
    g_heard.clear();
        {
        // The inner block destroys the engine before the content folder that its loader was given.
        rt::Engine engine;
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>(content.dir()));
        ASSERT_TRUE(engine.LoadSceneNow("Menu"));
        engine.Step();

        // Twice the reference height: the 200 x 50 button is 400 x 100 pixels, 40 up from the bottom.
        auto* play = rt::GameObject::Find("Canvas/Play");
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->GetComponent<rt::RectTransform>()->screenRect(), (rt::Rect{440, 40, 400, 100}));
        auto* fill = rt::GameObject::Find("Canvas/Bar/Fill")->GetComponent<rt::RectTransform>();
        // The bar sits at the window's centre: 100 x 10 units at scale 2 is 200 x 20 pixels, x 540
        // to 740 and y 350 to 370. A value of 0.5 filled from the right leaves x 640 to 740.
        EXPECT_EQ(fill->screenRect(), (rt::Rect{640, 350, 100, 20})) << "the right half of the bar";

        rt::Input::SetMousePosition({640, 90});
        rt::Input::SetMouseButton(0, true);
        engine.Step();
        EXPECT_EQ(play->GetComponent<rt::Image>()->tint(), (rt::Color{1, 0, 0, 1}));
        rt::Input::SetMouseButton(0, false);
        engine.Step();
        EXPECT_EQ(g_heard, (std::vector<std::string>{"hold", "let go", "Play"}));

        // The name field: focus by click, typing up to its limit, shown in its label.
        rt::Input::SetMousePosition({640, 650});
        // The field is 600 x 80 pixels with its top 40 below the window's upper edge, so it spans
        // y 600 to 680 and the pointer at 650 is on it.
        rt::Input::SetMouseButton(0, true);
        engine.Step();
        rt::Input::SetMouseButton(0, false);
        engine.Step();
        rt::Input::AddText("Bartholomew");
        engine.StepFrames(2);
        auto* field = rt::GameObject::Find("Canvas/Name")->GetComponent<rt::InputField>();
        // The typed name has 11 characters and the limit is 8, so the last three are dropped.
        EXPECT_EQ(field->text, "Bartholo");
        EXPECT_EQ(rt::GameObject::Find("Canvas/Name/Label")->GetComponent<rt::Text>()->text, "Bartholo");
    }
}

}  // namespace
