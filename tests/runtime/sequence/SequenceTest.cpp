// Timed sequences: first step inline, game and real waits, conditions, stops and nesting.
#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"
#include "runtime/time/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The sequences write into one shared log, and entries with @ carry the frame in which the
// sequence resumed. The tests read both order and timing from it.
class Owner : public rt::Component {
public:
    std::vector<std::string> log;
    bool flag = false;

    rt::Co Waits(float seconds, bool real) {
        log.push_back("begin");
        auto wait = real ? rt::WaitRealSeconds(seconds) : rt::WaitSeconds(seconds);
        co_await wait;
        log.push_back("end@" + std::to_string(rt::Time::frameCount()));
    }

    // The last pass also waits, so n entries need n resumptions before the sequence ends: the
    // first entry comes at the start, and the final resumption merely leaves the loop.
    rt::Co Frames(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back("f" + std::to_string(rt::Time::frameCount()));
            auto next = rt::NextFrame();
            co_await next;
        }
    }

    rt::Co UntilFlag() {
        // The condition reads the member through this when it is evaluated, so a change to flag
        // after the start is still seen.
        auto until = rt::WaitUntil([this] { return flag; });
        co_await until;
        log.push_back("flag@" + std::to_string(rt::Time::frameCount()));
    }

    rt::Co Child() {
        log.push_back("child");
        auto w = rt::WaitSeconds(0.1f);
        co_await w;
        log.push_back("child done");
    }

    rt::Co Parent() {
        log.push_back("parent");
        // Awaiting the child starts it inline: "child" is logged before the call that started the
        // parent returns.
        co_await Child();
        log.push_back("parent done@" + std::to_string(rt::Time::frameCount()));
    }

    // The stop comes from inside the running body. The call returns and the body goes on to its
    // next co_await, but it is not resumed from there.
    rt::Co StopsItself() {
        log.push_back("a");
        StopAllSequences();
        auto next = rt::NextFrame();
        co_await next;
        log.push_back("never");
    }
};

// Counts live objects. The copy constructor counts as well, and its presence suppresses an
// implicit move, so each construction is matched by the decrement in the destructor.
struct Tracker {
    static inline int alive = 0;
    Tracker() { ++alive; }
    Tracker(const Tracker&) { ++alive; }
    ~Tracker() { --alive; }
};

class SequenceTest : public ::testing::Test {
protected:
    rt::Engine engine;
    Owner* owner = rt::GameObject::Create("owner")->AddComponent<Owner>();
};

TEST_F(SequenceTest, FirstStepRunsInsideStart) {
    owner->StartSequence(owner->Waits(1.f, false));
    EXPECT_EQ(owner->log, (std::vector<std::string>{"begin"}));
}

TEST_F(SequenceTest, GameTimeWaitEndsAtExactFrameBoundary) {
    // Six frames of 1/60 s reach 0.1 s exactly; the wait must not need a seventh.
    owner->StartSequence(owner->Waits(0.1f, false));
    // Five frames make 5/60 = 0.083 s, short of 0.1, so the log still holds just "begin". The
    // sixth step completes the wait.
    engine.StepFrames(5);
    EXPECT_EQ(owner->log.size(), 1u);
    engine.Step();
    EXPECT_EQ(owner->log.back(), "end@6");
}

TEST_F(SequenceTest, GameWaitsStandStillAtTimeScaleZeroWhileRealWaitsRun) {
    auto game = owner->StartSequence(owner->Waits(0.5f, false));
    auto real = owner->StartSequence(owner->Waits(0.5f, true));
    // The scale drops to zero before the first step, so the game wait has gained nothing after 60
    // frames, while the real wait has had 1 s for its 0.5. Back at scale 1, 30 frames supply
    // exactly the 0.5 s still owed.
    rt::Time::SetTimeScale(0.f);
    engine.StepFrames(60);
    EXPECT_TRUE(game.IsRunning());
    EXPECT_FALSE(real.IsRunning());
    rt::Time::SetTimeScale(1.f);
    engine.StepFrames(30);
    EXPECT_FALSE(game.IsRunning());
}

TEST_F(SequenceTest, EveryWaitTakesAtLeastOneFrame) {
    // The condition is true beforehand and the other wait is zero seconds long, yet neither may
    // finish inside StartSequence. Both end in frame 1, in the order they were started.
    owner->flag = true;
    owner->StartSequence(owner->UntilFlag());
    owner->StartSequence(owner->Waits(0.f, false));
    EXPECT_EQ(owner->log, (std::vector<std::string>{"begin"}));
    engine.Step();
    EXPECT_EQ(owner->log, (std::vector<std::string>{"begin", "flag@1", "end@1"}));
}

TEST_F(SequenceTest, FramesResumeOncePerFrameAfterUpdate) {
    owner->StartSequence(owner->Frames(3));
    // f0 is written by the start itself and f1 and f2 by the first two steps; the third step ends
    // the loop without an entry.
    engine.StepFrames(3);
    EXPECT_EQ(owner->log, (std::vector<std::string>{"f0", "f1", "f2"}));
}

TEST_F(SequenceTest, StopOneStopAllAndStopFromInside) {
    auto a = owner->StartSequence(owner->Frames(100));
    auto b = owner->StartSequence(owner->Frames(100));
    owner->StopSequence(a);
    // No step lies between the stop and this check, so stopping must show in the handle at once
    // and leave the other sequence alone.
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    owner->StopAllSequences();
    EXPECT_FALSE(b.IsRunning());
    // Both sequences logged an entry when they started. Clearing it means that anything found
    // after the steps would come from a stopped sequence.
    owner->log.clear();
    engine.StepFrames(2);
    EXPECT_TRUE(owner->log.empty());

    owner->StartSequence(owner->StopsItself());
    engine.StepFrames(2);
    EXPECT_EQ(owner->log, (std::vector<std::string>{"a"}));
}

TEST_F(SequenceTest, DeactivationAndDestructionStopSequences) {
    auto s = owner->StartSequence(owner->Frames(100));
    owner->gameObject().SetActive(false);
    EXPECT_FALSE(s.IsRunning());
    owner->gameObject().SetActive(true);
    EXPECT_FALSE(s.IsRunning()) << "reactivation does not revive a stopped sequence";

    auto t = owner->StartSequence(owner->Frames(100));
    // Unlike deactivation, which stops the sequence immediately, Destroy leaves it running until
    // the frame ends.
    rt::Destroy(&owner->gameObject());
    EXPECT_TRUE(t.IsRunning()) << "destruction waits for the end of the frame";
    engine.Step();
    EXPECT_FALSE(t.IsRunning());
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectIsRefused) {
    owner->gameObject().SetActive(false);
    // The capture has to be open before the refused start to catch its message. The start still
    // returns a handle that can be asked, and it reports not running.
    rt::LogCapture logs;
    auto s = owner->StartSequence(owner->Frames(1));
    EXPECT_FALSE(s.IsRunning());
    EXPECT_TRUE(logs.Contains("inactive"));
}

TEST_F(SequenceTest, WaitingForAnotherSequenceAndNesting) {
    owner->StartSequence(owner->Parent());
    EXPECT_EQ(owner->log, (std::vector<std::string>{"parent", "child"}));
    // The child's 0.1 s ends in frame 6. The parent is not resumed in that same frame, so the log
    // has three entries here and gets its last in frame 7.
    engine.StepFrames(6);
    ASSERT_EQ(owner->log.size(), 3u);
    EXPECT_EQ(owner->log[2], "child done");
    engine.Step();
    EXPECT_EQ(owner->log.back(), "parent done@7") << "the parent resumes the frame after its child ended";
}

TEST_F(SequenceTest, StoppedFramesReleaseTheirLocals) {
    struct Holder : rt::Component {
        rt::Co Hold() {
            Tracker t;
            auto w = rt::WaitSeconds(100.f);
            co_await w;
        }
    };
    auto* h = owner->gameObject().AddComponent<Holder>();
    h->StartSequence(h->Hold());
    // The first step ran inside StartSequence, so the local already exists. Stopping must destroy
    // the suspended coroutine's frame right away, and the tracker with it, without waiting for an
    // engine step.
    EXPECT_EQ(Tracker::alive, 1);
    h->StopAllSequences();
    EXPECT_EQ(Tracker::alive, 0);
}

TEST_F(SequenceTest, ManySequencesAllResume) {
    // 0.05 s is three frames of 1/60 s. With two entries from each of the 1000 sequences the log
    // must reach 2000, so a lost or doubled resumption shows in the count.
    for (int i = 0; i < 1000; ++i) owner->StartSequence(owner->Waits(0.05f, false));
    engine.StepFrames(3);
    EXPECT_EQ(engine.sequences().RunningCount(), 0);
    EXPECT_EQ(owner->log.size(), 2000u);
}

}  // namespace
