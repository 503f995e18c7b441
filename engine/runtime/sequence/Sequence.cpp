// Scheduler of timed sequences. Frames are never destroyed while a step is on the stack: a stop
// marks the sequence, and frames are reaped once no step is executing.
#include "runtime/sequence/Sequence.h"

#include "runtime/log/Log.h"
#include "runtime/scene/BlockCache.h"
#include "runtime/time/Time.h"

#include <cassert>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace rt {

namespace detail {
// Runs coroutines in steps, each lasting until the next co_await. Start gives a frame its
// SequenceState and runs the first step at once; an awaiter then records in the state what to wait
// for, and ResumeReady later steps those whose wait is over. Stopping only sets flags, and Reap
// destroys the frames when `depth` is back to zero. The list `all` keeps states alive, while
// handles, parents and waits hold weak pointers, which simply expire.
struct SequenceState {
    Co::Handle handle;
    Scheduler* scheduler = nullptr;
    const Component* owner = nullptr;
    Wait wait;
    std::int64_t suspendFrame = 0;
    std::weak_ptr<SequenceState> child;
    bool stopped = false;
    bool done = false;
};
}  // namespace detail

using detail::SequenceState;

struct Scheduler::Impl {
    std::vector<std::shared_ptr<SequenceState>> all;  // in order of starting
    std::vector<std::shared_ptr<SequenceState>> ready;
    // Number of Step calls now on the stack. Above zero, no frame may be destroyed, as it could be
    // one that is executing.
    int depth = 0;
    bool reaping = false;
    // Set when a sequence has ended or been stopped and its frame awaits Reap.
    bool dirty = false;
};

void Co::promise_type::unhandled_exception() {
    Log::Error("A timed sequence threw an exception; sequences must not throw.");
    // Ending the program here keeps exceptions from leaving resume(), which would skip the
    // decrement of `depth` in Step.
    std::abort();
}

void* Co::promise_type::operator new(std::size_t size) { return detail::CacheAllocate(size); }
void Co::promise_type::operator delete(void* p, std::size_t size) noexcept { detail::CacheFree(p, size); }

Co& Co::operator=(Co&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

// Destroys only a frame that was never started: Release empties the handle when the scheduler
// takes over.
Co::~Co() {
    if (handle_) handle_.destroy();
}

void Co::await_suspend(Handle parent) {
    SequenceState* ps = parent.promise().state;
    assert(ps && "a sequence can only be awaited inside a running sequence");
    // Runs the child's first step right here, inside the parent's. A child that ends at once is
    // not reaped yet, since `depth` is above zero, and the parent goes on in the next frame.
    SequenceHandle child = ps->scheduler->StartChild(Release(), ps);
    ps->child = child.state();
    detail::Wait w;
    w.kind = detail::WaitKind::Sequence;
    w.other = child.state();
    detail::SetWait(parent, std::move(w));
}

bool SequenceHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->stopped && !s->done;
}

void detail::SetWait(Co::Handle h, Wait&& wait) {
    SequenceState* s = h.promise().state;
    assert(s && "awaited outside a running sequence");
    s->wait = std::move(wait);
    s->suspendFrame = Time::frameCount();
}

void WaitFrameAwaiter::await_suspend(Co::Handle h) {
    detail::Wait w;
    w.kind = detail::WaitKind::Frame;
    detail::SetWait(h, std::move(w));
}

void WaitSecondsAwaiter::await_suspend(Co::Handle h) {
    detail::Wait w;
    w.kind = realTime ? detail::WaitKind::RealTime : detail::WaitKind::GameTime;
    // The deadline is fixed on suspending: 0.5 s adds 500,000,000 ns to the clock. The sequence
    // resumes in the first pass at or after it, so it may run late by part of a frame.
    const auto nanos = static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * 1e9));
    w.due = (realTime ? Time::RealNanos() : Time::GameNanos()) + nanos;
    detail::SetWait(h, std::move(w));
}

void WaitUntilAwaiter::await_suspend(Co::Handle h) {
    detail::Wait w;
    w.kind = detail::WaitKind::Until;
    // Moves the condition out of the awaiter, so every wait needs a fresh one.
    w.condition = std::move(condition);
    detail::SetWait(h, std::move(w));
}

void WaitSequenceAwaiter::await_suspend(Co::Handle h) {
    detail::Wait w;
    w.kind = detail::WaitKind::Sequence;
    w.other = other.state();
    detail::SetWait(h, std::move(w));
}

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) { impl_->ready.reserve(64); }

Scheduler::~Scheduler() { StopEverything(); }

SequenceHandle Scheduler::Start(Co sequence, Component* owner) {
    Co::Handle h = sequence.Release();
    if (!h) return {};
    auto s = std::allocate_shared<SequenceState>(detail::CachedAllocator<SequenceState>{});
    s->handle = h;
    s->scheduler = this;
    s->owner = owner;
    // Must precede the first step, because the awaiters reach the scheduler's data through this
    // pointer.
    h.promise().state = s.get();
    impl_->all.push_back(s);
    SequenceHandle handle(s);
    // Runs up to the first co_await before returning, so the handle may already test false. The
    // local `s` keeps the state alive if Step reaps it.
    Step(*s);
    return handle;
}

SequenceHandle Scheduler::StartChild(Co::Handle child, SequenceState* parent) {
    Co co(child);
    return Start(std::move(co), const_cast<Component*>(parent->owner));
}

void Scheduler::Step(SequenceState& s) {
    if (s.stopped || s.done || !s.handle) return;
    // Cleared before resuming, since the step itself records the next wait.
    s.wait = {};
    ++impl_->depth;
    s.handle.resume();
    --impl_->depth;
    if (s.handle.done()) {
        s.done = true;
        impl_->dirty = true;
    }
    // Must stay last: the frame may be gone afterwards.
    if (impl_->depth == 0 && impl_->dirty) Reap();
}

bool Scheduler::IsDue(const SequenceState& s) const {
    if (s.stopped || s.done) return false;
    // Suspended in frame 10, a sequence is due in frame 11 at the earliest, even with a wait of
    // zero seconds.
    if (Time::frameCount() <= s.suspendFrame) return false;
    switch (s.wait.kind) {
        case detail::WaitKind::None:
        case detail::WaitKind::Frame: return true;
        case detail::WaitKind::GameTime: return Time::GameNanos() >= s.wait.due;
        case detail::WaitKind::RealTime: return Time::RealNanos() >= s.wait.due;
        // Called while ResumeReady walks `all`, so a condition must not start or stop sequences.
        case detail::WaitKind::Until: return !s.wait.condition || s.wait.condition();
        case detail::WaitKind::Sequence: {
            auto other = s.wait.other.lock();
            return !other || other->stopped || other->done;
        }
    }
    return false;
}

void Scheduler::ResumeReady() {
    // Shared by all passes to reuse its memory, so a sequence must not call ResumeReady itself.
    auto& ready = impl_->ready;
    ready.clear();
    // Decide who is due before any step runs, so that a sequence started or re-armed during this
    // pass waits for the next frame.
    for (const auto& s : impl_->all)
        if (IsDue(*s)) ready.push_back(s);
    // Step skips a sequence that an earlier one in this pass has stopped.
    for (const auto& s : ready) Step(*s);
    ready.clear();
    if (impl_->dirty) Reap();
}

static void MarkStopped(SequenceState& s) {
    if (s.stopped || s.done) return;
    s.stopped = true;
    // Passes down the chain of awaited children. A sequence that merely waits through WaitFor is
    // not stopped; it becomes due instead.
    if (auto c = s.child.lock()) MarkStopped(*c);
}

void Scheduler::Stop(const SequenceHandle& handle) {
    auto s = handle.state().lock();
    if (!s || s->scheduler != this) return;
    MarkStopped(*s);
    // A sequence may stop itself: it runs on to its next suspension, and its frame goes after the
    // step.
    impl_->dirty = true;
    if (impl_->depth == 0) Reap();
}

void Scheduler::StopAllOf(const Component* owner) {
    bool any = false;
    for (const auto& s : impl_->all)
        if (s->owner == owner && !s->stopped && !s->done) {
            MarkStopped(*s);
            any = true;
        }
    if (!any) return;
    impl_->dirty = true;
    if (impl_->depth == 0) Reap();
}

void Scheduler::StopEverything() {
    for (const auto& s : impl_->all) MarkStopped(*s);
    impl_->dirty = true;
    if (impl_->depth == 0) Reap();
}

void Scheduler::Reap() {
    if (impl_->reaping) return;  // the outer pass picks up what a destructor stopped
    impl_->reaping = true;
    while (impl_->dirty) {
        impl_->dirty = false;
        // Destroying a frame runs its locals' destructors, which may start or stop sequences.
        for (size_t i = 0; i < impl_->all.size(); ++i) {
            auto s = impl_->all[i];
            if ((s->stopped || s->done) && s->handle) {
                Co::Handle h = s->handle;
                // Cleared before destroy() so that nothing reached from the destructors can
                // destroy the frame twice.
                s->handle = {};
                h.destroy();
            }
        }
        std::erase_if(impl_->all, [](const std::shared_ptr<SequenceState>& s) { return !s->handle; });
    }
    impl_->reaping = false;
}

int Scheduler::RunningCount() const {
    int n = 0;
    for (const auto& s : impl_->all)
        if (!s->stopped && !s->done) ++n;
    return n;
}

}  // namespace rt
