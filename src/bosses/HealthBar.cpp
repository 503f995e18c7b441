// The health bar's width.
#include "bosses/HealthBar.h"

#include "abilities/AttackableTarget.h"
#include "runtime/log/Log.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
const bool registered =
    rt::RegisterComponent<HealthBar>("HealthBar").Field("ToRepresent", &HealthBar::ToRepresent).Done();
}

void HealthBar::Start() {
    m_originalScale = transform().localScale().x;
    m_originalHealth = ToRepresent ? static_cast<float>(ToRepresent->hitPoints) : 0.f;
    if (m_originalHealth <= 0.f)
        rt::Log::Error("HealthBar on '" + gameObject().name + "': no target with hit points to show");
}

void HealthBar::Update() {
    // Without a target or a starting health there is no share to show: the bar stays as authored.
    if (!ToRepresent || m_originalHealth <= 0.f) return;
    const float v = static_cast<float>(ToRepresent->hitPoints) / m_originalHealth * m_originalScale;
    if (v == 0.f) {
        rt::Destroy(&gameObject());
        return;
    }
    const glm::vec3 s = transform().localScale();
    transform().SetLocalScale({v, s.y, s.z});
}
