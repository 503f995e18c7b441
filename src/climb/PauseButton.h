// Pausing and resuming play: the time scale, the pause flags, the pause menu and the abilities.
#pragma once

#include "runtime/input/Input.h"
#include "runtime/scene/Component.h"

class PauseButton : public rt::Component {
public:
    static inline bool IsPaused = false;
    // The frame's delta time at the moment of pausing (the fade's step while time stands).
    static inline float PrevDelta = 0.f;

    rt::Key PauseKey = rt::Key::Escape;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Pausing is refused once the run has ended; resuming always works.
    void SetPaused(bool toSet);
    // Toggles the pause.
    void OnClick();

private:
    static bool ClimbUnderWay();
};
