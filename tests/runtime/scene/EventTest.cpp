// Authored events: calls by name with their argument, broken calls skipped, copies without listeners.
#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"

#include <gtest/gtest.h>

namespace {

// Invokes one event whose calls find their object, component and method by name, and counts the
// effects. Counter is the receiver; its registration at start-up supplies the names that the calls
// use.
class Counter : public rt::Component {
public:
    int hits = 0;
    float last = 0.f;
    void Hit() { ++hits; }
    void Set(float v) { last = v; }
};

const bool registered =
    rt::RegisterComponent<Counter>("EventCounter").Method("Hit", &Counter::Hit).Method("Set", &Counter::Set).Done();

TEST(EventTest, CallsByNameListenersAndCopies) {
    rt::Engine engine;
    auto* target = rt::GameObject::Create("target");
    auto* counter = target->AddComponent<Counter>();
    rt::Event ev;
    ev.calls.push_back({target, "EventCounter", "Hit", {}});
    rt::EventArg arg;
    arg.kind = rt::EventArg::Kind::Float;
    arg.f = 2.5f;
    // An empty component name still reaches Counter's Set, as the 2.5 in last shows.
    ev.calls.push_back({target, "", "Set", arg});
    int heard = 0;
    ev.AddListener([&] { ++heard; });
    ev.Invoke();
    EXPECT_EQ(counter->hits, 1);
    EXPECT_EQ(counter->last, 2.5f);
    EXPECT_EQ(heard, 1);

    rt::Event copy = ev;  // as a clone's event is made
    copy.Invoke();
    EXPECT_EQ(counter->hits, 2);
    EXPECT_EQ(heard, 1) << "listeners stay with the original";

    rt::LogCapture logs;
    ev.calls.push_back({target, "EventCounter", "Missing", {}});
    rt::Destroy(target);
    // Destroy waits for the end of the frame, so this step is what makes the target disappear; all
    // three calls are then broken.
    engine.Step();
    ev.Invoke();
    EXPECT_EQ(heard, 2) << "broken calls are skipped, listeners still run";
    EXPECT_TRUE(logs.Contains("target object is gone"));
}

}  // namespace
