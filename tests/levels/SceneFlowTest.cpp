// The way between scenes: the story button's three routes, the buttons that start a level through
// the loading screen, the loading screen's wait, prompt and world redirects, the choice of
// encouragement, and the start-up scene's way on to the main menu.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Fade.h"
#include "levels/DestinationLevel.h"
#include "levels/Encouragement.h"
#include "levels/LoadLevelOnClick.h"
#include "levels/LoadLoadingOnClick.h"
#include "levels/Loading.h"
#include "levels/LoadingContinue.h"
#include "levels/LoadingManager.h"
#include "levels/MainMenuStoryBtn.h"
#include "levels/NewEncouragement.h"
#include "levels/NextScene.h"
#include "runtime/platform/Platform.h"
#include "runtime/random/Random.h"
#include "story/Tutorial.h"
#include "support/PlayRig.h"

namespace {

using playtest::PlayTest;

// Each test places real components on the rig's engine, steps it, and compares the exact list of
// scenes asked for with the expected one. Components pass the choice of level and tutorial to each
// other through two statics, Loading::m_DestinationLevel and Tutorial::m_PlayTutorial. These
// outlive a test, so they are reset both before and after it. A test that loads scenes calls
// WithFade first, then sets up its state and acts, and reads the log only after stepping enough
// frames for the fade.
class SceneFlowTest : public PlayTest {
protected:
    SceneFlowTest() {
        Loading::m_DestinationLevel.clear();
        Tutorial::m_PlayTutorial = false;
    }
    ~SceneFlowTest() override {
        Loading::m_DestinationLevel.clear();
        Tutorial::m_PlayTutorial = false;
        // The prompt test overrides the platform for the whole process; nullopt lifts that again
        // for the tests that follow.
        rt::Platform::Override(std::nullopt);
    }
    // A scene with a fade; returns the scenes loaded after `frames` more frames.
    playtest::EmptyScenes& WithFade() {
        playtest::EmptyScenes& scenes = SetScenes();
        EXPECT_TRUE(engine.LoadSceneNow("Here"));
        // Callers step 40 or 45 frames before they read the log, so change this time and those
        // counts together.
        auto* fade = AddConfigured<Fade>(rt::GameObject::Create("Fade"), [](Fade& f) { f.FadeTime = 0.5f; });
        (void)fade;
        engine.Step();
        // Emptied last, so that the load of "Here" can't appear in a test's expected list. The
        // caller holds a reference and sees later loads arrive in it.
        scenes.loads.clear();
        return scenes;
    }
};

TEST_F(SceneFlowTest, TheStoryButtonLeadsToCreationThenTheMapUnlessTheTutorialLeads) {
    const struct {
        bool character;
        bool tutorial;
        std::vector<std::string> loads;
    } cases[] = {
        {false, false, {"CharacterCreation"}},
        {false, true, {"CharacterCreation"}},
        {true, false, {"StoryMenu"}},
        {true, true, {}},  // the tutorial's own flow leads on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.character) + std::to_string(c.tutorial));
        // A name saved by an earlier row would otherwise turn a row without a character into one
        // with it.
        rt::Prefs::DeleteAll();
        if (c.character) rt::Prefs::SetString(ConstStrings::CharacterName, "Ada");
        Tutorial::m_PlayTutorial = c.tutorial;
        playtest::EmptyScenes& scenes = WithFade();
        rt::GameObject::Create("Story")->AddComponent<MainMenuStoryBtn>()->Activate();
        engine.StepFrames(45);
        // The whole list is compared, so a second load fails as surely as a wrong one. With a name
        // and the tutorial both set, the button itself must load nothing.
        EXPECT_EQ(scenes.loads, c.loads);
    }
}

TEST_F(SceneFlowTest, LevelButtonsSetTheDestinationAndGoThroughTheLoadingScreen) {
    playtest::EmptyScenes& scenes = WithFade();
    auto* go = rt::GameObject::Create("Buttons");
    // Inactive until the fields are filled, so that no component starts up with an empty scene
    // name.
    go->SetActive(false);
    auto* destination = go->AddComponent<DestinationLevel>();
    destination->m_DestinationLevel = "Level_6";
    auto* load = go->AddComponent<LoadLevelOnClick>();
    load->sceneName = "Loading";
    auto* endless = go->AddComponent<LoadLoadingOnClick>();
    endless->levelToLoad = "Endless";
    go->SetActive(true);
    destination->Activate();
    EXPECT_EQ(Loading::m_DestinationLevel, "Level_6");
    EXPECT_TRUE(scenes.loads.empty()) << "recording a destination loads nothing";
    load->OnClick();
    engine.StepFrames(45);
    // The log names the loading scene and not Level_6: the level waits in the static for that
    // screen to pick up.
    EXPECT_EQ(scenes.loads, std::vector<std::string>{"Loading"});

    // Here a single button does both jobs, recording the level and loading the screen. Nothing in
    // the test resets the static between the halves, so finding "Endless" in it shows that the
    // click wrote it.
    playtest::EmptyScenes& again = WithFade();
    auto* button = rt::GameObject::Create("Endless")->AddComponent<LoadLoadingOnClick>();
    button->levelToLoad = "Endless";
    button->OnClick();
    EXPECT_EQ(Loading::m_DestinationLevel, "Endless");
    engine.StepFrames(45);
    EXPECT_EQ(again.loads, std::vector<std::string>{"Loading"});
}

TEST_F(SceneFlowTest, ContinueLeadsToTheDestinationTakenAsTheScreenOpened) {
    // Levels 1, 5, 9 and 13, four apart, lead to World_1 to World_4; Level_5, for example, gives
    // World_2. The other names in the table come back unchanged.
    const std::map<std::string, std::string> redirects = {
        {"Level_1", "World_1"}, {"Level_5", "World_2"},   {"Level_9", "World_3"},  {"Level_13", "World_4"},
        {"Level_2", "Level_2"}, {"Level_4", "Level_4"},   {"Endless", "Endless"},  {"MainMenu", "MainMenu"},
        {"Level_16", "Level_16"}};
    for (const auto& [destination, scene] : redirects) EXPECT_EQ(LoadingContinue::SceneFor(destination), scene);

    for (const auto& [destination, expected] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"Level_1", {"World_1"}}, {"Level_2", {"Level_2"}}, {"", {}}}) {
        SCOPED_TRACE(destination);
        playtest::EmptyScenes& scenes = WithFade();
        Loading::m_DestinationLevel = destination;
        auto* button = rt::GameObject::Create("Continue")->AddComponent<LoadingContinue>();
        // This frame lets the button take its copy of the destination, so it must come before the
        // change below. If the static were read at the click instead, each row would load World_3,
        // the redirect of Level_9.
        engine.Step();
        Loading::m_DestinationLevel = "Level_9";  // changed after the screen opened: no effect
        button->OnClick();
        engine.StepFrames(45);
        // The row with an empty destination expects an empty log: the click then leads nowhere.
        EXPECT_EQ(scenes.loads, expected);
    }
}

TEST_F(SceneFlowTest, TheLoadingScreenPromptsByPlatformAfterThreeSecondsOfGameTime) {
    const struct {
        rt::RuntimePlatform platform;
        const char* prompt;
    } cases[] = {{rt::RuntimePlatform::Android, "Tap to Continue"},
                 {rt::RuntimePlatform::IPhone, "Tap to Continue"},
                 {rt::RuntimePlatform::Linux, "Click to Continue"},
                 {rt::RuntimePlatform::Windows, "Click to Continue"},
                 {rt::RuntimePlatform::OSX, "Click to Continue"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prompt);
        rt::Platform::Override(c.platform);
        auto* screen = rt::GameObject::Create("Loading");
        screen->SetActive(false);
        rt::Text* label = Label("Status", screen);
        // Nothing here hides the button, so finding it inactive after the first frame shows that
        // the manager did so.
        auto* button = rt::GameObject::Create("Continue", &screen->transform());
        auto* manager = screen->AddComponent<LoadingManager>();
        manager->m_ContinueBtn = button;
        manager->m_LoadingText = &label->gameObject();
        screen->SetActive(true);
        engine.Step();
        EXPECT_EQ(manager->m_Platform, static_cast<int>(c.platform));
        EXPECT_EQ(label->text, "Loading");
        EXPECT_FALSE(button->activeSelf());
        // A paused clock holds the wait.
        rt::Time::SetTimeScale(0.f);
        // Five seconds would be more than enough for a wait measured in real time, so a button
        // still hidden proves that the wait follows the scaled clock.
        engine.StepSeconds(5.f);
        rt::Time::SetTimeScale(1.f);
        EXPECT_FALSE(button->activeSelf());
        // 2.9 and then 0.2 seconds bracket the three-second mark, at 3.1 in total. The gap of a
        // tenth leaves room for the frame stepped above.
        engine.StepSeconds(2.9f);
        EXPECT_FALSE(button->activeSelf()) << "not before three seconds";
        EXPECT_EQ(label->text, "Loading");
        engine.StepSeconds(0.2f);
        EXPECT_TRUE(button->activeSelf());
        EXPECT_EQ(label->text, c.prompt);
        rt::Destroy(screen);
        // Gives the engine a frame to finish the removal before the next platform's screen is
        // built.
        engine.Step();
    }
}

TEST_F(SceneFlowTest, EncouragementsComeFromTheDestinationsListAndNeverItsLastEntry) {
    // Names are matched whole: "Endless_Harder" does not share the list of "Endless". MainMenu and
    // the empty name fall to AfterDragon.
    const std::map<std::string, Encouragement::List> lists = {
        {"Endless", Encouragement::List::PreLevelCompletion}, {"Level_1", Encouragement::List::PreLevelCompletion},
        {"Level_2", Encouragement::List::PreDragon},          {"Level_3", Encouragement::List::PreDragon},
        {"Level_4", Encouragement::List::PreDragon},          {"Level_5", Encouragement::List::AfterDragon},
        {"Endless_Harder", Encouragement::List::AfterDragon}, {"MainMenu", Encouragement::List::AfterDragon},
        {"", Encouragement::List::AfterDragon}};
    for (const auto& [destination, list] : lists) EXPECT_EQ(Encouragement::ListFor(destination), list) << destination;

    // Draws over many screens: a list of two always gives the first, three the first two.
    rt::Random::Seed(3);
    // For two or more entries the index runs from 0 to size - 2, so five give 0 to 3. A single
    // entry is still drawn although it is also the last, and an empty list gives -1. Comparing
    // sets checks both that no other index turns up and that each expected one does.
    for (const auto& [size, expected] :
         std::vector<std::pair<size_t, std::set<int>>>{{1, {0}}, {2, {0}}, {3, {0, 1}}, {5, {0, 1, 2, 3}}, {0, {-1}}}) {
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) seen.insert(Encouragement::DrawIndex(size));
        EXPECT_EQ(seen, expected) << size;
    }

    // On a screen: the text one writes the chosen text, the object one shows the chosen object.
    Loading::m_DestinationLevel = "Level_3";
    auto* screen = rt::GameObject::Create("Screen");
    screen->SetActive(false);
    auto* tip = Label("Tip", screen);
    // Hidden at first, so that the check below shows the component switching it on.
    tip->gameObject().SetActive(false);
    auto* text = screen->AddComponent<NewEncouragement>();
    text->m_EncouragementParent = &tip->gameObject();
    text->m_EncouragementText = tip;
    // With two entries the draw is always index 0, which makes the text predictable; the first
    // entries differ, so the text also tells which list was used.
    text->m_PreLevelCompletionEncouragements = {"first steps", "spare"};
    text->m_PreDragonEncouragements = {"a dragon waits", "spare"};
    text->m_AfterDragonEncouragements = {"well done", "spare"};
    auto* cards = screen->AddComponent<Encouragement>();
    // Three cards leave two possible draws, 0 or 1, so the checks go by m_RandomNumber instead of
    // naming a card. CardSpare, at index 2, must stay hidden either way.
    std::vector<rt::GameObject*> dragonCards;
    for (const char* name : {"CardA", "CardB", "CardSpare"}) {
        dragonCards.push_back(rt::GameObject::Create(name, &screen->transform()));
        dragonCards.back()->SetActive(false);
        cards->m_PreDragonEncouragements.emplace_back(dragonCards.back());
    }
    screen->SetActive(true);
    engine.Step();
    EXPECT_EQ(text->m_DestinationLevel, "Level_3");
    EXPECT_EQ(tip->text, "a dragon waits");
    EXPECT_TRUE(tip->gameObject().activeSelf());
    EXPECT_EQ(dragonCards[static_cast<size_t>(cards->m_RandomNumber)]->activeSelf(), true);
    EXPECT_LT(cards->m_RandomNumber, 2);
    EXPECT_FALSE(dragonCards[2]->activeSelf());

    // An empty list is the scene's fault: a log line, nothing shown.
    rt::LogCapture log;
    Loading::m_DestinationLevel = "Level_7";
    // None of its lists is filled, so the draw has size 0 and yields -1.
    auto* bare = rt::GameObject::Create("Bare")->AddComponent<Encouragement>();
    engine.Step();
    EXPECT_EQ(bare->m_RandomNumber, -1);
    EXPECT_TRUE(log.Contains("no encouragement for 'Level_7'"));
}

TEST_F(SceneFlowTest, StartUpWaitsFourSecondsThenArmsTheTutorialForANewPlayer) {
    for (const bool character : {false, true}) {
        SCOPED_TRACE(character);
        rt::Prefs::DeleteAll();
        if (character) rt::Prefs::SetString(ConstStrings::CharacterName, "Ada");
        Tutorial::m_PlayTutorial = character;  // the opposite of what it should become
        playtest::EmptyScenes& scenes = WithFade();
        rt::GameObject::Create("Flow")->AddComponent<NextScene>();
        // 3.9 and then 0.2 seconds bracket the four-second wait.
        engine.StepSeconds(3.9f);
        EXPECT_EQ(Tutorial::m_PlayTutorial, character) << "untouched before four seconds";
        engine.StepSeconds(0.2f);
        // Without a name the flag goes from false to true, with "Ada" from true to false, so the
        // start-up scene must also disarm the tutorial for a returning player.
        EXPECT_EQ(Tutorial::m_PlayTutorial, !character);
        engine.StepFrames(40);
        EXPECT_EQ(scenes.loads, std::vector<std::string>{"MainMenu"});
    }
}

}  // namespace
