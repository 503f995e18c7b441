// Keys named in scene data ("S", "Escape", "Alpha1"): the runtime's key codes registered as an enum
// field kind, for components with a scene-set key.
#pragma once

class KeyCode {
public:
    // Idempotent; every component with a key field calls it in its registration.
    static bool Register();
};
