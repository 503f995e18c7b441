// Runs a current, a global and a messaging state for an owner, and steps through a list of states.
#pragma once

#include "core/State.h"
#include "runtime/log/Log.h"

#include <cstdint>
#include <vector>

template <class T>
class StateMachine {
public:
    State<T>* CurrentState = nullptr;
    State<T>* GlobalState = nullptr;
    State<T>* PrevState = nullptr;
    State<T>* MessagingState = nullptr;
    T Owner;
    // The owner fills this after construction and keeps the states alive.
    std::vector<State<T>*> States;
    std::int32_t currSequncedState = -1;

    explicit StateMachine(T myOwner) : Owner(myOwner) {}

    void Update() {
        if (CurrentState) CurrentState->Execute(Owner);
        if (GlobalState) GlobalState->Execute(Owner);
        if (MessagingState) MessagingState->Execute(Owner);
    }

    void ChangeCurrentState(State<T>* newState) {
        if (CurrentState) CurrentState->Exit(Owner);
        // Read after Exit: the state just left, unless its Exit changed the machine.
        PrevState = CurrentState;
        CurrentState = newState;
        if (newState) newState->Enter(Owner);
    }

    void ChangeCurrentState(std::int32_t sequence) {
        if (sequence < 0 || sequence >= static_cast<std::int32_t>(States.size())) {
            rt::Log::Error("Invalid State Change");
            return;
        }
        currSequncedState = sequence;
        ChangeCurrentState(States[static_cast<size_t>(sequence)]);
    }

    void RevertToPrevState() { ChangeCurrentState(PrevState); }

    void ChangeGlobalState(State<T>* newState) {
        if (GlobalState) GlobalState->Exit(Owner);
        GlobalState = newState;
        if (newState) newState->Enter(Owner);
    }

    void ChangeMessagingState(State<T>* newState) {
        if (MessagingState) MessagingState->Exit(Owner);
        MessagingState = newState;
        if (newState) newState->Enter(Owner);
    }

    // Enters the next listed state, wrapping to the first after the last. With no states listed
    // there is nothing to enter: the machine stays as it is and says so once.
    void Next() {
        if (States.empty()) {
            if (!reportedEmptyNext_) rt::Log::Error("Invalid State Change");
            reportedEmptyNext_ = true;
            return;
        }
        const std::int32_t next = currSequncedState + 1;
        currSequncedState = next < static_cast<std::int32_t>(States.size()) ? next : 0;
        ChangeCurrentState(States[static_cast<size_t>(currSequncedState)]);
    }

private:
    bool reportedEmptyNext_ = false;
};
