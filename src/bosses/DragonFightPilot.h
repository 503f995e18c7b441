// How the autopilot fights a dragon: it bounces on the head while the head is out, and otherwise
// keeps the tower turning so that nothing that burns (fireballs, falling fire, the flame beam, the
// column under a flying dragon's mouth) comes down on the avatar; and it casts the lightning at the
// head when it owns bolts, the head is in range and the cast can be paid, as a player would, once
// in a while rather than at every chance.
#pragma once

#include "runtime/scene/Ref.h"

#include <glm/vec3.hpp>

#include <vector>

class ControllerBase;
class Dragon;
class PlayerEntity;

class DragonFightPilot {
public:
    // False when there is no living dragon to fight; otherwise `input` is this frame's steering.
    bool Steer(const PlayerEntity& player, const ControllerBase& controller, float jumpBase, float& input);
    // Presses the attack key for one frame when a cast would strike the head and can be paid.
    void ConsiderLightning(const PlayerEntity& player);
    // A new scene: the dragon is looked for afresh.
    void Reset();

private:
    // Something that burns, as the avatar sees it: its bearing from the avatar's (degrees, in the
    // sense the tower's turn moves it), height and fall, and how it turns besides the tower.
    struct Hazard {
        float offset = 0.f;
        float y = 0.f;
        float vy = 0.f;
        float ownTurn = 0.f;  // degrees per frame
        bool falls = true;
        bool column = false;  // every height at once
    };

    Dragon* FindDragon();
    void GatherHazards(const Dragon& dragon, const ControllerBase& controller, glm::vec3 avatar);
    // The nearest the hazards come to the avatar (degrees of bearing) while level with it over
    // the next frames, the tower speeding toward `speed` degrees per frame.
    float Clearance(float speed, const ControllerBase& controller, float y, float vy, float floorY) const;

    rt::Ref<Dragon> dragon_;
    int lookAgain_ = 0;
    bool attackPressed_ = false;
    int sinceCast_ = 0;  // frames
    std::vector<Hazard> hazards_;  // kept, so that gathering allocates nothing per frame
    mutable std::vector<float> path_;
};
