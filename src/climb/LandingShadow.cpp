// Landing marks of falling objects.
#include "climb/LandingShadow.h"

#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace {
// Late in each frame, finds the highest object tagged "Platform" whose slab lies below this object
// and within HalfArc of its bearing, then lays the mark on it. Bearings and distances are measured
// around the world's vertical axis, so the tower has to stand at x = z = 0.
const bool registered = rt::RegisterComponent<LandingShadow>("LandingShadow")
                            .Field("shadow", &LandingShadow::shadow)
                            .Field("Radius", &LandingShadow::Radius)
                            .Field("HalfArc", &LandingShadow::HalfArc)
                            .Field("SurfaceHeight", &LandingShadow::SurfaceHeight)
                            .Field("FarDrop", &LandingShadow::FarDrop)
                            .Done();

float Bearing(glm::vec3 p) { return glm::degrees(std::atan2(p.x, p.z)); }

float AngleBetween(float a, float b) {
    // Folds the difference to the short way round: bearings of 170 and -170 differ by 340, which
    // becomes 20.
    float d = std::fmod(std::abs(a - b), 360.f);
    return d > 180.f ? 360.f - d : d;
}
}  // namespace

void LandingShadow::LateUpdate() {
    rt::GameObject* mark = shadow.get();
    if (!mark) return;
    const glm::vec3 at = transform().position();
    const float bearing = Bearing(at);
    // One list for every mark, kept: a drop remade from a pool starts with no list of its own.
    static std::vector<rt::GameObject*> platforms;
    rt::Engine::Get().FindAllWithTag("Platform", platforms);
    const rt::GameObject* below = nullptr;
    float top = 0.f;
    for (const rt::GameObject* p : platforms) {
        const glm::vec3 pp = p->transform().position();
        const float surface = pp.y + SurfaceHeight;
        if (surface >= at.y || (below && surface <= top)) continue;
        if (AngleBetween(bearing, Bearing(pp)) > HalfArc) continue;
        below = p;
        top = surface;
    }
    if (!below) {
        if (mark->activeSelf()) mark->SetActive(false);
        return;
    }
    if (!mark->activeSelf()) mark->SetActive(true);
    // On the circle under the object, flat on the slab's top.
    const float r = std::hypot(at.x, at.z);
    // Scales x and z from distance r to Radius, which keeps the bearing. Close to the axis that
    // would divide by almost zero, so the mark goes to bearing 0 instead.
    const glm::vec3 onCircle = r > 1e-4f ? glm::vec3(at.x / r * Radius, top, at.z / r * Radius) : glm::vec3(0.f, top, Radius);
    mark->transform().SetPositionAndRotation(onCircle, glm::quat(1.f, 0.f, 0.f, 0.f));
    const float nearness = 1.f - std::clamp((at.y - top) / std::max(FarDrop, 0.01f), 0.f, 1.f);
    // The scale runs from 0.6 at FarDrop or more above the slab to 1.2 at its surface. With
    // FarDrop 24 and a height of 6 above it, nearness is 0.75 and the scale 1.05.
    const float s = 0.6f + 0.6f * nearness;
    mark->transform().SetLocalScale({s, 1.f, s});
}
