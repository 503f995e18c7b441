// Runs the position shakes: offsets laid on after LateUpdate and taken off at the next frame's start.
#pragma once

#include "runtime/scene/Engine.h"
#include "runtime/scene/Ref.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace rt {

class ShakeSystem : public System {
public:
    void PollInput() override;
    void AfterLateUpdate() override;
    static constexpr SystemPlace kPlace = SystemPlace::Shakes;

    void Start(GameObject& target, glm::vec3 amount, float seconds);
    void Stop(GameObject& target);
    bool IsShaking(const GameObject& target) const;
    int count() const { return static_cast<int>(shakes_.size()); }

private:
    struct Entry {
        Ref<GameObject> target;
        glm::vec3 amount{0.f};
        std::int64_t startNanos = 0;  // game clock: exact at frame boundaries, halted by a pause
        std::int64_t durationNanos = 0;
        bool over = false;
        glm::vec3 offset{0.f};
        glm::vec3 base{0.f};     // the unshaken local position while the offset is on
        glm::vec3 written{0.f};  // the shaken local position laid on
        bool applied = false;
    };
    static void TakeOff(Entry& e);
    Entry* Find(const GameObject& target);
    float Jitter();

    std::vector<Entry> shakes_;
    std::uint32_t rng_ = 0x2545F491u;
};

}  // namespace rt
