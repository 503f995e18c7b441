// Shows the screen size in two text labels, once, as the scene starts.
#pragma once

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

#include <string>

class ResolutionDebug : public rt::Component {
public:
    // Scene-set: objects carrying the text labels.
    rt::Ref<rt::GameObject> m_WidthLabel;
    rt::Ref<rt::GameObject> m_HeightLabel;

    void Start() override;

private:
    void SetLabel(const rt::Ref<rt::GameObject>& label, const std::string& text, const char* field);
};
