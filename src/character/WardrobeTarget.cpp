// Pointing a panel's selectors at the avatar on screen.
#include "character/WardrobeTarget.h"

#include "character/ColorSetterNew.h"
#include "character/WardrobeSelector.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// On Awake, hands one avatar down to the selectors and swatches found below this panel. References
// already set are kept, so a single selector can dress another avatar.
const bool registered =
    rt::RegisterComponent<WardrobeTarget>("WardrobeTarget").Field("Player", &WardrobeTarget::Player).Done();

rt::GameObject* ChildNamed(rt::GameObject& parent, const char* name) {
    // Find may give no transform, and the null is passed on to the caller.
    rt::Transform* t = parent.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}
}  // namespace

void WardrobeTarget::Awake() {
    if (!Player) {
        rt::Log::Error("WardrobeTarget on '" + gameObject().name + "': no avatar to dress");
        // Stops here because the child lookups below dereference Player.
        return;
    }
    for (WardrobeSelector* s : gameObject().GetComponentsInChildren<WardrobeSelector>(true))
        if (!s->Player) s->Player = Player;
    // If a child of this name is absent the pointer is null, and swatches without a model stay
    // without one.
    rt::GameObject* male = ChildNamed(*Player, "Male");
    rt::GameObject* female = ChildNamed(*Player, "Female");
    for (ColorSetterNew* c : gameObject().GetComponentsInChildren<ColorSetterNew>(true)) {
        if (!c->Male) c->Male = male;
        if (!c->Female) c->Female = female;
    }
}
