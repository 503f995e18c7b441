// The creation screen's model follows the gender buttons.
#include "character/GenderPreview.h"

#include "character/GenderTracker.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Keeps two models in step with the gender GenderTracker holds in memory, not with the stored one.
// If GenderTracker starts later than this component, the event it raises on loading the gender
// corrects the first display.
const bool registered = rt::RegisterComponent<GenderPreview>("GenderPreview")
                            .Field("m_Male", &GenderPreview::m_Male)
                            .Field("m_Female", &GenderPreview::m_Female)
                            .Done();
}

void GenderPreview::OnEnable() { genderToken_ = GenderTracker::OnGenderChange.Add([this] { Show(); }); }

// The listener captures this, so it must not outlive the component. Tokens count from 1, so 0
// matches no listener.
void GenderPreview::OnDisable() {
    GenderTracker::OnGenderChange.Remove(genderToken_);
    genderToken_ = 0;
}

void GenderPreview::Show() {
    const bool female = GenderTracker::gender() == GenderTracker::Genders::Female;
    if (m_Male) m_Male->SetActive(!female);
    if (m_Female) m_Female->SetActive(female);
}
