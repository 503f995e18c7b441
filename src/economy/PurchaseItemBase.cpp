// Hiding owned items, and the links to the wardrobe.
#include "economy/PurchaseItemBase.h"

#include "core/ConstStrings.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Transform.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
const bool registered = rt::RegisterComponent<PurchaseItemBase>("PurchaseItemBase")
                            .Field("Cost", &PurchaseItemBase::Cost)
                            .Field("ItemName", &PurchaseItemBase::ItemName)
                            .Field("ItemDescription", &PurchaseItemBase::ItemDescription)
                            .Field("ItemImage", &PurchaseItemBase::ItemImage)
                            .Done();

bool IsNamed(const rt::Component& c, std::string_view typeName) {
    for (const rt::TypeInfo* t = rt::TypeRegistry::Of(c); t; t = t->Base())
        if (t->name == typeName) return true;
    return false;
}
}  // namespace

void PurchaseItemBase::Update() {
    if (!IsPurchased()) return;
    if (rt::Transform* parent = transform().parent()) parent->gameObject().SetActive(false);
}

bool PurchaseItemBase::CallByName(rt::Component* target, std::string_view method) {
    if (!target) return false;
    const rt::TypeInfo* type = rt::TypeRegistry::Of(*target);
    const rt::MethodInfo* m = type ? type->FindMethod(method) : nullptr;
    if (!m || m->argKind != rt::EventArg::Kind::None) {
        rt::Log::Error("'" + target->gameObject().name + "' has no " + std::string(method) + "() to call");
        return false;
    }
    m->call(*target, rt::MethodArg{});
    return true;
}

void PurchaseItemBase::ReloadShopAvatar() {
    rt::GameObject* avatar = rt::GameObject::Find("PrefabPlayer");
    if (!avatar) return;
    for (rt::Component* c : avatar->GetComponentsInChildren<rt::Component>())
        if (IsNamed(*c, "LoadCharacter")) {
            CallByName(c, "DoLoad");
            return;
        }
}

void PurchaseItemBase::AddToCustomizablesBought() {
    rt::Prefs::SetInt(ConstStrings::ItemsPurchased, rt::Prefs::GetInt(ConstStrings::ItemsPurchased, 0) + 1);
}
