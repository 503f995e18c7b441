// Buttons that open a screen and come back: Open fades to a scene and remembers the scene it left,
// Back fades to the remembered scene (or `fallback` when none is remembered), and Show and Hide
// bring a panel over the current scene and take it away (a screen opened from the pause menu
// keeps the run underneath).
#pragma once

#include "runtime/scene/Component.h"

#include <string>

class SceneLink : public rt::Component {
public:
    std::string fallback = "Splash";

    void Open(std::string scene);
    void Back();
    void Show(rt::GameObject* panel);
    void Hide(rt::GameObject* panel);

    // The scene Back leads to; empty until Open was used.
    static const std::string& returnScene() { return returnTo_; }

private:
    static void Go(const std::string& scene);
    static inline std::string returnTo_;
};
