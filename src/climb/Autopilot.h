// Plays the climb like a player would, only through the input state: the mouse's x on desktop, the
// tilt under the phone controls. It aims at the next platform above that is not hot (nor has a hot
// one in the way), gathers the gold rain once a level is won, and reports the run's figures.
// The test kit of every level, and the game's --autoplay. It lives across scene loads and starts
// its figures afresh in each scene.
#pragma once

#include "bosses/DragonFightPilot.h"
#include "runtime/scene/Component.h"

class ControllerBase;
class PlayerEntity;

#include <glm/vec3.hpp>

#include <string>
#include <vector>

class Autopilot : public rt::Component {
    friend class DragonFightPilot;

public:
    void Update() override;
    void OnApplicationQuit() override { Report(); }
    void OnDestroy() override { Report(); }

    // The run's figures into the summary line: best height, climbed height, outcome.
    void Report() const;
    float climbed() const { return bestHeight_ - startHeight_; }
    const rt::GameObject* target() const { return target_.get(); }

    // Bearing of `p` around the axis through `axis`, in degrees, growing with a turn about +y; and
    // an angle brought into [-180, 180).
    static float Bearing(glm::vec3 p, glm::vec3 axis);
    static float Wrap180(float deg);

private:
    // Where to bring the avatar: a bearing offset from it (degrees, as the tower must turn) and
    // the frames left to get there.
    struct Aim {
        float needed = 0.f;
        float frames = 1.f;
    };

    rt::GameObject* ChooseTarget(const rt::GameObject& avatar, float vy, float gravity, const ControllerBase& controller);
    // Frames until the avatar's centre comes down through `landY`, or -1 when it never does.
    static float FramesUntilLanding(float y, float vy, float gravity, float landY);
    // How near (degrees of bearing) the avatar comes to a hot lava platform while it is live on
    // the way to a landing at `targetY` in `frames`, the tower turning through `turn` (signed, as
    // in the aim) meanwhile, or on the jump that follows (rising `jumpRise`); 360 when none is on
    // the way.
    float HotClearance(float turn, float targetY, float frames, float y, float vy, float gravity,
                       const ControllerBase& controller, float bearing, float jumpRise) const;
    // Once the level is won the roof catches every landing: the coin of the rain the avatar can
    // meet soonest, if any.
    bool ChooseRainCoin(const rt::GameObject& avatar, float vy, float gravity, const ControllerBase& controller,
                        Aim& aim) const;
    // The mouse or tilt input that brings the tower's speed toward arriving at `aim` in time.
    static float InputToward(const Aim& aim, const ControllerBase& controller);
    // The input that brings the tower's speed toward `desired` degrees per frame.
    static float InputForSpeed(float desired, const ControllerBase& controller);
    // The rotation speed (degrees per frame) to aim for with `needed` degrees left in `frames`.
    static float DesiredSpeed(float needed, float frames, const ControllerBase& controller, float dt);
    // How much the controller's speed can change in one frame, along it or against it.
    static float SpeedChangeLimit(const ControllerBase& controller, bool sameWay, float dt);
    void Steer(float input);
    // The dash, for a player who owns it: pressed while falling when no platform in reach of this
    // jump lifts the climb and the dash can be paid for, held while it lasts, let go after.
    void ConsiderDash(const PlayerEntity& player, float vy);
    void PressDash(bool down);

    DragonFightPilot dragonFight_;
    std::string scene_;
    std::vector<rt::GameObject*> platforms_;  // kept, so the search allocates nothing per frame
    std::vector<rt::GameObject*> hot_;        // the hot lava platforms among them
    mutable std::vector<float> turned_;       // a planned turn, frame by frame
    rt::Ref<rt::GameObject> target_;
    rt::Ref<rt::GameObject> aim_;     // the platform this jump was bound for at its top
    rt::Ref<rt::GameObject> missed_;  // the last jump's, when it was not reached: not tried twice in a row
    static constexpr int kStuckJumps = 5;
    int stuckJumps_ = 0;  // jumps in a row that raised the best height by nothing
    float bestAtLastJump_ = -1e9f;
    bool drinking_ = false;  // the potion key is held for a frame
    float jumpBase_ = 0.f;
    float landingOffset_ = 1.4f;  // learned at each jump
    float lastVy_ = 0.f;
    bool targetLifts_ = false;  // the chosen platform lies above the one this jump left
    bool dashHeld_ = false;
    bool dashSeen_ = false;     // the held press has started a dash
    int dashHeldFrames_ = 0;
    float startHeight_ = 0.f;
    float bestHeight_ = 0.f;
    float wonAt_ = -1.f;  // the avatar's height when the level was won; below 0 until then
    bool started_ = false;
    bool died_ = false;
};
