// What brought the avatar down, for the end screen's recap and the statistics: the last hit (a
// falling rock, hot lava) since the avatar last jumped, or a plain fall when nothing hit it.
#pragma once

class PlayerEntity;

class RunRecap {
public:
    enum class Cause { Fall, Rock, Lava };

    // A hit that lands (none during a potion flight).
    static void NoteHit(Cause cause, const PlayerEntity& player);
    // A jump: the avatar stood on a platform again, so an earlier hit did not end the run.
    static void NoteJump();
    static Cause cause();
    // A new run.
    static void Reset();
    // "rock", "lava" or "fall".
    static const char* Name(Cause cause);
};
