// Component basics: owner access, enabling, and the sequences it owns.
#include "runtime/scene/Component.h"

#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"

namespace rt {

// Forwards identity queries to the owning object, and hands callback switching and sequences to
// the running engine, which keeps the callback lists and the scheduler.
Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::CompareTag(std::string_view t) const { return owner_->tag == t; }

void Component::SetEnabled(bool enabled) {
    if (enabledFlag_ == enabled) return;
    enabledFlag_ = enabled;
    // Before Awake or under an inactive object only the flag changes; Engine::Awaken reads it
    // later and turns the callbacks on then if it is set.
    if (!owner_ || owner_->isPrototype() || !state_.awoken || !owner_->activeInHierarchy()) return;
    if (enabled)
        Engine::Get().EnableCallbacks(*this);
    else
        Engine::Get().DisableCallbacks(*this);
}

SequenceHandle Component::StartSequence(Co sequence) {
    if (!owner_ || !owner_->activeInHierarchy()) {
        Log::Error("A sequence could not be started because object '" + (owner_ ? owner_->name : std::string("?")) +
                   "' is inactive");
        return {};
    }
    return Engine::Get().sequences().Start(std::move(sequence), this);
}

void Component::StopSequence(const SequenceHandle& handle) {
    // With no engine running there is no scheduler to stop anything in, so this does nothing,
    // where Get would assert.
    if (Engine* e = Engine::TryGet()) e->sequences().Stop(handle);
}

void Component::StopAllSequences() {
    if (Engine* e = Engine::TryGet()) e->sequences().StopAllOf(this);
}

}  // namespace rt
