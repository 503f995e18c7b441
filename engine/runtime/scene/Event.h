// An event authored in scene data (a button's click, an animation's end): a list of calls of a
// named method on a component of a target object, with at most one fixed argument; code can add
// listeners too.
#pragma once

#include "runtime/scene/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace rt {

class GameObject;

struct EventArg {
    enum class Kind { None, Bool, Int, Float, String, Object };
    Kind kind = Kind::None;
    bool b = false;
    int i = 0;
    float f = 0.f;
    std::string s;
    Ref<GameObject> object;
};

struct EventCall {
    Ref<GameObject> target;
    std::string component;  // registered component type name
    std::string method;
    EventArg arg;
};

class Event {
public:
    std::vector<EventCall> calls;

    Event() = default;
    // A copy (a clone's event) keeps the authored calls; code listeners may capture the original
    // and stay with it.
    Event(const Event& other) : calls(other.calls) {}
    Event& operator=(const Event& other) {
        calls = other.calls;
        return *this;
    }
    Event(Event&&) = default;
    Event& operator=(Event&&) = default;

    // Calls every authored call, then every listener. A call whose target is gone, or names a
    // component or method that is not there, logs an error and is skipped.
    void Invoke() const;
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    bool empty() const { return calls.empty() && listeners_.empty(); }

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace rt
