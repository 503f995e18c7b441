// When the window loses the focus or is minimised (or the phone app goes to the background), a
// running climb pauses as if the player had pressed pause, and the sound goes silent. Silent it
// stays until the focus is back and, if it paused the climb, until the player resumes. Installed
// once per engine, it watches every scene.
#pragma once

#include "runtime/scene/Engine.h"
#include "runtime/scene/Ref.h"

class PauseButton;

class FocusPause : public rt::System {
public:
    static constexpr rt::SystemPlace kPlace = rt::SystemPlace::Game;
    void AfterSequences(float dt) override;

    bool muted() const { return muted_; }
    bool pausedTheClimb() const { return static_cast<bool>(pausedBy_); }

private:
    bool muted_ = false;
    rt::Ref<PauseButton> pausedBy_;
};
