// One line of the settings screen: shows a setting's value (and its fill, for a range) and changes
// it with its two buttons (Decrease, Increase). A key or pad binding's Increase waits for the next
// key or button and binds it, refusing one that the menus or another action use. A row for a
// setting of the other kind of device (the mouse on a phone, tilt on a desktop) hides itself.
#pragma once

#include "runtime/input/Input.h"
#include "runtime/scene/Component.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"

#include <string>

class SettingRow : public rt::Component {
public:
    std::string setting;
    rt::Ref<rt::Text> value;
    rt::Ref<rt::Slider> fill;
    // How a range shows: "percent" (80 %) or "factor" (x1.2).
    std::string format = "percent";

    void Awake() override;
    void OnEnable() override { Refresh(); }
    void OnDisable() override;
    void Update() override;

    void Decrease();
    void Increase();
    // Shows the stored value.
    void Refresh();
    bool capturing() const { return capturing_; }
    // The text a value shows as (for a binding: the key's or button's name).
    std::string ValueText() const;
    // Whether a setting is for the device the game runs on (the mouse's not on a phone, tilt's not
    // on a desktop).
    static bool ForThisDevice(const std::string& setting);

private:
    void StopCapture();
    void Changed();

    bool capturing_ = false;
    std::int64_t captureFrame_ = -1;  // the press that began the wait is not the key it waits for
};
