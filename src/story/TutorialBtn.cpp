// Answering the tutorial's question.
#include "story/TutorialBtn.h"

#include "runtime/scene/TypeRegistry.h"
#include "story/StoryUi.h"
#include "story/Tutorial.h"

namespace {
const bool registered = rt::RegisterComponent<TutorialBtn>("TutorialBtn")
                            .Field("m_PlayTutorial", &TutorialBtn::m_PlayTutorial)
                            .Field("m_Buttons", &TutorialBtn::m_Buttons)
                            .Field("m_Arrow", &TutorialBtn::m_Arrow)
                            .Method("OnClick", &TutorialBtn::OnClick)
                            .Done();
}

void TutorialBtn::OnClick() {
    if (m_PlayTutorial) {
        // The menu's other buttons stay shut: the arrow shows the one way on.
        Tutorial::m_PlayTutorial = true;
        storyui::Show(m_Arrow, true);
        return;
    }
    storyui::SetClickable(m_Buttons, true);
    Tutorial::m_PlayTutorial = false;
    storyui::Show(m_Arrow, false);
}
