// Camera follow: snap up, ease sideways.
#include "climb/CameraScript.h"

#include "climb/ControllerBase.h"
#include "climb/ControllerManager.h"
#include "climb/PlayerHeightReader.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"

#include <algorithm>

namespace {
// Each frame lifts the camera to the best height at once, then eases it sideways by the steering
// direction. Start fixes the centre and the reach of that lean, and LateUpdate measures from them.
// Locking the vertical motion stops the climb but not the lean.
const bool registered = rt::RegisterComponent<CameraScript>("CameraScript")
                            .Field("horizontalMotionPercentage", &CameraScript::horizontalMotionPercentage)
                            .Field("horizontalMotionSpeed", &CameraScript::horizontalMotionSpeed)
                            .Field("lockVerticalMotion", &CameraScript::lockVerticalMotion)
                            .Method("LockVerticalMotion", &CameraScript::LockVerticalMotion)
                            .Done();
}

void CameraScript::Start() {
    verticalOffset = 0.f;
    // The reach scales with the screen, read once here: 0.0009 of a width of 1000 gives 0.9 units
    // for a direction of 1.
    horizontalOffset = horizontalMotionPercentage * static_cast<float>(rt::Screen::width());
    horizontalCentralPosition = transform().position().x;
    nextPositionVertical = nextPositionHorizontal = transform().position();
}

void CameraScript::LateUpdate() {
    const float best = PlayerHeightReader::PlayerMaxHeight();
    glm::vec3 p = transform().position();
    if (!lockVerticalMotion && p.y < best - verticalOffset) {
        nextPositionVertical = glm::vec3(p.x, best - verticalOffset, p.z);
        transform().SetPosition(nextPositionVertical);
        // Carries the new height into the sideways step; with the old p the last SetPosition would
        // undo the climb.
        p = nextPositionVertical;
    }
    ControllerManager* cm = ControllerManager::Instance();
    ControllerBase* controller = cm ? cm->GetTowerController() : nullptr;
    const float d = controller ? controller->GetDirection() : 0.f;
    nextPositionHorizontal =
        glm::vec3(horizontalCentralPosition + horizontalOffset * d, nextPositionVertical.y, nextPositionVertical.z);
    // The share of the gap closed this frame: 0.02 s at speed 10 gives a fifth. The clamp keeps a
    // long frame from overshooting the target.
    const float t = std::clamp(rt::Time::deltaTime() * horizontalMotionSpeed, 0.f, 1.f);
    p.x += (nextPositionHorizontal.x - p.x) * t;
    transform().SetPosition(p);
}
