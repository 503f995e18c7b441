// Drops a random template at a fixed interval at a random bearing near the avatar, from the
// spawner's height, as a child of the tower so that it turns with it.
#pragma once

#include <vector>

#include "core/Timer.h"
#include "runtime/scene/Component.h"

class DefineSphere;

class FallingObjectManager : public rt::Component {
public:
    Timer SpawnTime{Timer::TimerType::Scalable, 0.f};
    std::vector<rt::Ref<rt::GameObject>> ToSpawn;  // templates, one chosen uniformly per drop
    rt::Ref<DefineSphere> MyRadius;
    float Angle = 360.f;  // degrees either side of the avatar's bearing

    FallingObjectManager() = default;
    // A copy takes the settings, not the drops of the original.
    FallingObjectManager(const FallingObjectManager& other);

    void Start() override;
    void Update() override;

    // Copies of each template kept ready: more than the drops of one template alive at once.
    static constexpr int kReadyCopies = 16;

    // The live drops that carry a FallingObject, oldest first (kept, not remade, so that a drop
    // asks the heap for nothing).
    std::vector<rt::Ref<rt::GameObject>>& all_Objects() { return all_Objects_; }
    void SetAll_Objects(std::vector<rt::Ref<rt::GameObject>> objects) { all_Objects_ = std::move(objects); }
    // Makes the copies of the templates ahead of need (the scene's start, new rates).
    void WarmPools() const;

    // One drop of a random template (nothing while paused); returns the clone, or null.
    rt::GameObject* DoSpawn(float angle);
    rt::GameObject* DoSpawn(const rt::GameObject& objToSpawn, float angle);
    // Deactivates every live drop (the dragon's death).
    void DisableAllObjects();

private:
    std::vector<rt::Ref<rt::GameObject>> all_Objects_;
    bool reportedSetup_ = false;
};
