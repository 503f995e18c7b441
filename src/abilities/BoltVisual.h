// The parts of a bolt visual that the player's and the ally's bolts share: the strike object (the
// child "Lightning_Strike") with its two spark renderers, stretched from the bolt's own object to
// a point.
#pragma once

#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"

#include <glm/vec3.hpp>

#include <vector>

namespace rt {
class GameObject;
class Transform;
}  // namespace rt

namespace bolt {

struct Parts {
    rt::Ref<rt::GameObject> strike;              // "Lightning_Strike"
    std::vector<rt::Ref<rt::GameObject>> sparks;  // its children "Spark1" and "Spark2"
    glm::vec3 initialScale{1.f};                  // the strike's local scale as first read
};

// Finds the strike and its sparks under `boltObject`, reads the strike's scale and hides the sparks.
Parts Take(rt::Transform& boltObject);
void ShowSparks(const std::vector<rt::Ref<rt::GameObject>>& sparks, bool shown);
// Stretches the strike from `spawn` to `to`, centred between them.
void Stretch(const rt::Ref<rt::GameObject>& strike, glm::vec3 initialScale, rt::Transform& spawn, glm::vec3 to);

// One clone of `templ` per slot of `bolts`, unturned at the cast point and attached to it, each
// slot taking the clone's visual.
template <class Visual>
void CloneAt(const rt::GameObject& templ, rt::Transform& castPoint, std::vector<rt::Ref<Visual>>& bolts) {
    for (rt::Ref<Visual>& slot : bolts) {
        rt::GameObject* clone = rt::Instantiate(templ, castPoint.position(), glm::quat(1.f, 0.f, 0.f, 0.f));
        slot = clone->GetComponent<Visual>();
        clone->transform().SetParent(&castPoint, true);
    }
}

}  // namespace bolt
