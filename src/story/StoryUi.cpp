// Showing, hiding and enabling the tutorials' objects.
#include "story/StoryUi.h"

#include "runtime/platform/Platform.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"

namespace storyui {

// Helpers that show objects, switch their buttons and pick out phone platforms, skipping empty
// references so that callers need not test what a scene left unset.
void Show(const rt::Ref<rt::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetClickable(const rt::Ref<rt::GameObject>& object, bool clickable) {
    if (!object) return;
    if (auto* button = object->GetComponent<rt::Button>()) button->SetInteractable(clickable);
}

// Empty entries and objects without a button are passed over by the single-object overload, so the
// list may have gaps.
void SetClickable(const std::vector<rt::Ref<rt::GameObject>>& objects, bool clickable) {
    for (const auto& o : objects) SetClickable(o, clickable);
}

bool IsPhone(int platformCode) {
    return platformCode == static_cast<int>(rt::RuntimePlatform::Android) ||
           platformCode == static_cast<int>(rt::RuntimePlatform::IPhone);
}

}  // namespace storyui
