// The last hit of a run.
#include "climb/RunRecap.h"

#include "climb/PlayerEntity.h"

namespace {
// Keeps a single cause for the whole program: a landed hit overwrites it, a jump or a new run
// returns it to Fall. A rock followed by a jump and a plain drop therefore reads as Fall.
RunRecap::Cause g_cause = RunRecap::Cause::Fall;
}

void RunRecap::NoteHit(Cause cause, const PlayerEntity& player) {
    if (!player.IsGoingUp) g_cause = cause;
}

void RunRecap::NoteJump() { g_cause = Cause::Fall; }
RunRecap::Cause RunRecap::cause() { return g_cause; }
void RunRecap::Reset() { g_cause = Cause::Fall; }

const char* RunRecap::Name(Cause cause) {
    switch (cause) {
        case Cause::Rock: return "rock";
        case Cause::Lava: return "lava";
        // Leaves the switch for the shared return, which also catches a value outside the enum.
        case Cause::Fall: break;
    }
    return "fall";
}
