// Base of every scene component: lifecycle callbacks the engine calls, and access to the owner.
//
// Per-frame callbacks are opt-in: the engine only visits a component for a callback that its
// class overrides (see ComponentTraits in Engine.h), so most components cost nothing per frame.
#pragma once

#include "runtime/scene/Ref.h"
#include "runtime/sequence/Sequence.h"

#include <cstdint>
#include <type_traits>
#include <string>
#include <vector>

namespace rt {

class GameObject;
class Transform;
class Collider;

// Callbacks the engine keeps lists for; a component is listed only for those its class overrides.
enum CallbackMask : std::uint8_t {
    kCallUpdate = 1,
    kCallLateUpdate = 2,
    kCallFixedUpdate = 4,
    kCallGui = 8,
};

class Component : public Object {
public:
    Component() = default;
    // Copies only the scene-set state; a copy belongs to no object until the engine adds it.
    Component(const Component& other) : Object(other), enabledFlag_(other.enabledFlag_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabledFlag_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return callbacksOn_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Timed sequences owned by this component. The first step runs inside this call.
    SequenceHandle StartSequence(Co sequence);
    void StopSequence(const SequenceHandle& handle);
    void StopAllSequences();

    // Lifecycle, in the engine's order. Awake: when created (or first activated). OnEnable /
    // OnDisable: as the component starts or stops receiving callbacks. Start: once, before the
    // first frame in which it is enabled. OnDestroy: when destruction takes effect.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    // Engine bookkeeping, not for gameplay code.
    struct EngineState {
        std::uint8_t callbacks = 0;  // CallbackMask bits this class overrides
        bool awoken = false;
        bool started = false;
        bool pendingDestroy = false;
        bool queuedForStart = false;
        int listIndex[4] = {-1, -1, -1, -1};
    };
    EngineState& engineState() { return state_; }
    void AttachTo(GameObject* owner) { owner_ = owner; }
    void SetCallbacksOn(bool on) { callbacksOn_ = on; }

private:
    GameObject* owner_ = nullptr;
    bool enabledFlag_ = true;
    bool callbacksOn_ = false;
    EngineState state_;
};

namespace detail {
template <class T>
std::uint8_t CallbackMaskOf() {
    std::uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kCallUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kCallLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kCallFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) m |= kCallGui;
    return m;
}
}  // namespace detail

}  // namespace rt

#include "runtime/scene/GameObject.h"

namespace rt {

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }
}  // namespace rt
