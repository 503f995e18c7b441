// A state of a StateMachine: entered, executed each update, exited, on behalf of an owner.
#pragma once

template <class T>
class State {
public:
    virtual ~State() = default;
    virtual void Enter(T owner) {}
    virtual void Execute(T owner) {}
    virtual void Exit(T owner) {}

protected:
    State() = default;
};
