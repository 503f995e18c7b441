// A story cutscene of text panels: after a short delay the first panel shows, each press of the
// continue button brings the next, and the press after the last leaves through the loading screen
// for the level the cutscene stands before.
#pragma once

#include <string>
#include <vector>

#include "runtime/scene/Component.h"

class CutsceneManager : public rt::Component {
public:
    std::vector<rt::Ref<rt::GameObject>> m_PopUps;  // the panels, in reading order
    std::string m_DestinationLevel;
    rt::Ref<rt::GameObject> m_TextParent;  // holds the panels and the continue button
    float m_TimeToDelayPopUps = 0.f;
    int m_PopUpCount = 0;
    int m_Counter = 0;  // the next panel to show

    void Start() override;

    // The continue button's press.
    virtual void ShowNextText();

protected:
    rt::Co TextDelay(float time);
    // Hides every panel but `index`.
    void ShowOnlyPanel(int index);
    void ShowPanel(int index, bool shown);
    void Leave();
};
