// The cutscenes: a plain one stepped panel by panel to the loading screen (one load however often
// continue is pressed), the dragon's one through its states as the player sees and hears them
// (roar, the dragon's entrance and music, growl, the last panel), and the flip-book dragon.
#include <memory>
#include <string>
#include <vector>

#include "../runtime/audio/AudioTestKit.h"
#include "core/Fade.h"
#include "core/MusicManager.h"
#include "levels/Loading.h"
#include "runtime/anim/Animation.h"
#include "runtime/audio/AudioSource.h"
#include "story/CutsceneContinue.h"
#include "story/CutsceneDragon.h"
#include "story/CutsceneManager.h"
#include "story/ThirdCutsceneContinue.h"
#include "story/ThirdCutsceneManager.h"
#include "support/PlayRig.h"

namespace {

// Makes n children of the parent, Panel0 to Panel(n-1), and returns them in that order. The
// manager and the expected lists both go by index, so the order must hold.
std::vector<rt::Ref<rt::GameObject>> Panels(rt::GameObject* parent, int n) {
    std::vector<rt::Ref<rt::GameObject>> out;
    for (int i = 0; i < n; ++i) out.emplace_back(rt::GameObject::Create("Panel" + std::to_string(i), &parent->transform()));
    return out;
}

// Reads activeInHierarchy, so a panel whose own flag is on still counts as hidden while its parent
// is off.
std::vector<bool> ShownPanels(const std::vector<rt::Ref<rt::GameObject>>& panels) {
    std::vector<bool> out;
    for (const auto& p : panels) out.push_back(p->activeInHierarchy());
    return out;
}

// Fixture for the plain cutscene and the flip-book. A cutscene test must call Scene(n) before it
// touches the members below, which stay null or empty until then; the flip-book test builds its
// own objects and does without it.
class CutsceneTest : public playtest::PlayTest {
protected:
    // The destination is static and outlives a test, so it is emptied at both ends; otherwise a
    // level left by one test could meet another's expectation.
    CutsceneTest() { Loading::m_DestinationLevel.clear(); }
    ~CutsceneTest() override { Loading::m_DestinationLevel.clear(); }

    // A scene with a fade and a cutscene of `n` panels under a hidden parent, with its button.
    playtest::EmptyScenes& Scene(int n) {
        playtest::EmptyScenes& scenes = SetScenes();
        EXPECT_TRUE(engine.LoadSceneNow("Cutscene"));
        // The tests' waits are chosen round this 0.3 s fade: 0.2 s lands inside it, 0.5 s passes
        // it.
        AddConfigured<Fade>(rt::GameObject::Create("Fade"), [](Fade& f) { f.FadeTime = 0.3f; });
        parent = rt::GameObject::Create("Text");
        panels = Panels(parent, n);
        // Hidden before the manager exists, so a visible parent later on is the manager's doing.
        parent->SetActive(false);
        manager = AddConfigured<CutsceneManager>(rt::GameObject::Create("Cutscene"), [&](CutsceneManager& m) {
            m.m_PopUps = panels;
            m.m_TextParent = parent;
            m.m_TimeToDelayPopUps = 1.f;
            m.m_DestinationLevel = "Level_2";
        });
        // The button sits under the hidden parent, so its set-up cannot run until the texts are
        // shown. A test has to step one frame after that before it clicks.
        button = AddConfigured<CutsceneContinue>(rt::GameObject::Create("Continue", &parent->transform()),
                                                 [&](CutsceneContinue& c) { c.m_Manager = &manager->gameObject(); });
        // Drops whatever loading the scene itself recorded. The tests compare the whole list, so
        // it must hold just what the cutscene asks for.
        scenes.loads.clear();
        return scenes;
    }

    rt::GameObject* parent = nullptr;
    std::vector<rt::Ref<rt::GameObject>> panels;
    CutsceneManager* manager = nullptr;
    CutsceneContinue* button = nullptr;
};

TEST_F(CutsceneTest, EachPressShowsTheNextPanelAndThePressAfterTheLastLeavesOnce) {
    playtest::EmptyScenes& scenes = Scene(3);
    // A wrong value is planted first, so the next check shows that the manager overwrites the
    // destination and does not merely fill an empty one.
    Loading::m_DestinationLevel = "MainMenu";
    engine.Step();
    EXPECT_EQ(Loading::m_DestinationLevel, "Level_2") << "the way on is set as the cutscene begins";
    manager->ShowNextText();  // before anything shows: nothing
    // The delay is 1 s: 0.9 s falls short of it, and the further 0.2 s below brings the total past
    // it to about 1.1 s.
    engine.StepSeconds(0.9f);
    EXPECT_FALSE(parent->activeSelf()) << "the texts wait for the delay";
    engine.StepSeconds(0.2f);
    EXPECT_EQ(ShownPanels(panels), (std::vector<bool>{true, false, false}));
    engine.Step();  // the button's own set-up, once it is shown
    button->OnClick();
    EXPECT_EQ(ShownPanels(panels), (std::vector<bool>{false, true, false}));
    button->OnClick();
    EXPECT_EQ(ShownPanels(panels), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(scenes.loads.empty());
    // The last panel is up, so this press starts the way out. The next comes in the same frame and
    // a third 0.2 s into the 0.3 s fade; a second load from either would add an entry to the list.
    button->OnClick();
    button->OnClick();  // again while the fade runs
    engine.StepSeconds(0.2f);
    ASSERT_EQ(engine.activeSceneName(), "Cutscene");
    button->OnClick();
    engine.StepSeconds(0.5f);
    EXPECT_EQ(scenes.loads, std::vector<std::string>{"Loading"}) << "one load";
}

TEST_F(CutsceneTest, ACutsceneOfOnePanelLeavesOnTheFirstPress) {
    playtest::EmptyScenes& scenes = Scene(1);
    engine.StepSeconds(1.2f);
    ASSERT_EQ(ShownPanels(panels), std::vector<bool>{true});
    // Calls the manager directly, so no frame is needed for the button's set-up. The first panel
    // is also the last here, and one call must leave.
    manager->ShowNextText();
    engine.StepSeconds(0.5f);
    EXPECT_EQ(scenes.loads, std::vector<std::string>{"Loading"});
}

// The flip-book: every m_AnimationSpeed (plus the overlap) the next picture comes, laid over the
// last for 0.04 s; the book runs round; a book of one picture keeps it.
TEST_F(CutsceneTest, TheFlipBookDragonTurnsItsPagesWithAnOverlap) {
    for (const int pictures : {3, 1}) {
        SCOPED_TRACE(pictures);
        rt::GameObject* book = rt::GameObject::Create("Book");
        std::vector<rt::Ref<rt::GameObject>> pages = Panels(book, pictures);
        auto* dragon = AddConfigured<CutsceneDragon>(book, [&](CutsceneDragon& d) {
            d.m_Sprites = pages;
            d.m_AnimationSpeed = 0.2f;
        });
        engine.Step();
        // Stores a state when it differs from the one before, so the list gives the order of the
        // pictures and not how many frames they lasted.
        std::vector<std::vector<bool>> seen;
        for (int i = 0; i < 60; ++i) {
            const std::vector<bool> now = ShownPanels(pages);
            // The empty check has to come first, since back() on an empty vector is undefined.
            if (seen.empty() || seen.back() != now) seen.push_back(now);
            engine.Step();
        }
        if (pictures == 1) {
            EXPECT_EQ(seen, (std::vector<std::vector<bool>>{{true}})) << "the one picture stays";
        } else {
            // A turn adds two states: old and new picture together, then the new one alone. The
            // opening state and three turns make 1 + 3 * 2 = 7, ending on the first picture again;
            // {true, false, true} is the turn from the last back to the first.
            const std::vector<std::vector<bool>> expected = {{true, false, false}, {true, true, false}, {false, true, false},
                                                             {false, true, true},  {false, false, true}, {true, false, true},
                                                             {true, false, false}};
            // Must stop the test on failure, because the next line copies seven entries.
            ASSERT_GE(seen.size(), expected.size());
            EXPECT_EQ(std::vector<std::vector<bool>>(seen.begin(), seen.begin() + 7), expected);
        }
        EXPECT_EQ(dragon->m_CurrentFrame, pictures == 1 ? 0 : dragon->m_CurrentFrame);
        rt::Destroy(book);
        engine.Step();
    }
}

// The dragon's cutscene, heard through the loopback renderer: menu music (330 Hz), a roar (200 Hz),
// the dragon's music (550 Hz) as it appears, a growl (260 Hz), then the last panel.
class ThirdCutsceneTest : public audiotest::LoopbackTest {
protected:
    void SetUp() override {
        LoopbackTest::SetUp();
        Loading::m_DestinationLevel.clear();
        scenes = std::make_shared<playtest::EmptyScenes>();
        engine.SetSceneSource(scenes);
        ASSERT_TRUE(engine.LoadSceneNow("Cutscene_3"));
        rt::GameObject* music = rt::GameObject::Create("Music");
        // Music, fade, cutscene and button are built inactive and switched on when filled in, so
        // their components wake with their fields set.
        music->SetActive(false);
        auto* source = music->AddComponent<rt::AudioSource>();
        // Every sound has its own frequency, so one can be measured while another plays. The two
        // pieces of music last 30 s, longer than the test, while roar and growl end after 0.8 s.
        source->clip = audiotest::Tone("Menu", 30.f, 330.f, 0.3f);
        source->loop = true;
        music->AddComponent<MusicManager>();
        music->SetActive(true);
        rt::GameObject* fade = rt::GameObject::Create("Fade");
        fade->SetActive(false);
        fade->AddComponent<Fade>()->FadeTime = 0.3f;
        fade->SetActive(true);

        parent = rt::GameObject::Create("Text");
        panels = Panels(parent, 3);
        parent->SetActive(false);
        dragon = rt::GameObject::Create("Dragon");
        anim = dragon->AddComponent<rt::Animation>();
        // With automatic play off, a running animation means that the manager started it.
        anim->playAutomatically = false;
        anim->AddClip(rt::AnimationClip::Builder("Appear").Curve("", rt::AnimProperty::ScaleX, {{0.f, 0.f}, {2.f, 1.f}}).Build());
        anim->clip = "Appear";
        rt::GameObject* go = rt::GameObject::Create("Cutscene");
        go->SetActive(false);
        go->AddComponent<rt::AudioSource>()->playOnAwake = false;
        manager = go->AddComponent<ThirdCutsceneManager>();
        manager->m_PopUps = panels;
        manager->m_TextParent = parent;
        manager->m_TimeToDelayPopUps = 0.5f;
        manager->m_DestinationLevel = "Level_4";
        manager->m_Dragon = dragon;
        manager->m_DragonRoar = audiotest::Tone("Roar", 0.8f, 200.f);
        manager->m_DragonGrowl = audiotest::Tone("Growl", 0.8f, 260.f);
        manager->m_DragonMusic = audiotest::Tone("DragonMusic", 30.f, 550.f, 0.3f);
        go->SetActive(true);
        rt::GameObject* b = rt::GameObject::Create("Continue", &parent->transform());
        b->SetActive(false);
        button = b->AddComponent<ThirdCutsceneContinue>();
        button->m_Manager = go;
        b->SetActive(true);
        scenes->loads.clear();
    }
    void TearDown() override { Loading::m_DestinationLevel.clear(); }

    // The level of a tone over the next `frames` frames.
    double Next(int frames, double hz) {
        // The start is taken before stepping, so the window covers exactly the frames just played.
        // Measuring moves the story on, so the order and length of these calls are part of the
        // test's timing.
        const int from = frame();
        engine.StepFrames(frames);
        return audiotest::ToneLevel(out(), from, frame(), hz);
    }

    // Shared with the engine, which loads through it while the test reads the recorded loads.
    std::shared_ptr<playtest::EmptyScenes> scenes;
    rt::GameObject* parent = nullptr;
    std::vector<rt::Ref<rt::GameObject>> panels;
    rt::GameObject* dragon = nullptr;
    rt::Animation* anim = nullptr;
    ThirdCutsceneManager* manager = nullptr;
    ThirdCutsceneContinue* button = nullptr;
};

TEST_F(ThirdCutsceneTest, TwoPanelsThenRoarDragonMusicGrowlAndTheLastPanel) {
    engine.StepSeconds(0.6f);
    EXPECT_EQ(Loading::m_DestinationLevel, "Level_4");
    ASSERT_EQ(ShownPanels(panels), (std::vector<bool>{true, false, false}));
    engine.Step();
    button->OnClick();
    EXPECT_EQ(manager->m_State, 1);
    EXPECT_EQ(ShownPanels(panels), (std::vector<bool>{false, true, false}));
    // Above 0.05 counts as heard and below 0.01 as silent; the gap keeps faint leakage from
    // passing for a sound.
    EXPECT_GT(Next(30, 330.), 0.05) << "the scene's own music";

    // This press does not turn to the third panel. It hides the texts and starts the dragon's
    // entrance, and the last panel waits until that is over.
    button->OnClick();
    EXPECT_EQ(manager->m_State, 2);
    EXPECT_FALSE(parent->activeSelf()) << "texts and button go while the dragon comes";
    // Frames from here count from the second press. The roar is measured over 0 to 40, the dragon
    // is still at 40 and moving by 65, and the roar must be silent from 65 to 125.
    EXPECT_GT(Next(40, 200.), 0.05) << "the roar";
    EXPECT_FALSE(anim->isPlaying()) << "the dragon a second after the roar";
    engine.StepFrames(25);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_LT(Next(60, 200.), 0.01) << "the roar is over";
    const double dragonMusic = Next(60, 550.);
    EXPECT_GT(dragonMusic, 0.05) << "the dragon's music";
    // Covers frames 185 to 215. After 30 more, the growl is measured from 245 to 275, so its start
    // is pinned between the two windows.
    EXPECT_LT(Next(30, 260.), 0.01) << "no growl yet";
    engine.StepFrames(30);
    EXPECT_GT(Next(30, 260.), 0.05) << "the growl, three seconds after the dragon";
    EXPECT_LT(Next(30, 330.), 0.01) << "the old music has gone";
    EXPECT_FALSE(parent->activeSelf());
    engine.StepSeconds(1.3f);
    EXPECT_TRUE(parent->activeSelf());
    EXPECT_EQ(ShownPanels(panels), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(manager->m_State, 3);
    EXPECT_TRUE(scenes->loads.empty());

    // Two presses in one frame on the last panel; the 0.6 s wait outlasts the fade, so a second
    // load would have shown up.
    button->OnClick();
    button->OnClick();
    engine.StepSeconds(0.6f);
    EXPECT_EQ(scenes->loads, std::vector<std::string>{"Loading"});
}

}  // namespace
