// For testing from an empty wallet: empties it before its first frame, in developer mode (--debug)
// only, so that a scene shipped with it never takes a player's gold.
#pragma once

#include "runtime/scene/Component.h"

class Debug_ClearCoin : public rt::Component {
public:
    void Start() override;
};
