// The settings screen: its pages (sound and display, controls, accessibility) behind tab buttons,
// the rows of every page, "defaults", and the phone's tilt calibration. The same panel is a scene of
// its own ("Settings") and an overlay of the pause menu.
#pragma once

#include "runtime/scene/Component.h"
#include "runtime/ui/Image.h"

#include <vector>

class SettingsPanel : public rt::Component {
public:
    std::vector<rt::Ref<rt::GameObject>> pages;
    std::vector<rt::Ref<rt::Image>> tabs;  // one per page, tinted while its page shows
    std::vector<rt::Ref<rt::GameObject>> phoneOnly;
    // Columns of rows: the shown rows of each stand one under another from its top, without the
    // gaps of rows hidden for the other kind of device.
    std::vector<rt::Ref<rt::GameObject>> columns;
    float rowHeight = 58.f;
    rt::Color tabColor{0.2f, 0.25f, 0.35f, 1.f};
    rt::Color activeTabColor{0.23f, 0.51f, 0.96f, 1.f};

    void Awake() override;
    void OnEnable() override;

    void ShowTab(int page);
    void RestoreDefaults();
    // The phone's present tilt counts as level from now on.
    void Calibrate();
    // Every row shows its stored value again; the play scene's controls follow the settings.
    void RefreshAll();
    int shownPage() const { return shown_; }

private:
    void Stack();
    int shown_ = 0;
};
