// mobileDeviceSettings and ResolutionDebug act once, before their first frame.
#include "debug/ResolutionDebug.h"
#include "debug/mobileDeviceSettings.h"
#include "runtime/log/Log.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Text.h"

#include <gtest/gtest.h>

namespace {

// Creates a component on a fresh object, sets its fields and steps the engine, since the work
// under test happens when the component starts and not when it is added. Results are read back
// from the screen settings, the label texts and the captured log.
class DeviceSettingsTest : public ::testing::Test {
protected:
    rt::Engine engine;
};

TEST_F(DeviceSettingsTest, MobileDeviceSettingsFixesFrameRateAndSleep) {
    // Starts from values other than the expected ones, so the change can be seen.
    rt::Screen::SetTargetFrameRate(30);
    rt::Screen::SetSleepTimeout(rt::SleepTimeout::SystemSetting);
    rt::GameObject::Create("Settings")->AddComponent<mobileDeviceSettings>();
    // Still 30 here: adding the component changes nothing until a frame runs.
    EXPECT_EQ(rt::Screen::targetFrameRate(), 30);
    engine.Step();
    EXPECT_EQ(rt::Screen::targetFrameRate(), 60);
    EXPECT_EQ(rt::Screen::sleepTimeout(), rt::SleepTimeout::NeverSleep);
}

TEST_F(DeviceSettingsTest, ResolutionLabelsShowTheSizeAtStartOnly) {
    rt::Screen::SetSize(1024, 600);
    auto* width = rt::GameObject::Create("Width")->AddComponent<rt::Text>();
    auto* height = rt::GameObject::Create("Height")->AddComponent<rt::Text>();
    auto* debug = rt::GameObject::Create("Debug")->AddComponent<ResolutionDebug>();
    debug->m_WidthLabel = width;
    debug->m_HeightLabel = height;
    engine.Step();
    EXPECT_EQ(width->text, "Width: 1024");
    EXPECT_EQ(height->text, "Height: 600");
    rt::Screen::SetSize(800, 480);  // a resize later is not shown
    engine.StepFrames(2);
    EXPECT_EQ(width->text, "Width: 1024");
}

TEST_F(DeviceSettingsTest, ResolutionDebugCopesWithMissingLabels) {
    auto* height = rt::GameObject::Create("Height")->AddComponent<rt::Text>();
    auto* debug = rt::GameObject::Create("Debug")->AddComponent<ResolutionDebug>();
    debug->m_HeightLabel = height;
    rt::LogCapture log;
    engine.Step();
    EXPECT_TRUE(log.Contains("m_WidthLabel is not set"));
    // The missing width label is logged and does not keep the height from being written.
    EXPECT_EQ(height->text, "Height: 720");
    // A label destroyed before the scene starts counts as absent.
    auto* gone = rt::GameObject::Create("Gone")->AddComponent<rt::Text>();
    auto* late = rt::GameObject::Create("Late")->AddComponent<ResolutionDebug>();
    late->m_WidthLabel = gone;
    late->m_HeightLabel = height;
    // Disabling holds back the start while the next step carries out the destruction, so on being
    // enabled the component meets a label that was set but is gone.
    late->SetEnabled(false);
    rt::Destroy(&gone->gameObject());
    engine.Step();
    late->SetEnabled(true);
    engine.Step();
    // The object's name in the text keeps the earlier warning from 'Debug' out of the count.
    EXPECT_EQ(log.Count("ResolutionDebug on 'Late': m_WidthLabel is not set"), 1);
}

}  // namespace
