// Opening the button's address.
#include "social/OpenURLBtn.h"

#include "runtime/net/Url.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Registers the button and opens its address. OnClick and OpenURL are both registered and end in
// the same call, which passes the object's name along with the address.
const bool registered = rt::RegisterComponent<OpenURLBtn>("OpenURLBtn")
                            .Field("m_URL", &OpenURLBtn::m_URL)
                            .Method("OnClick", &OpenURLBtn::OnClick)
                            .Method("OpenURL", &OpenURLBtn::OpenURL)
                            .Done();
}  // namespace

void OpenURLBtn::OpenURL() { rt::Url::Open(m_URL, "OpenURLBtn on '" + name() + "'"); }
