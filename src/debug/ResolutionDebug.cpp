// Screen size labels.
#include "debug/ResolutionDebug.h"

#include "runtime/log/Log.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
const bool registered = rt::RegisterComponent<ResolutionDebug>("ResolutionDebug")
                            .Field("m_WidthLabel", &ResolutionDebug::m_WidthLabel)
                            .Field("m_HeightLabel", &ResolutionDebug::m_HeightLabel)
                            .Done();
}  // namespace

void ResolutionDebug::Start() {
    SetLabel(m_WidthLabel, "Width: " + std::to_string(rt::Screen::width()), "m_WidthLabel");
    SetLabel(m_HeightLabel, "Height: " + std::to_string(rt::Screen::height()), "m_HeightLabel");
}

// The label is whichever component of the object has a registered text field named "text".
void ResolutionDebug::SetLabel(const rt::Ref<rt::GameObject>& label, const std::string& text, const char* field) {
    if (!label) {
        rt::Log::Error("ResolutionDebug on '" + name() + "': " + field + " is not set");
        return;
    }
    for (const auto& c : label->components()) {
        const rt::TypeInfo* info = rt::TypeRegistry::Of(*c);
        const rt::FieldInfo* f = info ? info->FindField("text") : nullptr;
        if (f && f->type->kind == rt::FieldKind::String) {
            *static_cast<std::string*>(f->address(c.get())) = text;
            return;
        }
    }
    rt::Log::Error("ResolutionDebug on '" + name() + "': " + field + " ('" + label->name + "') has no text label");
}
