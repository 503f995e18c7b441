// One first-time tutorial panel as the first-time tutorial manager queues it: shown over the
// paused game with the tower held still, then closed by its button.
#pragma once

#include "runtime/scene/Ref.h"

namespace rt {
class GameObject;
}

class TutorialPanel {
public:
    bool isRendered = false;
    rt::Ref<rt::GameObject> turnOnPanel;

    TutorialPanel() = default;
    explicit TutorialPanel(rt::Ref<rt::GameObject> panel) : turnOnPanel(std::move(panel)) {}
    virtual ~TutorialPanel() = default;
    TutorialPanel(const TutorialPanel&) = default;
    TutorialPanel& operator=(const TutorialPanel&) = default;

    // Shows the panel and stops play under it: time, the tower's turning and the abilities.
    virtual void ActivateTutorial();
    // Hides it and lets play go on.
    virtual void DeactivateTutorial();
};
