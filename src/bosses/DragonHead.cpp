// A bounce on the head.
#include "bosses/DragonHead.h"

#include "bosses/Dragon.h"
#include "bosses/DragonHeadTarget.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Turns a bounce on the head into damage: the ordinary platform event runs first, then Damage goes
// to the target. The damage comes last because it may kill the dragon; without a target the head
// is just a platform.
const bool registered = rt::RegisterComponent<DragonHead>("DragonHead")
                            .Base<BasicPlatform>()
                            .Field("Damage", &DragonHead::Damage)
                            .Field("dragon", &DragonHead::dragon)
                            .Field("target", &DragonHead::target)
                            .Done();
}

void DragonHead::DoEvent(rt::GameObject& player) {
    BasicPlatform::DoEvent(player);
    if (target) target->ApplyDamage(Damage);
}
