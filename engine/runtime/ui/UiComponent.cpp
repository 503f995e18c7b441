// Interface components tell the UI system when they stop taking part in the layout.
#include "runtime/ui/UiComponent.h"

#include "runtime/scene/Engine.h"
#include "runtime/ui/UiSystem.h"

namespace rt {

void UiComponent::OnDisable() {
    if (Engine* e = Engine::TryGet())
        if (UiSystem* ui = e->FindSystem<UiSystem>()) ui->Invalidate();
}

}  // namespace rt
