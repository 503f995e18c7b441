// The whole story as a new player plays it, headless from an empty save: creation and the guided
// tutorial by clicks, every climb of the four worlds by the autopilot (a lost climb tried again by
// its fail screen, a few times at most), every boss after the wizard's words, the cutscenes and the
// loading screens on the way, the dragon's fly-by that gives the dash, the shop between worlds by its
// buttons (a life, the dash's next level, a hat, a deposit; later the dash's last level), the last dragon's way to the endless climb, and the harder
// endless climb from the main menu. One line per scene is printed; at the end the store holds every
// level, the finished story, the gold the run earned less what it spent, and the achievements won.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "climb/Autopilot.h"
#include "core/ConstStrings.h"
#include "e2e/CharacterFlow.h"
#include "e2e/StoryFlow.h"
#include "economy/Bank.h"
#include "runtime/platform/Screen.h"
#include "runtime/ui/Text.h"
#include "social/Achievement.h"

namespace {

// Follows the running scene from one frame to the next: for each scene the frames it ran, and on
// leaving it a line with the outcome the test noted and the wallet as the scene left it.
class SceneLog : public rt::Component {
public:
    void Update() override {
        const std::string& now = rt::Engine::Get().activeSceneName();
        if (now != scene) Close(now);
        ++frames;
    }
    void Close(const std::string& next) {
        if (!scene.empty()) {
            lines.push_back(Line(scene, frames, outcome.empty() ? "passed" : outcome));
            std::printf("%s\n", lines.back().c_str());
        }
        scene = next;
        frames = 0;
        outcome.clear();
    }
    static std::string Line(const std::string& scene, int frames, const std::string& outcome) {
        char line[256];
        std::snprintf(line, sizeof line, "%-18s %6.1f s  wallet %6.0f  %s", scene.c_str(), static_cast<float>(frames) / 60.f,
                      Bank::Instance().GetWalletMoney(), outcome.c_str());
        return line;
    }

    std::string scene, outcome;
    int frames = 0;
    std::vector<std::string> lines;
};

class FullStoryTest : public storye2e::StoryFlowTest {
protected:
    void SetUp() override {
        StoryFlowTest::SetUp();
        rt::GameObject* keeper = rt::GameObject::Create("SceneLog");
        log = keeper->AddComponent<SceneLog>();
        rt::DontDestroyOnLoad(keeper);
        rt::GameObject* p = rt::GameObject::Create("Autopilot");
        p->AddComponent<Autopilot>();
        rt::DontDestroyOnLoad(p);
        pilot = p;
        Pilot(false);
    }

    void Pilot(bool on) { pilot->SetActive(on); }
    static const char* Hud() { return Shown("Arena/PlayRig/HUD") ? "Arena/PlayRig/HUD" : "PlayRig/HUD"; }
    static bool Active(const std::string& path) {
        rt::GameObject* o = rt::GameObject::Find(path);
        return o && o->activeInHierarchy();
    }
    // A click where the player's hand would be: the autopilot, which holds the pointer, is let go
    // first and the widget is given a moment on screen.
    void Press(const std::string& path, int settle = 20) {
        const bool flying = pilot->activeSelf();
        Pilot(false);
        engine.StepFrames(settle);
        Click(path);
        Pilot(flying);
    }
    void Note(const std::string& outcome) {
        if (!log->outcome.empty()) log->outcome += ", ";
        log->outcome += outcome;
    }

    // From a click that leaves a scene, through the loading screen, a world's introduction or a
    // cutscene's pages (each answered as it asks), to `scene`.
    bool Through(const std::string& scene, float seconds = 20.f) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
            const std::string now = engine.activeSceneName();
            if (now == scene) return true;
            std::string button;
            if (now == "Loading") button = "LoadingUI/Continue";
            else if (now.rfind("World_", 0) == 0) button = "Intro/Climb";
            else if (now.rfind("Cutscene_", 0) == 0) button = "Story/Text/Continue";
            if (!button.empty() && Active(button)) {
                engine.StepFrames(now == "Loading" ? 1 : 30);
                if (Active(button)) Press(button, 1);
                // A page turns, or the scene fades out: the next answer waits for it.
                engine.StepFrames(now.rfind("Cutscene_", 0) == 0 ? 10 : 1);
                if (now.rfind("Cutscene_", 0) != 0) Until([&] { return engine.activeSceneName() != now || !Active(button); }, 3.f);
            } else {
                engine.Step();
            }
        }
        return engine.activeSceneName() == scene;
    }

    // The map's level button, then on to the level.
    bool FromTheMap(int level) {
        EXPECT_EQ(engine.activeSceneName(), "StoryMenu");
        Press("MapUI/Levels/L" + std::to_string(level), 60);
        return Through("Level_" + std::to_string(level));
    }

    // The climb or fight in the running scene, by the autopilot, to its win screen (or, on a pre-boss
    // roof, the scene the roof leads to). Panels that hold the game (the tutorial's, the wizard's,
    // the lightning's) are read and closed; a loss is tried again from the fail screen.
    bool Play(const std::string& leadsTo = "", int tries = 4) {
        const std::string scene = engine.activeSceneName();
        int losses = 0;
        Pilot(true);
        for (int frame = 0; frame < 60 * 400; ++frame) {
            if (!leadsTo.empty() && engine.activeSceneName() == leadsTo) break;
            if (engine.activeSceneName() != scene) {
                engine.Step();
                continue;
            }
            Mediator* m = Mediator::Instance();
            if (m && m->WinScreen && m->WinScreen->activeInHierarchy() && leadsTo.empty()) break;
            if (m && m->FailScreen && m->FailScreen->activeInHierarchy()) {
                ++losses;
                Note("lost");
                if (losses > tries) break;
                Press(std::string(Hud()) + "/LevelFailed/PlayAgain", 60);
                Until([] {
                    const Mediator* fresh = Mediator::Instance();
                    return fresh && fresh->FailScreen && !fresh->FailScreen->activeInHierarchy();
                }, 5.f);
                continue;
            }
            static const char* const kPopUps[] = {"One", "Two", "Three", "Four"};
            bool held = false;
            for (const char* n : kPopUps)
                if (Shown(std::string("Tutorial/PopUp") + n + "Standalone")) {
                    Press("Tutorial/Continue", 120);
                    engine.StepSeconds(0.3f);  // its fade
                    held = true;
                }
            if (Shown("WizardPopUp/PopUp/Fight")) {
                Press("WizardPopUp/PopUp/Fight", 120);
                Note("the wizard spoke");
                held = true;
            }
            if (Active("DragonFlyBy/DashPanels/DashPopUpStandalone")) {
                Press("DragonFlyBy/DashPanels/DashPopUpStandalone/Window/Go", 60);
                Note("the dragon flew by");
                held = true;
            }
            for (const char* panel : {"PlayRig/FirstTimeTutorials/AttackPanelStandalone",
                                      "Arena/PlayRig/FirstTimeTutorials/AttackPanelStandalone"})
                if (Active(panel)) {
                    Press(std::string(panel) + "/Close", 60);
                    held = true;
                }
            if (!held) engine.Step();
        }
        const bool won = leadsTo.empty() ? Mediator::Instance() && Mediator::Instance()->WinScreen->activeInHierarchy()
                                         : engine.activeSceneName() == leadsTo;
        if (won) {
            Note(losses ? "won after " + std::to_string(losses) + " tries again" : "won");
            engine.Step();  // the win screen's set-up, which banks the run
        }
        Pilot(false);
        return won;
    }

    // In the shop: the card on the tab, its purchase dialog's Buy; the price read off the dialog.
    float Buy(const std::string& tab, const std::string& card) {
        Press("Shop/Tabs/Tab" + tab, 6);
        Press("Shop/" + card, 6);
        const float price = std::stof(rt::GameObject::Find("Shop/Dialog/Window/Price")->GetComponent<rt::Text>()->text);
        const float before = Bank::Instance().GetWalletMoney();
        Press("Shop/Dialog/Window/Buy", 6);
        EXPECT_FLOAT_EQ(Bank::Instance().GetWalletMoney(), before - price) << card;
        spent += price;
        Note(card);
        return price;
    }
    // The bank's deposit panel: all the wallet holds, confirmed.
    void DepositAll() {
        Press("Shop/Tabs/TabBank", 6);
        Press("Shop/Bank/Actions/Deposit", 6);
        Press("Shop/DepositPanel/Window/All", 6);
        const float amount = Bank::Instance().GetWalletMoney();
        Press("Shop/DepositPanel/Window/Confirm", 6);
        Press("Shop/DepositPanel/Window/Close", 6);
        EXPECT_FLOAT_EQ(Bank::Instance().GetDepositMoney(), deposited + amount);
        deposited += amount;
        EXPECT_EQ(Bank::Instance().GetInGameCollectedMoney(), 0.f) << "all the wallet banked covers all the gathered gold";
        gathered = 0.f;
        Note("deposit " + std::to_string(static_cast<int>(amount)));
    }
    // What a play scene added to the wallet and the tally.
    void Earned(float before) {
        // Net of what the dash took from the wallet once the run's own coins ran out.
        const float coins = Bank::Instance().GetWalletMoney() - before;
        earned += coins;
        if (coins > 0.f) gathered += coins;
    }
    // A climb from its scene's start to its win screen, with its gold counted.
    void Climb(const std::string& leadsTo = "") {
        const float before = Bank::Instance().GetWalletMoney();
        const std::string scene = engine.activeSceneName();
        EXPECT_TRUE(Play(leadsTo)) << scene;
        Earned(before);
    }

    SceneLog* log = nullptr;
    rt::GameObject* pilot = nullptr;
    float earned = 0.f, spent = 0.f, deposited = 0.f, gathered = 0.f;
};

TEST_F(FullStoryTest, ANewPlayerPlaysTheWholeStoryAndTheEndlessClimbs) {
    // Start-up, the tutorial's question, creation.
    ASSERT_TRUE(engine.LoadSceneNow("Splash"));
    ASSERT_TRUE(UntilScene("MainMenu", 6.f));
    Press("Menu/TutorialQuestion/Window/Yes", 60);
    Press("Menu/Story", 2);
    ASSERT_TRUE(UntilScene("CharacterCreation", 3.f));
    chare2e::EnterCharacter(engine, 1, 3, "Wren");
    ASSERT_TRUE(UntilScene("StoryMenu", 3.f));
    EXPECT_GT(Bank::Instance().GetWalletMoney(), 0.f) << "a new character's gift";
    Earned(0.f);

    // The guided first level, back to the map, the shop's tour and the closing panel.
    ASSERT_TRUE(FromTheMap(1));
    Climb();
    Press(std::string(Hud()) + "/WinScreen/Menu");
    ASSERT_TRUE(UntilScene("StoryMenu", 3.f));
    Press("MapUI/Shop", 60);
    ASSERT_TRUE(UntilScene("Shop", 3.f));
    for (int i = 0; i < 3; ++i) Press("Shop/TutorialContinue", i == 0 ? 40 : 6);
    Press("Shop/Header/Back", 6);
    ASSERT_TRUE(UntilScene("StoryMenu", 3.f));
    Press("MapUI/TutorialEnd/Window/Close", 60);
    ASSERT_FALSE(Tutorial::m_PlayTutorial) << "the tutorial is over";

    // The Vale: its climbs by the win screens' next level and the cutscenes, the pre-boss roof into
    // the dragon's gate, the first boss.
    ASSERT_TRUE(FromTheMap(2));
    for (int level = 2; level <= 16; ++level) {
        SCOPED_TRACE(level);
        const std::string next = "Level_" + std::to_string(level + 1);
        if (level % 4 == 3) {
            // The pre-boss roof leads on by itself.
            Climb(level == 3 ? "Cutscene_3" : next);
            ASSERT_TRUE(Through(next)) << "into the boss fight";
            continue;
        }
        Climb();
        if (level == 16) break;
        if (level % 4 == 0 && level != 8) {
            // Between worlds by the map and the shop.
            Press(std::string(Hud()) + "/WinScreen/Menu");
            ASSERT_TRUE(UntilScene("StoryMenu", 3.f));
            Press("MapUI/Shop", 60);
            ASSERT_TRUE(UntilScene("Shop", 3.f));
            engine.StepFrames(40);
            if (level == 4) {
                Buy("Abilities", "Abilities/Life1");
                Buy("Abilities", "Abilities/Dash2");  // the dragon's fly-by gave the first
                Buy("Hats", "Hats/Hat1");
                DepositAll();
            } else {
                Buy("Abilities", "Abilities/Dash3");
                Buy("Abilities", "Abilities/Life1");
            }
            Press("Shop/Header/Back", 6);
            ASSERT_TRUE(UntilScene("StoryMenu", 3.f));
            ASSERT_TRUE(FromTheMap(level + 1));
            continue;
        }
        Press(std::string(Hud()) + "/WinScreen/PlayAgain");
        ASSERT_TRUE(Through(next)) << "the win screen's way on";
    }

    // The last dragon's win screen leads to the endless climb; it ends with a fall once the pointer
    // is held at the window's edge.
    EXPECT_EQ(rt::Prefs::GetInt("StoryModeCompleted"), 1);
    Press("Arena/PlayRig/HUD/WinScreen/PlayAgain");
    ASSERT_TRUE(UntilScene("Endless", 5.f));
    for (const char* endless : {"Endless", "Endless_Harder"}) {
        SCOPED_TRACE(endless);
        if (std::string(endless) == "Endless_Harder") {
            Press("Menu/EndlessHarder", 60);
            ASSERT_TRUE(Through(endless));
        }
        const float before = Bank::Instance().GetWalletMoney();
        Pilot(true);
        engine.StepFrames(2);  // the autopilot's figures start afresh in the new scene
        // A climb past three hundred feet (an achievement the first time).
        const Autopilot* flying = pilot->GetComponent<Autopilot>();
        Until([&] { return flying->climbed() >= 300.f || Shown("EndlessEnd/Panel"); }, 120.f);
        Note("climbed " + std::to_string(static_cast<int>(flying->climbed())) + " ft");
        Pilot(false);
        // Then the pointer thrown from one edge to the other, until a jump misses.
        int frame = 0;
        ASSERT_TRUE(Until([&] {
            const float x = (frame++ / 25) % 2 ? 0.98f : 0.02f;
            rt::Input::SetMousePosition({static_cast<float>(rt::Screen::width()) * x, static_cast<float>(rt::Screen::height()) * 0.5f});
            return Shown("EndlessEnd/Panel");
        }, 90.f)) << "the climber falls";
        engine.Step();
        Earned(before);
        Note("then fell");
        Press("EndlessEnd/Panel/Menu");
        ASSERT_TRUE(UntilScene("MainMenu", 3.f));
    }
    engine.StepFrames(5);
    log->Close("");

    // The store: every level, the story, the gold, the achievements.
    for (int level = 1; level <= 16; ++level) EXPECT_EQ(rt::Prefs::GetInt("Level" + std::to_string(level)), 1) << level;
    EXPECT_EQ(rt::Prefs::GetInt("StoryModeCompleted"), 1);
    Bank& bank = Bank::Instance();
    EXPECT_FLOAT_EQ(bank.GetWalletMoney(), earned - spent - deposited);
    EXPECT_FLOAT_EQ(bank.GetDepositMoney(), deposited);
    // The tally of gathered gold in the wallet: none of it banked since the deposit, none of it more
    // than the wallet holds.
    EXPECT_GT(bank.GetInGameCollectedMoney(), 0.f);
    EXPECT_LE(bank.GetInGameCollectedMoney(), std::min(gathered, bank.GetWalletMoney()));
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::CurrDashLevel), 3);
    EXPECT_TRUE(rt::Prefs::HasKey(std::string(ConstStrings::OwnsHatPrefix) + "1")) << "the cap is owned";
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::CurrHatIndex), 1) << "and worn";
    for (AchievementNumber a : {AchievementNumber::DragonSlayer, AchievementNumber::DragonSlayer2, AchievementNumber::DragonSlayer3,
                                AchievementNumber::CampaignModeBeated, AchievementNumber::ThreeHundredFeet})
        EXPECT_TRUE(Achievement::IsEarned(a)) << static_cast<int>(a);
    for (AchievementNumber a : {AchievementNumber::TenThousandInBank, AchievementNumber::AllSkillsPurchased,
                                AchievementNumber::NineThousandFeet})
        EXPECT_FALSE(Achievement::IsEarned(a)) << static_cast<int>(a);
}

}  // namespace
