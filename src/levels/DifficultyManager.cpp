// The endless climb's difficulty sections.
#include "levels/DifficultyManager.h"

#include "climb/FallingObjectManager.h"
#include "climb/PlatformSpawner.h"
#include "climb/PlayerHeightReader.h"
#include "climb/TowerSpawner.h"
#include "core/NewAudioManager.h"
#include "runtime/anim/Animation.h"
#include "runtime/log/Log.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/tween/Shake.h"

namespace {
using Section = DifficultyManager::DifficultySection;
// Steps through a list of sections as the player's greatest height grows, copying each new
// section's settings into the spawners. Update decides when to move on, SetDifficulty does the
// copying, and IncDifficulty moves on without looking at the height. currSection is the shared
// position in the list. Spawners left unset are skipped, so a scene need not have them all.
const bool registered = rt::RegisterStruct<Section>("DifficultySection")
                            .Field("HeightToEnforce", &Section::HeightToEnforce)
                            .Field("Platforms", &Section::Platforms)
                            .Field("PlatformMinDistance", &Section::PlatformMinDistance)
                            .Field("PlatformMaxDistance", &Section::PlatformMaxDistance)
                            .Field("ObstacleSpawnRate", &Section::ObstacleSpawnRate)
                            .Field("CoinSpawnRate", &Section::CoinSpawnRate)
                            .Field("TowerSegments", &Section::TowerSegments)
                            .Field("dragon", &Section::dragon)
                            .Done() &&
                        rt::RegisterComponent<DifficultyManager>("DifficultyManager")
                            .Field("theCamera", &DifficultyManager::theCamera)
                            .Field("dragonSound", &DifficultyManager::dragonSound)
                            .Field("sections", &DifficultyManager::sections)
                            .Field("platSpawner", &DifficultyManager::platSpawner)
                            .Field("obstacleSpawner", &DifficultyManager::obstacleSpawner)
                            .Field("coinSpawner", &DifficultyManager::coinSpawner)
                            .Field("towerSpawner", &DifficultyManager::towerSpawner)
                            .Done();
}  // namespace

void DifficultyManager::Update() {
    // Section 0 is the scene's own settings; after the last nothing changes any more.
    if (sections.empty() || currSection >= sections.size() - 1) return;
    // HeightToEnforce is where the current section ends, not where it begins: with heights 50 and
    // 120 in sections 0 and 1, section 1 runs from just above 50 to 120. The maximum height is
    // compared, so falling back down does not bring an easier section back. One section is passed
    // per frame, so a jump over several heights catches up in the following frames.
    if (PlayerHeightReader::PlayerMaxHeight() > sections[currSection].HeightToEnforce) {
        ++currSection;
        SetDifficulty(currSection);
    }
}

// Moves on early; Update then waits for the new section's own height.
void DifficultyManager::IncDifficulty() {
    ++currSection;
    SetDifficulty(currSection);
}

void DifficultyManager::SetDifficulty(unsigned level) {
    if (level >= sections.size()) {
        rt::Log::Error("DifficultyManager on '" + gameObject().name + "': no section " + std::to_string(level));
        return;
    }
    const Section& s = sections[level];
    if (platSpawner) {
        platSpawner->Platforms = s.Platforms;
        platSpawner->MinSpawnDistance = s.PlatformMinDistance;
        platSpawner->MaxSpawnDistance = s.PlatformMaxDistance;
        // Called after the new list is assigned, so that the pools are warmed for this section's
        // platforms.
        platSpawner->WarmPools();
    }
    // The timers are not re-armed: the new delay counts from when each was last armed.
    if (obstacleSpawner) obstacleSpawner->SpawnTime.delayTime = s.ObstacleSpawnRate;
    if (coinSpawner) coinSpawner->SpawnTime.delayTime = s.CoinSpawnRate;
    // An empty list keeps the segments of the section before, whereas an empty platform list above
    // is copied as it is.
    if (towerSpawner && !s.TowerSegments.empty()) {
        towerSpawner->towerSegments = s.TowerSegments;
        towerSpawner->WarmPools();
    }
    // Shake and sound belong to the dragon: a section without one changes settings silently.
    if (s.dragon) {
        s.dragon->Play();
        if (theCamera) rt::Shake::Position(*theCamera, glm::vec3(kShakeAmount), kShakeSeconds);
        if (!dragonSound.empty()) NewAudioManager::PlaySound(dragonSound, &gameObject(), -1.f);
    }
}
