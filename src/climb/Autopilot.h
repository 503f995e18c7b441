// Plays the climb like a player would, only through the input state: the mouse's x on desktop, the
// tilt under the phone controls. It aims at the next platform above and reports the run's figures.
// The test kit of every level, and the game's --autoplay. It lives across scene loads and starts
// its figures afresh in each scene.
#pragma once

#include "runtime/scene/Component.h"

class ControllerBase;

#include <glm/vec3.hpp>

#include <string>
#include <vector>

class Autopilot : public rt::Component {
public:
    void Update() override;
    void OnApplicationQuit() override { Report(); }
    void OnDestroy() override { Report(); }

    // The run's figures into the summary line: best height, climbed height, outcome.
    void Report() const;
    float climbed() const { return bestHeight_ - startHeight_; }
    const rt::GameObject* target() const { return target_.get(); }

private:
    rt::GameObject* ChooseTarget(const rt::GameObject& avatar, float vy, float gravity, const ControllerBase& controller);
    // Frames until the avatar's centre comes down through `landY`, or -1 when it never does.
    static float FramesUntilLanding(float y, float vy, float gravity, float landY);
    void Steer(float input);

    std::string scene_;
    std::vector<rt::GameObject*> platforms_;  // kept, so the search allocates nothing per frame
    rt::Ref<rt::GameObject> target_;
    rt::Ref<rt::GameObject> aim_;     // the platform this jump was bound for at its top
    rt::Ref<rt::GameObject> missed_;  // the last jump's, when it was not reached: not tried twice in a row
    static constexpr int kStuckJumps = 5;
    int stuckJumps_ = 0;  // jumps in a row that raised the best height by nothing
    float bestAtLastJump_ = -1e9f;
    bool drinking_ = false;  // the potion key is held for a frame
    float jumpBase_ = 0.f;
    float landingOffset_ = 1.4f;
    float lastVy_ = 0.f;
    float startHeight_ = 0.f;
    float bestHeight_ = 0.f;
    bool started_ = false;
    bool died_ = false;
};
