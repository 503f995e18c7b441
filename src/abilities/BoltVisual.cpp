// The strike's set-up and stretch.
#include "abilities/BoltVisual.h"

#include "runtime/render/Renderer.h"
#include "runtime/scene/GameObject.h"

#include <glm/geometric.hpp>

namespace bolt {
namespace {
// The strike mesh is this long at its first scale.
constexpr float kStrikeLength = 10.f;
}  // namespace

Parts Take(rt::Transform& boltObject) {
    Parts parts;
    rt::Transform* strike = boltObject.Find("Lightning_Strike");
    if (!strike) return parts;
    parts.strike = &strike->gameObject();
    for (const char* name : {"Spark1", "Spark2"})
        if (rt::Transform* spark = strike->Find(name)) parts.sparks.emplace_back(&spark->gameObject());
    ShowSparks(parts.sparks, false);
    strike->SetParent(nullptr, true);
    parts.initialScale = strike->localScale();
    strike->SetParent(&boltObject, true);
    return parts;
}

void ShowSparks(const std::vector<rt::Ref<rt::GameObject>>& sparks, bool shown) {
    for (const rt::Ref<rt::GameObject>& spark : sparks)
        if (spark)
            if (auto* r = spark->GetComponent<rt::Renderer>()) r->SetEnabled(shown);
}

void Stretch(const rt::Ref<rt::GameObject>& strikeObject, glm::vec3 initialScale, rt::Transform& spawn, glm::vec3 to) {
    if (!strikeObject) return;
    rt::Transform& strike = strikeObject->transform();
    const glm::vec3 from = spawn.position();
    const glm::vec3 v = to - from;
    const float d = glm::length(v);
    // A target at the cast point itself has no direction: the strike shrinks to nothing there.
    const glm::vec3 unit = d > 1e-6f ? v / d : glm::vec3(0.f);
    strike.SetPosition(from + unit * (d / 2.f));
    strike.SetParent(nullptr, true);
    strike.SetLocalScale({initialScale.x, d * initialScale.y / kStrikeLength, initialScale.z});
    strike.SetParent(&spawn, true);
}

}  // namespace bolt
