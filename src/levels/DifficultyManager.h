// The endless climb's difficulty: an ordered list of sections, each handing the running spawners
// a platform mix and spacing, drop rates and perhaps tower segments. As the best height passes
// the height of the section in force, the next one takes over (at most one a frame); a section
// may bring a dragon flying by, with a camera shake and a roar.
#pragma once

#include <string>
#include <vector>

#include "runtime/scene/Component.h"

namespace rt {
class Animation;
}
class FallingObjectManager;
class PlatformSpawner;
class TowerSpawner;

class DifficultyManager : public rt::Component {
public:
    struct DifficultySection {
        float HeightToEnforce = 0.f;  // the next section takes over above this best height
        std::vector<rt::Ref<rt::GameObject>> Platforms;
        float PlatformMinDistance = 0.f;
        float PlatformMaxDistance = 0.f;
        float ObstacleSpawnRate = 0.f;  // seconds between drops
        float CoinSpawnRate = 0.f;
        std::vector<rt::Ref<rt::GameObject>> TowerSegments;  // empty: the segments stay
        rt::Ref<rt::Animation> dragon;                       // optional fly-by
    };

    static constexpr float kShakeAmount = 0.5f;
    static constexpr float kShakeSeconds = 1.f;

    rt::Ref<rt::GameObject> theCamera;
    std::string dragonSound;  // the roar's effect name
    std::vector<DifficultySection> sections;
    rt::Ref<PlatformSpawner> platSpawner;
    rt::Ref<FallingObjectManager> obstacleSpawner;
    rt::Ref<FallingObjectManager> coinSpawner;
    rt::Ref<TowerSpawner> towerSpawner;
    unsigned currSection = 0;

    void Update() override;

    // Applies section `level` to the spawners; an index past the list is refused with a log line.
    void SetDifficulty(unsigned level);
    void IncDifficulty();
};
