// A fresh engine with one pixel-for-pixel canvas over a 1280x720 window, and helpers that build
// elements and feed pointer input the way the window does.
#pragma once

#include "runtime/input/Input.h"
#include "runtime/scene/Engine.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"
#include "support/DrawnFrame.h"

#include <gtest/gtest.h>

#include <string>

namespace uitest {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        canvasObject = rt::GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<rt::Canvas>();
        canvas->scaleMode = rt::Canvas::ScaleMode::ConstantPixelSize;
    }

    // An element placed by its lower-left corner and size in canvas units (pivot at the lower left).
    rt::GameObject* Element(const std::string& name, rt::GameObject* parent, glm::vec2 pos, glm::vec2 size) {
        auto* go = rt::GameObject::Create(name, &(parent ? parent : canvasObject)->transform());
        auto* r = go->AddComponent<rt::RectTransform>();
        r->anchorMin = r->anchorMax = r->pivot = {0.f, 0.f};
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        return go;
    }
    rt::Button* MakeButton(const std::string& name, glm::vec2 pos, glm::vec2 size, rt::GameObject* parent = nullptr) {
        auto* go = Element(name, parent, pos, size);
        go->AddComponent<rt::Image>();
        return go->AddComponent<rt::Button>();
    }

    // One frame; `drawn` then holds what the interface emitted in it.
    void Frame() { engine.Step(); }
    void MouseDown(glm::vec2 p) {
        rt::Input::SetMousePosition(p);
        rt::Input::SetMouseButton(0, true);
        Frame();
    }
    void MouseUp(glm::vec2 p) {
        rt::Input::SetMousePosition(p);
        rt::Input::SetMouseButton(0, false);
        Frame();
    }
    void Click(glm::vec2 p) {
        MouseDown(p);
        MouseUp(p);
    }
    rt::UiSystem& ui() { return engine.GetSystem<rt::UiSystem>(); }

    rt::Engine engine;
    testkit::DrawnFrame& drawn = testkit::DrawnFrame::On(engine);
    rt::GameObject* canvasObject = nullptr;
    rt::Canvas* canvas = nullptr;
};

}  // namespace uitest
