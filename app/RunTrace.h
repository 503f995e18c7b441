// A hash over the avatar's position, the tower's turn and the best height, frame by frame: two runs
// with the same trace went the same way.
#pragma once

#include "runtime/scene/Engine.h"

#include <cstdint>

class RunTrace : public rt::System {
public:
    static constexpr rt::SystemPlace kPlace = rt::SystemPlace::Observer;
    void AfterLateUpdate() override;
    std::uint64_t value() const { return hash_; }

private:
    void Mix(const void* data, std::size_t size);
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};
