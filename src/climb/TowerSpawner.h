// Keeps the tower endless: two segments leapfrog upward as the avatar climbs.
#pragma once

#include "runtime/scene/Component.h"

#include <vector>

class TowerSpawner : public rt::Component {
public:
    std::vector<rt::Ref<rt::GameObject>> towerSegments;  // templates
    rt::Ref<rt::GameObject> player;
    rt::Ref<rt::GameObject> currentTowerSegment;
    rt::Ref<rt::GameObject> nextTowerSegment;
    float activationOffset = 20.f;
    float segmentDistance = 0.f;

    void Start() override;
    void Update() override;
    bool ShouldUpdateSegments() const;
    // Moves the pair up by one segment. Without a template to place it keeps both, says so once.
    void UpdateTower();

private:
    bool reportedTemplate_ = false;
};
