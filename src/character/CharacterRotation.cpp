// Turning the menu avatar.
#include "character/CharacterRotation.h"

#include "character/GenderTracker.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"

namespace {
// Turns the target while the control is held: OnPress only records the state, and FixedUpdate does
// the turning. Start leaves one model in the scene, chosen by the stored gender.
const bool registered = rt::RegisterComponent<CharacterRotation>("CharacterRotation")
                            .Field("m_Target", &CharacterRotation::m_Target)
                            .Field("m_TurnRight", &CharacterRotation::m_TurnRight)
                            .Field("m_RotateSpeed", &CharacterRotation::m_RotateSpeed)
                            .Field("m_IsPressed", &CharacterRotation::m_IsPressed)
                            .Method("OnPress", &CharacterRotation::OnPress)
                            .Done();
}

void CharacterRotation::Start() {
    rt::GameObject* male = rt::GameObject::Find("Male");
    rt::GameObject* female = rt::GameObject::Find("Female");
    // With female stored, "Male" is destroyed, and the other way round; a model that was not found
    // is skipped.
    if (rt::GameObject* other = GenderTracker::StoredIsFemale() ? male : female) rt::Destroy(other);
}

void CharacterRotation::FixedUpdate() {
    if (!m_IsPressed || !m_Target) return;
    // Works per fixed step: a speed of 100 with a step of 0.02 s turns the target by 2 degrees.
    const float degrees = m_RotateSpeed * rt::Time::fixedDeltaTime();
    m_Target->transform().Rotate(glm::vec3(0.f, 1.f, 0.f), m_TurnRight ? degrees : -degrees, rt::Space::Self);
}
