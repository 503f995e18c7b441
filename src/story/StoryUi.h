// Small steps the tutorials and cutscenes take on the objects the scene gives them, each of which
// may be missing from a scene that does not need it: show or hide, and make a button clickable.
#pragma once

#include <vector>

#include "runtime/scene/Ref.h"

namespace rt {
class GameObject;
}

namespace storyui {

void Show(const rt::Ref<rt::GameObject>& object, bool shown);
// The button on `object`; nothing when there is none.
void SetClickable(const rt::Ref<rt::GameObject>& object, bool clickable);
void SetClickable(const std::vector<rt::Ref<rt::GameObject>>& objects, bool clickable);
// Phone variants serve Android and iOS; every other platform takes the desktop one.
bool IsPhone(int platformCode);

}  // namespace storyui
