// The level map's buttons.
#include "levels/LevelManager.h"

#include <algorithm>

#include "levels/LevelFlags.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Button.h"

namespace {
// Lays out the level map from the stored unlock flags. Start unlocks level 1 before calling Setup,
// so the first button is clickable even on a fresh store. Setup then walks the buttons in level
// order, setting clickability, boss objects and check marks.
const bool registered = rt::RegisterComponent<LevelManager>("LevelManager")
                            .Field("LevelButtons", &LevelManager::LevelButtons)
                            .Field("DragonLevels", &LevelManager::DragonLevels)
                            .Field("DragonStartButtons", &LevelManager::DragonStartButtons)
                            .Done();
}

void LevelManager::Start() {
    LevelFlags::Unlock(1);
    Setup();
}

bool LevelManager::LevelActive(int levelNumber) { return LevelFlags::IsUnlocked(levelNumber); }

bool LevelManager::IsDragonLevel(int levelNumber) const {
    return std::find(DragonLevels.begin(), DragonLevels.end(), levelNumber) != DragonLevels.end();
}

rt::GameObject* LevelManager::GetCheckMark(int levelNumber) const {
    // Setup asks for one position past the end at the last level, for example 16 in a list of 16,
    // and gets null.
    if (levelNumber < 0 || levelNumber >= static_cast<int>(LevelButtons.size())) return nullptr;
    const rt::Button* button = LevelButtons[static_cast<size_t>(levelNumber)].get();
    if (!button) return nullptr;
    rt::Transform* mark = button->transform().Find("Checkmark");
    return mark ? &mark->gameObject() : nullptr;
}

void LevelManager::ShowDragonStart(int levelNumber, bool show) const {
    // The position in DragonLevels picks the extra object: with levels 4 and 8, level 8 gives k =
    // 1. The check below covers a shorter DragonStartButtons.
    const auto k = static_cast<size_t>(std::find(DragonLevels.begin(), DragonLevels.end(), levelNumber) - DragonLevels.begin());
    if (k < DragonStartButtons.size() && DragonStartButtons[k]) DragonStartButtons[k]->SetActive(show);
}

void LevelManager::Setup() {
    for (size_t i = 0; i < LevelButtons.size(); ++i) {
        rt::Button* button = LevelButtons[i].get();
        if (!button) continue;
        const int level = static_cast<int>(i) + 1;
        const bool unlocked = LevelActive(level);
        button->SetInteractable(unlocked);
        if (IsDragonLevel(level)) {
            button->gameObject().SetActive(unlocked);
            ShowDragonStart(level, unlocked);
        }
        if (!unlocked) continue;
        // The list position is the level number here, so these are the marks of the next level
        // (hidden) and of the one before (shown).
        if (rt::GameObject* next = GetCheckMark(level)) next->SetActive(false);
        // With levels 1 to 3 unlocked, level 1 hides the mark of level 2 and level 3 shows it
        // again, leaving marks on 1 and 2. The loop must run upwards for the showing to come last.
        if (level > 1)
            if (rt::GameObject* previous = GetCheckMark(level - 2)) previous->SetActive(true);
    }
}
