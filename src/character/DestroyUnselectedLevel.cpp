// Gendered children.
#include "character/DestroyUnselectedLevel.h"

#include "character/GenderTracker.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Reads the stored gender once at start and destroys the other gender's child; if that child is
// not found, nothing is destroyed and the chosen one stays untouched.
const bool registered = rt::RegisterComponent<DestroyUnselectedLevel>("DestroyUnselectedLevel").Done();
}

void DestroyUnselectedLevel::Start() {
    rt::Transform* male = transform().Find("Male");
    rt::Transform* female = transform().Find("Female");
    if (rt::Transform* other = GenderTracker::StoredIsFemale() ? male : female) rt::Destroy(&other->gameObject());
}
