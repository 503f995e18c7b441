// Registration of ResetAchievement.
#include "social/ResetAchievement.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// Registers the component and its empty click method by name during static initialisation.
const bool registered =
    rt::RegisterComponent<ResetAchievement>("ResetAchievement").Method("OnClick", &ResetAchievement::OnClick).Done();
}  // namespace
