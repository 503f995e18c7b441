// The social network's sign-in hook.
#include "social/FacebookLogin.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// Registers the sign-in component with its notice and click method for use by name.
const bool registered = rt::RegisterComponent<FacebookLogin>("FacebookLogin")
                            .Field("m_Notice", &FacebookLogin::m_Notice)
                            .Method("OnClick", &FacebookLogin::OnClick)
                            .Done();
}  // namespace

void FacebookLogin::OnClick() {
    // Assigned rather than appended, so repeated clicks still leave a single entry.
    permissions = {"publish_stream"};
    ServiceNotice::NotAvailable(m_Notice, "Signing in to the social network");
}
