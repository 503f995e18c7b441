// The position shake's entry points.
#include "runtime/tween/Shake.h"

#include "runtime/scene/Engine.h"
#include "runtime/tween/ShakeSystem.h"

namespace rt {

// Forwards shake calls to the engine's ShakeSystem. Starting goes through GetSystem, while
// stopping and asking use FindSystem and take a null result to mean that nothing shakes.
void Shake::Position(GameObject& target, glm::vec3 amount, float seconds) {
    Engine::Get().GetSystem<ShakeSystem>().Start(target, amount, seconds);
}

void Shake::Stop(GameObject& target) {
    if (ShakeSystem* s = Engine::Get().FindSystem<ShakeSystem>()) s->Stop(target);
}

bool Shake::IsShaking(const GameObject& target) {
    const ShakeSystem* s = Engine::Get().FindSystem<ShakeSystem>();
    return s && s->IsShaking(target);
}

}  // namespace rt
