// Registration of OpenGooglePlayServiceAchievements.
#include "social/OpenGooglePlayServiceAchievements.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// Puts the component, its notice and AppID fields and its click method into the type registry
// under these names while the program's static objects are being initialised.
const bool registered = rt::RegisterComponent<OpenGooglePlayServiceAchievements>("OpenGooglePlayServiceAchievements")
                            .Field("m_Notice", &OpenGooglePlayServiceAchievements::m_Notice)
                            .Field("AppID", &OpenGooglePlayServiceAchievements::AppID)
                            .Method("OnClick", &OpenGooglePlayServiceAchievements::OnClick)
                            .Done();
}  // namespace
