// The roof of a level: reaching it opens the chest, lets gold rain for a while and then shows the
// win screen.
#pragma once

#include <string>

#include "runtime/scene/Component.h"

class LevelEndTrigger : public rt::Component {
public:
    rt::Ref<rt::GameObject> chest;  // carries an animation with the clip "open"
    std::string AtTopSound;         // effect names, may be empty
    std::string ChestSound;
    int goldSpawnDuration = 14;  // seconds of game time
    int afterGoldDuration = 4;
    // Set when the level is won (also by the dragon's death); never stored.
    static inline bool LevelComplete = false;

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(rt::Collider& other) override;

    void DisableColliderOfRoof();
    // The camera holds its height for the rest of the level.
    void ReleaseCamera();
    void PlayAnimation();
    rt::Co SpawnGold();
    // The win screen comes up; the tower stops turning and the avatar is hidden.
    void PlayOutro();
};
