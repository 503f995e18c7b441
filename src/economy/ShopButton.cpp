// Entering the shop.
#include "economy/ShopButton.h"

#include "levels/Loading.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Copies its own flag into the static Loading::m_ReturnToStory, which ShopBackBtn reads later, so
// OnClick has to run before the shop is left.
const bool registered = rt::RegisterComponent<ShopButton>("ShopButton")
                            .Field("m_ShouldReturnToStory", &ShopButton::m_ShouldReturnToStory)
                            .Method("OnClick", &ShopButton::OnClick)
                            .Done();
}

void ShopButton::OnClick() { Loading::m_ReturnToStory = m_ShouldReturnToStory; }
