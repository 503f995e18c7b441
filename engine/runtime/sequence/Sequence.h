// Timed sequences: C++20 coroutines owned by a component and resumed by the engine once per frame,
// after the per-frame step.
//
//   rt::Co Blink(float seconds) {            // a member of a component
//       auto wait = rt::WaitSeconds(seconds);
//       co_await wait;
//       ...
//   }
//   StartSequence(Blink(0.5f));
//
// House rules that keep clear of compiler faults in coroutines (g++ 12, clang 14):
// - put the awaited object in a named local first, then `co_await` it as a statement of its own
//   (never inside a condition, a ternary, an initializer list, or next to a capturing lambda);
// - lambda coroutines capture nothing; pass state as parameters by value;
// - where two branches would each begin with a co_await, choose the awaiter by value and await once.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace rt {

class Component;
class Scheduler;

namespace detail {
struct SequenceState;
}

// The return type of a sequence coroutine. Owns the frame until started.
class Co {
public:
    struct promise_type {
        detail::SequenceState* state = nullptr;
        Co get_return_object() { return Co(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from the block cache: a sequence started in every blink or hit asks the
        // heap for nothing once play is under way.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Co() = default;
    explicit Co(Handle h) : handle_(h) {}
    Co(Co&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Co& operator=(Co&& o) noexcept;
    Co(const Co&) = delete;
    ~Co();

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting a sequence runs it as a child of the same owner and waits until it has ended.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// A weak handle to a running sequence; tests false once it has ended or been stopped.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<detail::SequenceState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    const std::weak_ptr<detail::SequenceState>& state() const { return state_; }

private:
    std::weak_ptr<detail::SequenceState> state_;
};

namespace detail {
enum class WaitKind { None, Frame, GameTime, RealTime, Until, Sequence };
struct Wait {
    WaitKind kind = WaitKind::None;
    std::int64_t due = 0;             // clock reading in nanoseconds
    std::function<bool()> condition;  // Until
    std::weak_ptr<SequenceState> other;
};
void SetWait(Co::Handle h, Wait&& wait);
}  // namespace detail

// Awaiters. Every wait suspends at least one frame, even for zero seconds or a condition that
// already holds.
struct WaitFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Co::Handle h);
    void await_resume() const noexcept {}
};
struct WaitSecondsAwaiter {
    float seconds;
    bool realTime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Co::Handle h);
    void await_resume() const noexcept {}
};
struct WaitUntilAwaiter {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Co::Handle h);
    void await_resume() const noexcept {}
};
struct WaitSequenceAwaiter {
    SequenceHandle other;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Co::Handle h);
    void await_resume() const noexcept {}
};

inline WaitFrameAwaiter NextFrame() { return {}; }
// Seconds of game time: stands still while the time scale is 0.
inline WaitSecondsAwaiter WaitSeconds(float seconds) { return {seconds, false}; }
// Seconds of real time: runs on during a pause.
inline WaitSecondsAwaiter WaitRealSeconds(float seconds) { return {seconds, true}; }
// Until the condition holds, tested once per frame from the next frame on.
inline WaitUntilAwaiter WaitUntil(std::function<bool()> condition) { return {std::move(condition)}; }
// Until another sequence has ended or been stopped.
inline WaitSequenceAwaiter WaitFor(SequenceHandle other) { return {std::move(other)}; }

// Runs every sequence of one engine.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    SequenceHandle Start(Co sequence, Component* owner);
    void Stop(const SequenceHandle& handle);
    void StopAllOf(const Component* owner);
    void StopEverything();
    // The resume pass of a frame: every sequence whose wait is over, oldest first.
    void ResumeReady();
    int RunningCount() const;

private:
    friend class Co;
    SequenceHandle StartChild(Co::Handle child, detail::SequenceState* parent);
    void Step(detail::SequenceState& s);
    void Reap();
    bool IsDue(const detail::SequenceState& s) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
