// Registration of FacebookLogout.
#include "social/FacebookLogout.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// Registers the sign-out component at static initialisation, making its notice field and click
// method reachable by name.
const bool registered = rt::RegisterComponent<FacebookLogout>("FacebookLogout")
                            .Field("m_Notice", &FacebookLogout::m_Notice)
                            .Method("OnClick", &FacebookLogout::OnClick)
                            .Done();
}  // namespace
