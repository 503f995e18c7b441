// What the tower controllers, the avatar and the autopilot ask of the dash ability, which lives
// with the abilities on the tower's object; a dash ability implements it.
#pragma once

class DashControl {
public:
    virtual ~DashControl() = default;
    // A dash is under way (the tower then turns at the speed the dash has set).
    virtual bool IsActivated() const = 0;
    // Ends a dash under way.
    virtual void StopDash() = 0;
    // The player owns the dash and a press now would start one and pay for it.
    virtual bool CanDash() const = 0;
};
