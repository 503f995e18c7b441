// Erasing all data from the main menu by injected clicks: the confirmation, which can keep the
// progress; the erase, straight into the start-up scene with an empty store (on disk too); and the
// start that follows, which is a first run: the tutorial armed, the story button into character
// creation, the share invitation's count begun again.
#include "core/ConstStrings.h"
#include "economy/Bank.h"
#include "levels/Loading.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/input/Input.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/scene/Engine.h"
#include "social/PleaseRate.h"
#include "story/Tutorial.h"
#include "support/UiInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

class EraseDataTest : public ::testing::Test {
protected:
    EraseDataTest() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = std::make_unique<rt::PrefStore>(dir / "prefs.db");
        rt::Prefs::Install(store.get());
        Loading::m_DestinationLevel.clear();
        Tutorial::m_PlayTutorial = false;
        engine.GetSystem<rt::RenderSystem>();
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    }
    ~EraseDataTest() override {
        // Character creation, reached with the tutorial armed, leaves its destination behind.
        Loading::m_DestinationLevel.clear();
        Tutorial::m_PlayTutorial = false;
        PleaseRate::m_LaunchCounted = false;
        rt::Prefs::Install(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
    }
    bool Until(const std::string& scene, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f) && engine.activeSceneName() != scene; ++i) engine.Step();
        return engine.activeSceneName() == scene;
    }
    bool Shown(const std::string& path) {
        rt::GameObject* o = rt::GameObject::Find(path);
        return o && o->activeInHierarchy();
    }

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quendral-erase-" + std::to_string(getpid()));
    std::unique_ptr<rt::PrefStore> store;
    rt::Engine engine;
};

TEST_F(EraseDataTest, EraseDataAsksFirstThenStartsOverAsAFirstRun) {
    // A player well on the way.
    rt::Prefs::SetString(ConstStrings::CharacterName, "Ada");
    rt::Prefs::SetInt(ConstStrings::CharacterGender, ConstStrings::Female);
    rt::Prefs::SetFloat(ConstStrings::WalletMoney, 1234.f);
    rt::Prefs::SetFloat(ConstStrings::BankMoney, 20000.f);
    rt::Prefs::SetInt("Level1", 1);
    rt::Prefs::SetInt("Level2", 1);
    rt::Prefs::SetInt("ShowFacebookPopUp", 2);
    rt::Prefs::SetString("did", "abc");
    ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
    engine.StepFrames(60);

    // The menu's button only asks; keeping the progress changes nothing.
    EXPECT_FALSE(Shown("Menu/ErasePanel"));
    uitest::Click(engine, "Menu/EraseData");
    ASSERT_TRUE(Shown("Menu/ErasePanel"));
    uitest::Click(engine, "Menu/ErasePanel/Window/Cancel");
    EXPECT_FALSE(Shown("Menu/ErasePanel"));
    engine.StepFrames(30);
    EXPECT_EQ(engine.activeSceneName(), "MainMenu");
    EXPECT_EQ(rt::Prefs::GetString(ConstStrings::CharacterName), "Ada");

    uitest::Click(engine, "Menu/EraseData");
    uitest::Click(engine, "Menu/ErasePanel/Window/Confirm", 1);
    EXPECT_EQ(engine.activeSceneName(), "Splash") << "at once, with no fade";
    for (const char* key : {ConstStrings::CharacterName, ConstStrings::CharacterGender, ConstStrings::WalletMoney,
                            ConstStrings::BankMoney, "Level1", "Level2", "ShowFacebookPopUp", "did"})
        EXPECT_FALSE(rt::Prefs::HasKey(key)) << key;
    EXPECT_FLOAT_EQ(Bank::Instance().GetWalletMoney(), 0.f);
    EXPECT_FLOAT_EQ(Bank::Instance().GetDepositMoney(), 0.f);
    EXPECT_TRUE(Tutorial::m_PlayTutorial);

    // The start-up scene leads on as on a first run.
    ASSERT_TRUE(Until("MainMenu", 5.f));
    EXPECT_TRUE(Tutorial::m_PlayTutorial) << "no character: the tutorial is armed again";
    engine.StepFrames(60);
    EXPECT_EQ(rt::Prefs::GetInt("ShowFacebookPopUp"), 1) << "the invitation's count starts over";
    engine.StepSeconds(3.f);
    EXPECT_FALSE(Shown("Menu/SharePopUp")) << "a first visit shows no invitation";
    ASSERT_TRUE(Shown("Menu/TutorialQuestion")) << "a first run is asked about the guided tutorial";
    uitest::Click(engine, "Menu/TutorialQuestion/Window/No");
    uitest::Click(engine, "Menu/Story");
    ASSERT_TRUE(Until("CharacterCreation", 2.5f));

    // Nothing erased comes back from the disk.
    rt::Prefs::Install(nullptr);
    store.reset();
    rt::PrefStore reopened(dir / "prefs.db");
    for (const char* key : {ConstStrings::CharacterName, ConstStrings::WalletMoney, "Level2", "did"})
        EXPECT_FALSE(reopened.HasKey(key)) << key;
}

}  // namespace
