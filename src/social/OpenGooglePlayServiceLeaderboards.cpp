// Registration of OpenGooglePlayServiceLeaderboards.
#include "social/OpenGooglePlayServiceLeaderboards.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// Runs during static initialisation, so that the type registry knows the component, its two fields
// and its click method by these names before the program's main code starts.
const bool registered = rt::RegisterComponent<OpenGooglePlayServiceLeaderboards>("OpenGooglePlayServiceLeaderboards")
                            .Field("m_Notice", &OpenGooglePlayServiceLeaderboards::m_Notice)
                            .Field("AppID", &OpenGooglePlayServiceLeaderboards::AppID)
                            .Method("OnClick", &OpenGooglePlayServiceLeaderboards::OnClick)
                            .Done();
}  // namespace
