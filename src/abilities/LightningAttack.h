// One bolt's visual: the strike object stretched from the bolt's own object (at the cast point) to
// a target mark, with two spark renderers switched on while it strikes.
#pragma once

#include "runtime/scene/Component.h"

#include <glm/vec3.hpp>

#include <vector>

class LightningAttack : public rt::Component {
public:
    glm::vec3 initialScale{1.f};
    rt::Ref<rt::GameObject> currentLightningStrike;        // the child "Lightning_Strike"
    rt::Ref<rt::GameObject> lightningAttackSpawnLocation;  // this object
    std::vector<rt::Ref<rt::GameObject>> renderTextures;   // "Spark1" and "Spark2"
    rt::Ref<rt::GameObject> targetPosition;                // "TargetPosition", under the tower

    void Start() override;

    // Moves the target mark.
    void SetupLightningTarget(glm::vec3 targetTransform);
    // Points the bolt at `targetTransform`, or at the mark where it is when given the down vector.
    void DrawLightning(glm::vec3 targetTransform);
    void ActivateLightning();
    void DeactivateLightning();

private:
    void ShowSparks(bool shown);
};
