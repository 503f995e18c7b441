// The level map's buttons: clickable once their level is unlocked, boss buttons shown only then,
// and check marks on the levels behind the furthest one unlocked.
#pragma once

#include <vector>

#include "runtime/scene/Component.h"

namespace rt {
class Button;
}

class LevelManager : public rt::Component {
public:
    // Position 0 is level 1; a button may have a child named "Checkmark".
    std::vector<rt::Ref<rt::Button>> LevelButtons;
    std::vector<int> DragonLevels;
    // Extra objects of the boss levels, at the same positions as DragonLevels; entries may be missing.
    std::vector<rt::Ref<rt::GameObject>> DragonStartButtons;

    // Level 1 is unlocked once the map has been shown; then the buttons are laid out.
    void Start() override;

    static bool LevelActive(int levelNumber);
    bool IsDragonLevel(int levelNumber) const;
    // The check mark of LevelButtons[levelNumber] (so that of level levelNumber + 1), or null.
    rt::GameObject* GetCheckMark(int levelNumber) const;
    void Setup();

private:
    void ShowDragonStart(int levelNumber, bool show) const;
};
