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
    // Copies of each template kept ready: the pair in place and the one that takes over.
    static constexpr int kReadyCopies = 3;

    void Start() override;
    void Update() override;
    bool ShouldUpdateSegments() const;
    // Moves the pair up by one segment. Without a template to place it keeps both, says so once.
    void UpdateTower();
    // Makes the copies of the segment templates ahead of need (the scene's start, new segments).
    void WarmPools() const;

private:
    bool reportedTemplate_ = false;
};
