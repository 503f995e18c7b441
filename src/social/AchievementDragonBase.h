// Base of the component that names a dragon's achievement; the dragon activates it when it dies.
#pragma once

#include "runtime/scene/Component.h"
#include "social/Achievement.h"

#include <optional>

class AchievementDragonBase : public rt::Component {
public:
    AchievementDragonBase() = default;
    // The record is built again at the copy's own set-up.
    AchievementDragonBase(const AchievementDragonBase& other) : rt::Component(other) {}

    void Start() override { dragonAchievement = BuildAchievement(); }

    // Activates the record once it is built; before the first frame there is none and nothing happens.
    void UnlockDragonAchievement();
    const std::optional<Achievement>& GetDragonAchievement() const { return dragonAchievement; }

protected:
    virtual Achievement BuildAchievement() const = 0;

    std::optional<Achievement> dragonAchievement;
};
