// Picks the phone or the desktop controller of the tower and enables it.
#pragma once

#include "runtime/scene/Component.h"

class ControllerBase;

class ControllerManager : public rt::Component {
public:
    rt::Ref<ControllerBase> towerController;

    static ControllerManager* Instance() { return mInstance.get(); }
    ControllerBase* GetTowerController() const { return towerController.get(); }

    void Awake() override;
    void OnApplicationQuit() override;

private:
    static inline rt::Ref<ControllerManager> mInstance;
};
