// Places platforms ahead of the climb at random height steps and bearings, as children of the
// tower so that they turn with it.
#pragma once

#include "runtime/scene/Component.h"

#include <limits>
#include <vector>

class DefineSphere;

class PlatformSpawner : public rt::Component {
public:
    std::vector<rt::Ref<rt::GameObject>> Platforms;  // templates
    float MinSpawnDistance = 1.f;
    float MaxSpawnDistance = 10.f;
    float m_prevHeight = 0.f;
    float m_actualSpawnDistance = 0.f;
    rt::Ref<DefineSphere> SpawnAlongRadius;
    float RotationValue = 180.f;

    // The shortest step that may be drawn, and the most platforms the start fill places: smaller
    // steps (or more platforms) would fill the climb faster than anyone climbs it.
    static constexpr float kMinStep = 0.1f;
    static constexpr int kMaxStartPlatforms = 500;
    // Copies of each template kept ready: more than one template's share of the platforms alive
    // at once, so that play does not have to make one.
    static constexpr int kReadyCopies = 16;

    void Start() override;
    void Update() override;
    // Places one platform at height `y` within ±`angle` degrees of the avatar's bearing; none above
    // the ceiling.
    rt::GameObject* SpawnPlatform(float y, float angle);
    // A level's roof: nothing is placed above it, so nothing is left to climb past it.
    void SetCeiling(float y) { ceiling_ = y; }
    // Makes the copies of the templates in force ahead of need (the scene's start, a new mix).
    void WarmPools() const;

private:
    // Whether the step range may be drawn from; says once why not.
    bool StepsAreSound();
    bool reportedSteps_ = false;
    float ceiling_ = std::numeric_limits<float>::infinity();
};
