// Game controllers through SDL's game-controller layer, plugged in and out while the game runs:
// their buttons and sticks become rt::Input's gamepad state (and the keys bound to the buttons).
// With several controllers the one used last speaks. It takes only controller events from SDL's
// queue, ahead of the window, which handles the rest.
#pragma once

#include "runtime/scene/Engine.h"

#include <memory>

namespace rt {

class GamepadSystem : public System {
public:
    GamepadSystem();
    ~GamepadSystem() override;

    static constexpr SystemPlace kPlace = SystemPlace::Gamepad;
    void PollInput() override;

    int connectedCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
