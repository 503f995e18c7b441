// Screen size labels.
#include "debug/ResolutionDebug.h"

#include "runtime/log/Log.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Start reads the screen's width and height once and hands each to SetLabel, so a later resize
// does not show.
const bool registered = rt::RegisterComponent<ResolutionDebug>("ResolutionDebug")
                            .Field("m_WidthLabel", &ResolutionDebug::m_WidthLabel)
                            .Field("m_HeightLabel", &ResolutionDebug::m_HeightLabel)
                            .Done();
}  // namespace

void ResolutionDebug::Start() {
    SetLabel(m_WidthLabel, "Width: " + std::to_string(rt::Screen::width()), "m_WidthLabel");
    SetLabel(m_HeightLabel, "Height: " + std::to_string(rt::Screen::height()), "m_HeightLabel");
}

void ResolutionDebug::SetLabel(const rt::Ref<rt::Text>& label, const std::string& text, const char* field) {
    // A missing label is logged with its object and field name, and only that label is skipped:
    // the other one is still filled.
    if (!label) {
        rt::Log::Error("ResolutionDebug on '" + name() + "': " + field + " is not set");
        return;
    }
    label->SetText(text);
}
