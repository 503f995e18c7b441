// The player's settings: kept in the saved state under keys of their own and read back after a
// restart, applied at once (the mixer groups, the frame pacing, the window, the text size, the
// bindings), held to their ranges, and put back by "defaults".
#include "core/GameSettings.h"

#include "runtime/audio/AudioMixerGroup.h"
#include "runtime/data/StringTable.h"
#include "runtime/input/Input.h"
#include "runtime/platform/DisplayMode.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/Engine.h"
#include "runtime/ui/TextScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

// The group is looked up by name and used without a null check, so the name must be that of an
// existing group.
float Volume(const char* group) { return rt::AudioMixerGroup::Find(group)->volume; }

// Settings act on state shared by the whole process, so each test starts from an empty store in
// its own directory and the destructor puts the defaults back. The engine is a member and
// therefore exists before the constructor body applies the settings.
class GameSettingsTest : public ::testing::Test {
protected:
    GameSettingsTest() {
        // The process id keeps test processes running side by side out of each other's files.
        // Clearing the directory first removes what an earlier run with the same id may have left.
        dir = std::filesystem::temp_directory_path() / ("quendral-settings-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Open();
    }
    ~GameSettingsTest() override {
        GameSettings::SetFocusMuted(false);
        // The store is uninstalled before it is freed, so Prefs never points at a dead one.
        // ApplyAll then runs with no store and so finds only defaults, and the directory goes
        // last, once the store is closed.
        rt::Prefs::Install(nullptr);
        store.reset();
        GameSettings::ApplyAll();  // the defaults again, for whatever runs next
        rt::DisplayMode::Reset();
        std::filesystem::remove_all(dir);
    }
    // The game starting: the store read from its file, the settings applied.
    void Open() {
        rt::Prefs::Install(nullptr);
        // The new store is built before the assignment frees the old one. A test that wants the
        // file closed and read afresh therefore resets the store before calling this, as the
        // restart below does.
        store = std::make_unique<rt::PrefStore>(dir / "prefs.db");
        rt::Prefs::Install(store.get());
        GameSettings::ApplyAll();
    }

    std::filesystem::path dir;
    std::unique_ptr<rt::PrefStore> store;
    rt::Engine engine;
};

TEST_F(GameSettingsTest, ChangesApplyAtOnceAndSurviveARestart) {
    EXPECT_EQ(Volume("Music"), 1.f);
    EXPECT_EQ(rt::DisplayMode::pacingRate(), 60);
    ASSERT_TRUE(GameSettings::Set("music_volume", 0.3f));
    ASSERT_TRUE(GameSettings::Set("effects_volume", 0.6f));
    // This is the index of a choice, not a rate: 0 paces at 30 frames a second and 2 is uncapped.
    // The text scale works the same way, with index 2 standing for a factor of 1.5.
    ASSERT_TRUE(GameSettings::Set("frame_cap", 0));
    ASSERT_TRUE(GameSettings::Set("text_scale", 2));
    ASSERT_TRUE(GameSettings::Set("key_potion", static_cast<float>(rt::Key::P)));
    EXPECT_NEAR(Volume("Music"), 0.3f, 1e-6f);
    EXPECT_NEAR(Volume("Effects"), 0.6f, 1e-6f);
    EXPECT_EQ(rt::DisplayMode::pacingRate(), 30);
    EXPECT_EQ(rt::TextScale::factor(), 1.5f);

    // A restart: the process's state is back to its defaults, the store comes from the disk.
    rt::AudioMixerGroup::Find("Music")->volume = 1.f;
    // Without putting these back by hand, the checks after the restart could pass on values still
    // left in memory.
    rt::TextScale::Set(1.f);
    rt::DisplayMode::Reset();
    rt::Input::ClearKeyRemaps();
    store.reset();
    Open();
    EXPECT_TRUE(store->HasKey("settings.music_volume"));
    EXPECT_NEAR(Volume("Music"), 0.3f, 1e-6f);
    EXPECT_NEAR(Volume("Effects"), 0.6f, 1e-6f);
    EXPECT_EQ(rt::DisplayMode::pacingRate(), 30);
    EXPECT_EQ(rt::TextScale::factor(), 1.5f);
    rt::Input::SetKey(rt::Key::P, true);
    engine.Step();
    // The binding works as a remap, so code goes on asking for S whichever key the player chose.
    // The press is seen only in the frame after it was set, hence the single step.
    EXPECT_TRUE(rt::Input::GetKeyDown(rt::Key::S)) << "P drinks the potion as S does";
    rt::Input::SetKey(rt::Key::P, false);

    ASSERT_TRUE(GameSettings::Set("mute", 1));
    EXPECT_EQ(Volume("Music"), 0.f);
    EXPECT_EQ(Volume("Effects"), 0.f);
    // Mute has to be cleared along with the volumes, or both groups would stay at 0 instead of
    // returning to 1.
    GameSettings::RestoreDefaults();
    EXPECT_EQ(Volume("Music"), 1.f);
    EXPECT_EQ(Volume("Effects"), 1.f);
    EXPECT_EQ(rt::DisplayMode::pacingRate(), 60);
    EXPECT_EQ(rt::TextScale::factor(), 1.f);
    EXPECT_EQ(GameSettings::Index("key_potion"), static_cast<int>(rt::Key::S));
    EXPECT_EQ(rt::DisplayMode::TakeWindowSizeRequest(), std::make_pair(1280, 720)) << "the window's size too";
}

TEST_F(GameSettingsTest, ValuesAreHeldToTheirRangesAndDamagedOnesReadAsDefaults) {
    struct Case {
        const char* name;
        float set;
        float reads;
    };
    // Out of range values are pulled in rather than refused, so Set still returns true. Volumes
    // and sensitivity also snap to tenths (0.46 to 0.5, 1.26 to 1.3), a choice goes to its last
    // index (7 to 2), and the tilt offset keeps its finer value.
    const Case cases[] = {
        {"music_volume", 1.7f, 1.f},    {"music_volume", -3.f, 0.f},   {"music_volume", 0.46f, 0.5f},
        {"mouse_sensitivity", 0.f, 0.5f}, {"mouse_sensitivity", 1.26f, 1.3f}, {"frame_cap", 7.f, 2.f},
        {"mute", 0.7f, 1.f},            {"touch_area_size", -1.f, 0.f}, {"tilt_offset_x", 0.123f, 0.123f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + std::to_string(c.set));
        ASSERT_TRUE(GameSettings::Set(c.name, c.set));
        EXPECT_NEAR(GameSettings::Get(c.name), c.reads, 1e-5f);
    }
    EXPECT_FALSE(GameSettings::Set("no_such_setting", 1.f));
    // NaN compares false with both ends of a range, so it cannot be pulled in and is refused.
    EXPECT_FALSE(GameSettings::Set("music_volume", std::nanf("")));
    // Stored by an older game or a damaged file: the default applies.
    rt::Prefs::SetFloat("settings.music_volume", 40.f);
    // Both values are written straight to Prefs, past the checks in Set, so Get has to judge what
    // it reads.
    rt::Prefs::SetString("settings.effects_volume", "loud");
    EXPECT_EQ(GameSettings::Get("music_volume"), 1.f);
    EXPECT_EQ(GameSettings::Get("effects_volume"), 1.f);
    // Choices wrap when stepped.
    GameSettings::Set("frame_cap", 2);
    // With three choices, one step up from index 2 lands on 0, and one step down from 0 lands on
    // 2.
    GameSettings::Step("frame_cap", 1);
    EXPECT_EQ(GameSettings::Index("frame_cap"), 0);
    GameSettings::Step("frame_cap", -1);
    EXPECT_EQ(GameSettings::Index("frame_cap"), 2);
    EXPECT_EQ(rt::DisplayMode::pacingRate(), 0) << "uncapped: the screen's own rate paces";
    // An unknown language keeps the texts English.
    GameSettings::SetText("language", "xx");
    EXPECT_EQ(rt::StringTable::language(), "en");
}

TEST_F(GameSettingsTest, ABindingMayNotTakeAMenuKeyOrAnotherActionsKeyOrButton) {
    using rt::Key;
    EXPECT_FALSE(GameSettings::Set("key_potion", static_cast<float>(Key::A))) << "the attack's own key";
    EXPECT_FALSE(GameSettings::Set("key_potion", static_cast<float>(Key::UpArrow))) << "menus move by it";
    EXPECT_FALSE(GameSettings::Set("key_dash", static_cast<float>(Key::Escape)));
    // Escape was refused for the dash just above, but an action may always keep the key it has by
    // default.
    EXPECT_TRUE(GameSettings::Set("key_pause", static_cast<float>(Key::Escape))) << "its own key";
    EXPECT_TRUE(GameSettings::Set("key_attack", static_cast<float>(Key::J)));
    // The check goes by the bindings as they stand now, so J is refused only because the attack
    // was moved to it first.
    EXPECT_FALSE(GameSettings::Set("key_potion", static_cast<float>(Key::J))) << "taken by the attack now";
    EXPECT_EQ(GameSettings::Index("key_potion"), static_cast<int>(Key::S)) << "a refused binding changes nothing";

    using rt::GamepadButton;
    EXPECT_FALSE(GameSettings::Set("pad_dash", static_cast<float>(GamepadButton::DPadUp)));
    EXPECT_FALSE(GameSettings::Set("pad_dash", static_cast<float>(GamepadButton::X))) << "the attack's button";
    EXPECT_TRUE(GameSettings::Set("pad_dash", static_cast<float>(GamepadButton::RightShoulder)));
    rt::Input::SetGamepadButton(GamepadButton::RightShoulder, true);
    engine.Step();
    // Code asks for the button by its name, so the newly bound bumper has to answer under "Jump".
    EXPECT_TRUE(rt::Input::GetButtonDown("Jump")) << "the bumper dashes";
}

}  // namespace
