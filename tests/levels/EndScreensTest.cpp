// The win screen's components when it is first shown: the jingle, banking the run, the ability
// buttons going away, the coin read-out and the unlocking of the next level.
#include <string>

#include "economy/Bank.h"
#include "economy/OnEnablePutCoinsInWallet.h"
#include "levels/LevelCompleteAudio.h"
#include "levels/UpdateLevels.h"
#include "support/PlayRig.h"

namespace {

using playtest::PlayTest;

class EndScreensTest : public PlayTest {};

TEST_F(EndScreensTest, TheWinScreenBanksOnceUnlocksTheNextLevelAndCheers) {
    BuildRig();
    AddHud();
    ListenForSounds();
    engine.Step();
    CoinTracker::NumCoins = 42.f;
    Bank::Instance().SetWalletMoney(100.f);

    auto* screen = rt::GameObject::Create("LevelWon");
    screen->SetActive(false);
    screen->AddComponent<LevelCompleteAudio>();
    screen->AddComponent<OnEnablePutCoinsInWallet>();
    screen->AddComponent<UpdateLevels>()->m_LevelToUnlock = 2;
    rt::Text* coins = Label("Coins", screen);
    coins->gameObject().AddComponent<CoinTracker>();

    rt::LogCapture log;
    screen->SetActive(true);
    engine.Step();
    EXPECT_EQ(SoundsPlayed(log, "LevelComplete"), 1);
    EXPECT_EQ(Bank::Instance().GetWalletMoney(), 142.f);
    EXPECT_EQ(Bank::Instance().GetInGameCollectedMoney(), 42.f);
    EXPECT_EQ(rt::Prefs::GetInt("Level2"), 1);
    EXPECT_EQ(coins->text, "42");
    EXPECT_EQ(rt::GameObject::Find("RunCoins")->GetComponent<rt::Text>()->text, "0");
    EXPECT_TRUE(ability->deactivated);
    EXPECT_EQ(ability->guiOffCalls, 1);

    // Shown again (the avatar died during the rain, then the outro): set-up does not run twice.
    screen->SetActive(false);
    engine.Step();
    screen->SetActive(true);
    engine.StepFrames(2);
    EXPECT_EQ(Bank::Instance().GetWalletMoney(), 142.f);
    EXPECT_EQ(SoundsPlayed(log, "LevelComplete"), 1);
}

TEST_F(EndScreensTest, UpdateLevelsUnlocksOneLevelOrCompletesTheStory) {
    const struct {
        int level;
        const char* key;  // the one key written, or none
    } cases[] = {{1, "Level1"}, {2, "Level2"}, {16, "Level16"}, {17, "StoryModeCompleted"},
                 {0, nullptr},  {18, nullptr}, {-4, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        rt::Prefs::DeleteAll();
        rt::GameObject::Create("Unlocker")->AddComponent<UpdateLevels>()->m_LevelToUnlock = c.level;
        engine.Step();
        std::vector<std::string> written;
        for (int n = 0; n <= 18; ++n)
            if (rt::Prefs::HasKey("Level" + std::to_string(n))) written.push_back("Level" + std::to_string(n));
        if (rt::Prefs::HasKey("StoryModeCompleted")) written.push_back("StoryModeCompleted");
        EXPECT_EQ(written, c.key ? std::vector<std::string>{c.key} : std::vector<std::string>{});
        if (c.key) {
            EXPECT_EQ(rt::Prefs::GetInt(c.key), 1);
        }
    }
}

}  // namespace
