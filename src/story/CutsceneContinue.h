// The continue button of a cutscene: each press steps its manager on.
#pragma once

#include "runtime/log/Log.h"
#include "runtime/scene/Component.h"
#include "story/CutsceneManager.h"

// Shared by the buttons of the plain and the dragon's cutscene, which differ in their manager.
template <class Manager>
class CutsceneContinueOf : public rt::Component {
public:
    rt::Ref<rt::GameObject> m_Manager;  // carries the manager
    rt::Ref<Manager> m_CutsceneManager;

    void Start() override {
        m_CutsceneManager = m_Manager ? m_Manager->GetComponent<Manager>() : nullptr;
        if (!m_CutsceneManager)
            rt::Log::Error("'" + gameObject().name + "': the continue button's m_Manager carries no manager of its cutscene");
    }
    void OnClick() {
        if (m_CutsceneManager) m_CutsceneManager->ShowNextText();
    }
};

class CutsceneContinue : public CutsceneContinueOf<CutsceneManager> {};
