// Buttons that open a screen and come back: Open fades to a scene and remembers the scene it left,
// Back fades to the remembered scene (or `fallback` when none is remembered). Overlay brings a
// screen's panel (a template) over the current scene instead, made as a child of `overlayParent` the
// first time it is asked for: a screen opened from the pause menu keeps the run underneath, and the
// panel's own Back then closes it.
#pragma once

#include "runtime/scene/Component.h"

#include <string>

class SceneLink : public rt::Component {
public:
    std::string fallback = "MainMenu";
    rt::Ref<rt::GameObject> overlayParent;  // empty: this object

    SceneLink() = default;
    SceneLink(const SceneLink& other)
        : Component(other), fallback(other.fallback), overlayParent(other.overlayParent) {}

    void Open(std::string scene);
    void Back();
    void Overlay(std::string panelTemplate);

    // The scene Back leads to; empty until Open was used.
    static const std::string& returnScene() { return returnTo_; }

private:
    static void Go(const std::string& scene);
    bool closesOverlay_ = false;  // this link is a panel's that an Overlay brought up
    static inline std::string returnTo_;
};
