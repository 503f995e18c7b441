// The generic state machine: enter/exit order, previous state, sequencing and refusals.
#include "core/StateMachine.h"

#include "runtime/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Serves as the machine's owner and as the record: the states write into its log, so one list
// shows the order of calls across all of them.
struct Owner {
    std::vector<std::string> log;
};

class Named : public State<Owner*> {
public:
    explicit Named(std::string n) : name(std::move(n)) {}
    void Enter(Owner* o) override { o->log.push_back("enter " + name); }
    void Execute(Owner* o) override { o->log.push_back("exec " + name); }
    void Exit(Owner* o) override { o->log.push_back("exit " + name); }
    std::string name;
};

using Log = std::vector<std::string>;

TEST(StateMachineTest, UpdateRunsCurrentGlobalMessagingInOrder) {
    Owner owner;
    StateMachine<Owner*> m(&owner);
    // An update with no state in any of the three slots is allowed and does nothing.
    m.Update();
    EXPECT_TRUE(owner.log.empty());
    Named a("a"), g("g"), msg("m");
    // The slots are filled in the reverse of the order in which Update runs them, so the expected
    // log can come only from Update itself.
    m.ChangeMessagingState(&msg);
    m.ChangeGlobalState(&g);
    m.ChangeCurrentState(&a);
    // Drops the enter lines, leaving the log to what comes next.
    owner.log.clear();
    m.Update();
    EXPECT_EQ(owner.log, (Log{"exec a", "exec g", "exec m"}));
    EXPECT_EQ(m.PrevState, nullptr) << "global and messaging changes leave PrevState";
}

TEST(StateMachineTest, RevertSwapsBackAndForth) {
    Owner owner;
    StateMachine<Owner*> m(&owner);
    Named a("a"), b("b");
    m.ChangeCurrentState(&a);
    m.ChangeCurrentState(&b);
    owner.log.clear();
    // Reverting is an ordinary change to PrevState, so the state just left becomes the previous
    // one and a second revert leads back to it.
    m.RevertToPrevState();
    EXPECT_EQ(owner.log, (Log{"exit b", "enter a"}));
    EXPECT_EQ(m.PrevState, &b);
    m.RevertToPrevState();
    EXPECT_EQ(m.CurrentState, &b);
    EXPECT_EQ(m.PrevState, &a);
    // The cast picks the overload that takes a state, as ChangeCurrentState also accepts an index.
    // A null state is valid and leaves the machine without a current one, which the Update below
    // must tolerate.
    m.ChangeCurrentState(static_cast<State<Owner*>*>(nullptr));
    EXPECT_EQ(m.CurrentState, nullptr);
    m.Update();
}

TEST(StateMachineTest, NextWrapsAndIndexIsChecked) {
    Owner owner;
    StateMachine<Owner*> m(&owner);
    Named s0("0"), s1("1"), s2("2");
    m.States = {&s0, &s1, &s2};
    std::vector<int> entered;
    for (int i = 0; i < 5; ++i) {
        m.Next();
        entered.push_back(m.currSequncedState);
    }
    // The index starts at -1, so the first Next lands on 0. The fourth goes from 2 back to 0, and
    // the fifth ends on 1 with s0 as the previous state.
    EXPECT_EQ(entered, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(m.CurrentState, &s1);

    rt::LogCapture logs;
    // One below the range, one just past the end of three states and one far outside. Each is
    // refused before anything changes and is logged every time.
    for (int bad : {-1, 3, 100}) {
        m.ChangeCurrentState(bad);
        EXPECT_EQ(m.CurrentState, &s1);
        EXPECT_EQ(m.PrevState, &s0);
        EXPECT_EQ(m.currSequncedState, 1);
    }
    EXPECT_EQ(logs.CountErrors("Invalid State Change"), 3);
    m.ChangeCurrentState(2);
    EXPECT_EQ(m.CurrentState, &s2);
    // Choosing by index moves the sequence along too, so a following Next would count on from
    // here.
    EXPECT_EQ(m.currSequncedState, 2);
}

// With no states listed there is nothing to step to: the machine keeps its state and says so once.
TEST(StateMachineTest, NextWithNoListedStatesKeepsTheStateAndLogsOnce) {
    Owner owner;
    StateMachine<Owner*> m(&owner);
    Named a("a");
    m.ChangeCurrentState(&a);
    owner.log.clear();
    rt::LogCapture logs;
    // Three calls give a single log line, unlike the bad indices above. A caller that steps every
    // frame would otherwise fill the log.
    for (int i = 0; i < 3; ++i) m.Next();
    EXPECT_EQ(m.CurrentState, &a);
    EXPECT_EQ(m.PrevState, nullptr);
    EXPECT_EQ(m.currSequncedState, -1);
    EXPECT_TRUE(owner.log.empty()) << "nothing exited or entered";
    EXPECT_EQ(logs.CountErrors("Invalid State Change"), 1);
}

TEST(StateMachineTest, ReenteringTheCurrentStateExitsAndEnters) {
    Owner owner;
    StateMachine<Owner*> m(&owner);
    Named a("a");
    m.ChangeCurrentState(&a);
    owner.log.clear();
    m.ChangeCurrentState(&a);
    // Changing to the state that is already current is not skipped: it is left and entered again,
    // which restarts it.
    EXPECT_EQ(owner.log, (Log{"exit a", "enter a"}));
}

}  // namespace
