// mobileDeviceSettings and ResolutionDebug act once, before their first frame.
#include "debug/ResolutionDebug.h"
#include "debug/mobileDeviceSettings.h"
#include "runtime/log/Log.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

#include <gtest/gtest.h>

namespace {

// Stands in for a text label: any component with a registered text field named "text".
class FakeLabel : public rt::Component {
public:
    std::string text = "unset";
};
const bool registered = rt::RegisterComponent<FakeLabel>("DeviceSettingsTestLabel").Field("text", &FakeLabel::text).Done();

class DeviceSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { rt::Screen::Reset(); }
    void TearDown() override { rt::Screen::Reset(); }
    rt::Engine engine;
};

TEST_F(DeviceSettingsTest, MobileDeviceSettingsFixesFrameRateAndSleep) {
    rt::Screen::SetTargetFrameRate(30);
    rt::Screen::SetSleepTimeout(rt::SleepTimeout::SystemSetting);
    rt::GameObject::Create("Settings")->AddComponent<mobileDeviceSettings>();
    EXPECT_EQ(rt::Screen::targetFrameRate(), 30);
    engine.Step();
    EXPECT_EQ(rt::Screen::targetFrameRate(), 60);
    EXPECT_EQ(rt::Screen::sleepTimeout(), rt::SleepTimeout::NeverSleep);
}

TEST_F(DeviceSettingsTest, ResolutionLabelsShowTheSizeAtStartOnly) {
    rt::Screen::SetSize(1024, 600);
    auto* width = rt::GameObject::Create("Width")->AddComponent<FakeLabel>();
    auto* height = rt::GameObject::Create("Height")->AddComponent<FakeLabel>();
    auto* debug = rt::GameObject::Create("Debug")->AddComponent<ResolutionDebug>();
    debug->m_WidthLabel = &width->gameObject();
    debug->m_HeightLabel = &height->gameObject();
    engine.Step();
    EXPECT_EQ(width->text, "Width: 1024");
    EXPECT_EQ(height->text, "Height: 600");
    rt::Screen::SetSize(800, 480);  // a resize later is not shown
    engine.StepFrames(2);
    EXPECT_EQ(width->text, "Width: 1024");
}

TEST_F(DeviceSettingsTest, ResolutionDebugCopesWithMissingLabels) {
    auto* plain = rt::GameObject::Create("Plain");
    auto* height = rt::GameObject::Create("Height")->AddComponent<FakeLabel>();
    auto* debug = rt::GameObject::Create("Debug")->AddComponent<ResolutionDebug>();
    debug->m_WidthLabel = plain;  // no label on it
    debug->m_HeightLabel = &height->gameObject();
    rt::LogCapture log;
    engine.Step();
    EXPECT_TRUE(log.Contains("m_WidthLabel ('Plain') has no text label"));
    EXPECT_EQ(height->text, "Height: 720");
    auto* unset = rt::GameObject::Create("Debug2")->AddComponent<ResolutionDebug>();
    (void)unset;
    engine.Step();
    EXPECT_TRUE(log.Contains("m_HeightLabel is not set"));
}

}  // namespace
