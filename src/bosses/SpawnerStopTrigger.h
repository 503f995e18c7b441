// A trigger volume on a climb: the avatar's entry switches a spawner off and, where a dragon is
// set, shows it flying past the tower with a roar and a camera shake; the first time, where the
// dash is not yet enabled, it grants the dash and pauses on a panel announcing it. It acts once.
#pragma once

#include "runtime/audio/AudioClip.h"
#include "runtime/scene/Component.h"

class SpawnerStopTrigger : public rt::Component {
public:
    rt::Ref<rt::GameObject> theSpanwer;
    rt::Ref<rt::GameObject> theDragon;  // may be empty
    rt::AudioClipPtr dragonSound;
    rt::Ref<rt::GameObject> theCamera;
    rt::Ref<rt::GameObject> DashPopUpMobile;      // may be empty
    rt::Ref<rt::GameObject> DashPopUpStandalone;  // may be empty

    void OnTriggerEnter(rt::Collider& other) override;

private:
    rt::Co DisbaleDragon();
};
