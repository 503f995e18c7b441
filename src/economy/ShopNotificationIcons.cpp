// The markers' publication.
#include "economy/ShopNotificationIcons.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// Copies the two markers from its registered fields into static references in Awake, so other code
// can reach them without finding this component; a later Awake replaces what an earlier one
// published.
const bool registered = rt::RegisterComponent<ShopNotificationIcons>("ShopNotificationIcons")
                            .Field("m_PublicClothesIcon", &ShopNotificationIcons::m_PublicClothesIcon)
                            .Field("m_PublicHatIcon", &ShopNotificationIcons::m_PublicHatIcon)
                            .Done();
}

void ShopNotificationIcons::Awake() {
    m_ClothesIcon = m_PublicClothesIcon;
    m_HatIcon = m_PublicHatIcon;
}
