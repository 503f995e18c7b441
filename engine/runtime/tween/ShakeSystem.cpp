// Position shakes: fading jitter laid on for drawing and taken off before game code runs.
#include "runtime/tween/ShakeSystem.h"

#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"

#include <algorithm>
#include <cmath>

namespace rt {

void ShakeSystem::TakeOff(Entry& e) {
    if (!e.applied) return;
    e.applied = false;
    GameObject* go = e.target.get();
    if (!go) return;
    Transform& t = go->transform();
    // Moved by something after the offset went on: keep that move, without the offset.
    const glm::vec3 now = t.localPosition();
    t.SetLocalPosition(now == e.written ? e.base : now - e.offset);
}

void ShakeSystem::PollInput() {
    for (Entry& e : shakes_) TakeOff(e);
    std::erase_if(shakes_, [](const Entry& e) { return !e.target || e.over; });
}

void ShakeSystem::AfterLateUpdate() {
    const bool paused = Time::deltaTime() <= 0.f;
    for (Entry& e : shakes_) {
        GameObject* go = e.target.get();
        if (!go || e.applied || e.over) continue;
        if (!paused) {
            const std::int64_t elapsed = Time::GameNanos() - e.startNanos;
            if (elapsed >= e.durationNanos) {
                e.over = true;  // it stays where the game put it
                continue;
            }
            const float fade = 1.f - static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(e.durationNanos));
            e.offset = glm::vec3(Jitter(), Jitter(), Jitter()) * e.amount * fade;
        }
        Transform& t = go->transform();
        e.base = t.localPosition();
        e.written = e.base + e.offset;
        t.SetLocalPosition(e.written);
        e.written = t.localPosition();
        e.applied = true;
    }
}

void ShakeSystem::Start(GameObject& target, glm::vec3 amount, float seconds) {
    if (!(seconds > 0.f) || !std::isfinite(seconds)) {
        Stop(target);
        return;
    }
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(amount[i])) amount[i] = 0.f;
    Entry* e = Find(target);
    if (!e) {
        shakes_.push_back(Entry{});
        e = &shakes_.back();
        e->target = Ref<GameObject>(&target);
    }
    // A shake already on keeps its base: the new one starts from where the object really is.
    e->amount = glm::abs(amount);
    e->startNanos = Time::GameNanos();
    e->durationNanos = std::max<std::int64_t>(1, std::llround(static_cast<double>(seconds) * 1e9));
    e->over = false;
}

void ShakeSystem::Stop(GameObject& target) {
    if (Entry* e = Find(target)) {
        TakeOff(*e);
        e->over = true;  // removed at the next frame's start
    }
}

bool ShakeSystem::IsShaking(const GameObject& target) const {
    for (const Entry& e : shakes_)
        if (e.target.get() == &target && !e.over) return true;
    return false;
}

ShakeSystem::Entry* ShakeSystem::Find(const GameObject& target) {
    for (Entry& e : shakes_)
        if (e.target.get() == &target) return &e;
    return nullptr;
}

float ShakeSystem::Jitter() {
    // Its own stream, so shakes leave the game's random sequence alone.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) * (2.f / 16777216.f) - 1.f;
}

}  // namespace rt
