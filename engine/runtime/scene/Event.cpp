// Authored events: calls by component type name and method name.
#include "runtime/scene/Event.h"

#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

namespace rt {

// Runs the authored calls in order, then the code listeners. Each call looks through its target's
// components in order and stops at the first one that both matches the type name and has the
// method. With an empty type name, the method name alone decides.
void Event::Invoke() const {
    // Copies: a call may change this event (a button rebinding itself).
    const auto calls = this->calls;
    for (const EventCall& call : calls) {
        GameObject* target = call.target.get();
        if (!target) {
            Log::Error("Event call '" + call.method + "' skipped: its target object is gone");
            continue;
        }
        bool called = false;
        for (size_t i = 0; i < target->components().size() && !called; ++i) {
            Component& c = *target->components()[i];
            const TypeInfo* info = TypeRegistry::Of(c);
            bool matches = call.component.empty();
            // Base types count too, so a call naming a base class reaches a component derived from
            // it.
            for (const TypeInfo* t = info; t && !matches; t = t->Base()) matches = t->name == call.component;
            if (!matches) continue;
            if (const MethodInfo* m = info->FindMethod(call.method)) {
                m->call(c, call.arg);
                called = true;
            }
        }
        if (!called)
            Log::Error("Event call skipped: no method '" + call.component + "." + call.method + "' on object '" +
                       target->name + "'");
    }
    // Copied only now, so listeners added by the authored calls above still run this time, while
    // changes made by a listener wait for the next Invoke.
    const auto listeners = listeners_;
    for (const auto& l : listeners) l();
}

}  // namespace rt
