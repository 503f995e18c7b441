// One bolt of the final-fight ally's own caster: the strike stretched from the bolt's object (at
// the ally's cast point) straight to a target's current position, with no target mark.
#pragma once

#include "runtime/scene/Component.h"

#include <glm/vec3.hpp>

#include <vector>

class AttackableTargetMaster;

class LightningAttackMaster : public rt::Component {
public:
    glm::vec3 initialScale{1.f};
    rt::Ref<rt::GameObject> currentLightningStrike;        // the child "Lightning_Strike"
    rt::Ref<rt::GameObject> lightningAttackSpawnLocation;  // this object
    std::vector<rt::Ref<rt::GameObject>> renderTextures;   // "Spark1" and "Spark2"

    void Start() override;

    // Points the bolt at the target; nothing when the target is gone.
    void DrawLightning(const AttackableTargetMaster* target);
    void ActivateLightning();
    void DeactivateLightning();
};
