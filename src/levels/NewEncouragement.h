// One encouraging message on the loading screen, as text in a label (chosen as Encouragement
// chooses its objects).
#pragma once

#include <string>
#include <vector>

#include "runtime/scene/Component.h"

namespace rt {
class Text;
}

class NewEncouragement : public rt::Component {
public:
    rt::Ref<rt::GameObject> m_EncouragementParent;  // optional
    rt::Ref<rt::Text> m_EncouragementText;          // optional
    std::vector<std::string> m_PreLevelCompletionEncouragements;
    std::vector<std::string> m_PreDragonEncouragements;
    std::vector<std::string> m_AfterDragonEncouragements;
    int m_RandomNumber = 0;
    std::string m_DestinationLevel;

    void Start() override;
};
