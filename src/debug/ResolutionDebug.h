// Shows the screen size in two text labels, once, as the scene starts.
#pragma once

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Text.h"

#include <string>

class ResolutionDebug : public rt::Component {
public:
    // Scene-set text labels.
    rt::Ref<rt::Text> m_WidthLabel;
    rt::Ref<rt::Text> m_HeightLabel;

    void Start() override;

private:
    void SetLabel(const rt::Ref<rt::Text>& label, const std::string& text, const char* field);
};
