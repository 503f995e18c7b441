// A position shake, as a tweening library offers it: an object's position jitters by up to an
// amount per axis, fading out over a duration, and comes back to where it was.
//
// The jitter is laid on after LateUpdate, for drawing, and taken off before the next frame's game
// code runs: components always see (and may move) the unshaken position, and the shake adds
// nothing to it that could drift. A second shake of an object replaces the first.
#pragma once

#include <glm/vec3.hpp>

namespace rt {

class GameObject;

class Shake {
public:
    static void Position(GameObject& target, glm::vec3 amount, float seconds);
    // Ends a shake at once, putting the object back.
    static void Stop(GameObject& target);
    static bool IsShaking(const GameObject& target);
};

}  // namespace rt
