// A player's hand on the interface, for end-to-end tests: the centre of a widget as the interface
// lays it out, clicks and holds by the mouse and by a finger, fed through the input like real events.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "runtime/input/Input.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/RectTransform.h"

namespace uitest {

// The centre of a widget in screen pixels, as the interface lays it out.
inline glm::vec2 CentreOf(const std::string& path) {
    rt::GameObject* o = rt::GameObject::Find(path);
    EXPECT_NE(o, nullptr) << path;
    auto* r = o ? o->GetComponent<rt::RectTransform>() : nullptr;
    EXPECT_NE(r, nullptr) << path;
    if (!r) return {};
    const rt::Rect& rect = r->screenRect();
    return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
}

// Presses the mouse on the widget for `frames` frames, then lets go over it.
inline void Click(rt::Engine& engine, const std::string& path, int frames = 1) {
    rt::Input::SetMousePosition(CentreOf(path));
    rt::Input::SetMouseButton(0, true);
    engine.StepFrames(frames);
    rt::Input::SetMouseButton(0, false);
    engine.Step();
}

// The same with a finger.
inline void Touch(rt::Engine& engine, const std::string& path, int frames = 1) {
    const glm::vec2 at = CentreOf(path);
    rt::Input::FingerDown(1, at);
    engine.StepFrames(frames);
    rt::Input::FingerUp(1, at);
    engine.Step();
}

}  // namespace uitest
