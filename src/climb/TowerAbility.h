// What the pause, the tutorial panels and the end screens ask of the abilities that live on the
// tower's object (the dash and the lightning attack); each such ability implements it.
#pragma once

class TowerAbility {
public:
    virtual ~TowerAbility() = default;
    // A deactivated ability ignores its input and does nothing.
    virtual void SetDeactivated(bool deactivated) = 0;
    // Hides the ability's on-screen buttons.
    virtual void TurnOffGUI() = 0;

    // On every ability of the tower's object (the Mediator's Tower); nothing without one.
    static void SetAllDeactivated(bool deactivated);
    static void TurnOffAllGUI();
};
