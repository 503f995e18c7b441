// The settings screen.
#include "debug/SettingsPanel.h"

#include "climb/ControllerManager.h"
#include "climb/TowerControllerMobile.h"
#include "core/GameSettings.h"
#include "debug/SettingRow.h"
#include "runtime/input/Input.h"
#include "runtime/platform/Platform.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/RectTransform.h"

namespace {
// Manages the settings pages as a group, while each SettingRow handles its own value. Awake hides
// what does not belong to the device, and OnEnable then shows the last chosen page, so Stack
// already sees which rows are active. Changes that touch several settings end in RefreshAll.
const bool registered = rt::RegisterComponent<SettingsPanel>("SettingsPanel")
                            .Field("pages", &SettingsPanel::pages)
                            .Field("tabs", &SettingsPanel::tabs)
                            .Field("phoneOnly", &SettingsPanel::phoneOnly)
                            .Field("columns", &SettingsPanel::columns)
                            .Field("rowHeight", &SettingsPanel::rowHeight)
                            .Field("tabColor", &SettingsPanel::tabColor)
                            .Field("activeTabColor", &SettingsPanel::activeTabColor)
                            .Method("ShowTab", &SettingsPanel::ShowTab)
                            .Method("RestoreDefaults", &SettingsPanel::RestoreDefaults)
                            .Method("Calibrate", &SettingsPanel::Calibrate)
                            .Done();
}

// Before the rows wake and before anything is laid out, so the first frame shows them in place.
void SettingsPanel::Awake() {
    if (!rt::Platform::IsMobile())
        for (auto& o : phoneOnly)
            if (o) o->SetActive(false);
    for (SettingRow* row : gameObject().GetComponentsInChildren<SettingRow>(true))
        if (!SettingRow::ForThisDevice(row->setting)) row->gameObject().SetActive(false);
}

void SettingsPanel::OnEnable() { ShowTab(shown_); }

void SettingsPanel::Stack() {
    for (auto& column : columns) {
        if (!column) continue;
        float y = 0.f;
        for (rt::Transform* child : column->transform().children()) {
            // Hidden rows take no height. With rowHeight 58 the shown ones stand at 0, -58 and
            // -116, whatever lies hidden between them.
            if (!child->gameObject().activeSelf()) continue;
            if (auto* rect = child->gameObject().GetComponent<rt::RectTransform>()) rect->anchoredPosition.y = -y;
            y += rowHeight;
        }
    }
}

void SettingsPanel::ShowTab(int page) {
    if (pages.empty()) return;
    // An out-of-range page goes to the nearest one: with 3 pages, 7 becomes 2 and -1 becomes 0.
    shown_ = std::clamp(page, 0, static_cast<int>(pages.size()) - 1);
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i]) pages[i]->SetActive(static_cast<int>(i) == shown_);
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i]) tabs[i]->color = static_cast<int>(i) == shown_ ? activeTabColor : tabColor;
    Stack();
}

void SettingsPanel::RestoreDefaults() {
    GameSettings::RestoreDefaults();
    RefreshAll();
}

void SettingsPanel::Calibrate() {
    // One reading supplies both offsets, so they belong to the same moment. The z axis is not
    // stored.
    const glm::vec3 a = rt::Input::acceleration();
    GameSettings::Set("tilt_offset_x", a.x);
    GameSettings::Set("tilt_offset_y", a.y);
    RefreshAll();
}

void SettingsPanel::RefreshAll() {
    // Rows on pages not shown need no care here, because SettingRow refreshes itself in OnEnable.
    for (SettingRow* row : gameObject().GetComponentsInChildren<SettingRow>()) row->Refresh();
    // Without a controller manager, or with another kind of tower controller, this step is
    // skipped.
    if (ControllerManager* cm = ControllerManager::Instance())
        if (auto* phone = dynamic_cast<TowerControllerMobile*>(cm->GetTowerController())) phone->MeasureAreas();
}
