// Platforms are live while the avatar falls.
#include "climb/PlatformManager.h"

#include "runtime/physics/Rigidbody.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Samples the avatar's vertical speed each frame and shares the result through the first instance
// to awake.
const bool registered =
    rt::RegisterComponent<PlatformManager>("PlatformManager").Field("Player", &PlatformManager::Player).Done();
}

void PlatformManager::Awake() {
    if (!mInstance) mInstance = this;
}

void PlatformManager::Update() {
    // True means moving down; at rest it is false.
    if (Player) isUp_ = Player->velocity().y < 0.f;
}
