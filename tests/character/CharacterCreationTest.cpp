// The creation screen: the continue button follows the entry (name, gender announced, skin chosen),
// a confirmed character is stored as typed with exactly 100 gold, and the screen moves on to the map
// or to the level waiting for it. The gender tracker stores and announces every change.
#include "character/CharacterFixture.h"

#include "character/CharacterCreationContinue.h"
#include "character/NamePersistance.h"
#include "core/ConstStrings.h"
#include "core/Fade.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"

namespace {

using chartest::CharacterTest;

// The caption's authored colour. It differs from white, so the colour checks can tell a disabled
// button's caption from an enabled one's.
constexpr rt::Color kGreyCaption{0.6f, 0.6f, 0.6f, 1.f};

// Holds the creation screen built in code. A test calls BuildScreen first, since the pointers
// below are null until then, enters a name through Type and confirms with cont->OnClick().
class CharacterCreationTest : public CharacterTest {
protected:
    // The name label with its prompt, the continue button with its caption, and the gender tracker.
    void BuildScreen(bool withTracker = true) {
        // A new scene source for each build, so its list of loads starts empty even when a test
        // builds the screen several times.
        scenes = std::make_shared<playtest::EmptyScenes>();
        engine.SetSceneSource(scenes);
        label = rt::GameObject::Create("NameLabel")->AddComponent<rt::Text>();
        // The prompt must be in the label before the first frame: the continue button is expected
        // to remember it as startText and to refuse it as a name.
        label->text = "Your name";
        auto* go = rt::GameObject::Create("Continue");
        go->AddComponent<rt::Button>();
        caption = rt::GameObject::Create("Caption", &go->transform())->AddComponent<rt::Text>();
        caption->color = kGreyCaption;
        button = go->GetComponent<rt::Button>();
        cont = AddConfigured<CharacterCreationContinue>(go, [&](CharacterCreationContinue& c) { c.nameLabel = label; });
        if (withTracker) rt::GameObject::Create("Creation")->AddComponent<GenderTracker>();
        // A tenth of a second is about six frames at 60 a second, well inside the 20 frames the
        // fade test steps.
        rt::GameObject::Create("Fade")->AddComponent<Fade>()->FadeTime = 0.1f;
        engine.Step();
    }

    // Puts the text straight into the label and runs one frame, because the validity, the button
    // and the caption are checked against the entry after a frame has passed.
    void Type(const std::string& name) {
        label->text = name;
        engine.Step();
    }

    std::shared_ptr<playtest::EmptyScenes> scenes;
    // Plain pointers into the scene, set anew by each BuildScreen; they refer to the latest screen
    // only.
    rt::Text* label = nullptr;
    rt::Text* caption = nullptr;
    rt::Button* button = nullptr;
    CharacterCreationContinue* cont = nullptr;
};

TEST_F(CharacterCreationTest, TheButtonWaitsForANameAndASkin) {
    BuildScreen();
    EXPECT_EQ(cont->startText, "Your name");
    EXPECT_TRUE(cont->GenderSet) << "the tracker announces the stored gender (male) before the first frame";
    // The fixture emptied the store, so this 0 was written by the tracker. The default of -1 tells
    // a stored male from a missing key.
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::CharacterGender, -1), 0);
    // Spaces around or inside a name are accepted, but blanks alone are not. A single underscore
    // counts as empty while two make a name, and the untouched prompt is refused like an empty
    // entry.
    const struct {
        const char* name;
        bool skinChosen;
        bool valid;
    } cases[] = {
        {"Rowan", false, false},      // no skin yet
        {"Rowan", true, true},        {"  Ro wan ", true, true}, {"", true, false},
        {"   ", true, false},         {"Your name", true, false}, {"_", true, false},
        {"__", true, true},           {"Zoë 🧗", true, true},    {"<b>Bold</b>", true, true},
    };
    for (const auto& c : cases) {
        // This drops the stored gender as well, yet the good names remain valid: GenderSet was
        // raised by the announcement during BuildScreen and stays on the component.
        store->DeleteAll();
        // Index 0 is a real choice, so what counts is that the key exists, not that its value is
        // above zero.
        if (c.skinChosen) rt::Prefs::SetInt(ConstStrings::CurrSkinIndex, 0);
        Type(c.name);
        EXPECT_EQ(cont->IsInvalid, !c.valid) << '"' << c.name << '"';
        EXPECT_EQ(button->interactable, c.valid) << '"' << c.name << '"';
        EXPECT_EQ(caption->color, c.valid ? rt::Color::White() : kGreyCaption) << '"' << c.name << '"';
    }
}

TEST_F(CharacterCreationTest, WithoutAnAnnouncedGenderNothingIsValidUntilAButtonIsPressed) {
    BuildScreen(false);
    // Skin and name are both given, which leaves the gender as the one thing missing.
    rt::Prefs::SetInt(ConstStrings::CurrSkinIndex, 1);
    Type("Rowan");
    EXPECT_TRUE(cont->IsInvalid);
    cont->OnClick();
    EXPECT_FALSE(rt::Prefs::HasKey(ConstStrings::CharacterName)) << "a click on an invalid entry does nothing";
    // SetGender is called before this tracker has had a frame, so the announcement comes from the
    // press itself.
    rt::GameObject::Create("Buttons")->AddComponent<GenderTracker>()->SetGender(1);
    EXPECT_EQ(GenderTracker::gender(), GenderTracker::Genders::Female);
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::CharacterGender), 1);
    engine.Step();
    EXPECT_FALSE(cont->IsInvalid);
    // A disabled screen no longer listens.
    cont->gameObject().SetActive(false);
    // The flag is cleared by hand, and the gender then goes from female to male. That is a real
    // change, which would raise the flag again if the component were still listening.
    cont->GenderSet = false;
    GenderTracker::gender(GenderTracker::Genders::Male);
    EXPECT_FALSE(cont->GenderSet);
}

TEST_F(CharacterCreationTest, ConfirmingStoresTheNameAsTypedWithExactly100Gold) {
    BuildScreen();
    // A large old balance shows that the wallet is set and not added to: adding would give 5100.
    rt::Prefs::SetFloat(ConstStrings::WalletMoney, 5000.f);
    rt::Prefs::SetInt(ConstStrings::CurrSkinIndex, 3);
    const std::string typed = "  Zoë <i>the</i> 登山者 🧗 ";
    Type(typed);
    cont->OnClick();
    EXPECT_EQ(rt::Prefs::GetFloat(ConstStrings::WalletMoney), 100.f);
    EXPECT_EQ(rt::Prefs::GetString(ConstStrings::CharacterName), typed) << "spaces, markup and any script kept";
    // Shown again elsewhere exactly as stored.
    auto* shown = rt::GameObject::Create("Name")->AddComponent<rt::Text>();
    shown->gameObject().AddComponent<NamePersistance>();
    engine.Step();
    EXPECT_EQ(shown->text, typed);
}

TEST_F(CharacterCreationTest, ControlCharactersNeverReachTheStoreOrALabel) {
    BuildScreen();
    rt::Prefs::SetInt(ConstStrings::CurrSkinIndex, 0);
    // Holds an escape byte, a newline, a tab, a delete, the two-byte UTF-8 form of the control
    // character U+0085, and 0xff, which is never valid in UTF-8. Only those bytes go; the
    // printable "[31m" after the escape stays, as the expected name shows.
    Type(std::string("Ro\x1b[31mwan\n\t\x7f") + "\xc2\x85" + "\xff!");
    cont->OnClick();
    EXPECT_EQ(rt::Prefs::GetString(ConstStrings::CharacterName), "Ro[31mwan!");
    // A name damaged in the store shows without them too.
    rt::Prefs::SetString(ConstStrings::CharacterName, std::string("A\rB\0C", 5));
    auto* shown = rt::GameObject::Create("Name")->AddComponent<rt::Text>();
    shown->gameObject().AddComponent<NamePersistance>();
    engine.Step();
    // The stored name is A, a carriage return, B, a NUL and C. Its explicit length of 5 keeps the
    // C, which would otherwise be cut off at the NUL.
    EXPECT_EQ(shown->text, "ABC");
}

TEST_F(CharacterCreationTest, ConfirmingFadesToTheMapOrToTheLevelWaitingForIt) {
    const struct {
        bool tutorial;
        const char* destination;
        const char* expected;
    } cases[] = {{false, "", "StoryMenu"}, {false, "Level_3", "Level_3"}, {true, "Level_3", "StoryMenu"}};
    // With no level waiting the map is loaded, and a waiting level takes its place. In the third
    // row the tutorial flag wins over the waiting level, so the map comes again.
    for (const auto& c : cases) {
        BuildScreen();
        Tutorial::m_PlayTutorial = c.tutorial;
        Loading::m_DestinationLevel = c.destination;
        rt::Prefs::SetInt(ConstStrings::CurrSkinIndex, 0);
        Type("Rowan");
        cont->OnClick();
        EXPECT_TRUE(scenes->loads.empty()) << "the switch waits for the fade";
        // 20 frames are a third of a second, against a fade of 0.1 s.
        engine.StepFrames(20);
        EXPECT_EQ(engine.activeSceneName(), c.expected);
        if (!c.tutorial && !*c.destination) {
            EXPECT_EQ(Loading::m_DestinationLevel, "StoryMenu") << "remembered as the destination";
        }
    }
}

TEST_F(CharacterCreationTest, TheTrackerAppliesTheStoredGenderAndAnnouncesEveryChange) {
    int heard = 0;
    const int token = GenderTracker::OnGenderChange.Add([&] { ++heard; });
    const struct {
        int stored;  // -1: none
        GenderTracker::Genders expected;
        int announcements;
    } cases[] = {{-1, GenderTracker::Genders::Male, 1}, {0, GenderTracker::Genders::Male, 1},
                 {1, GenderTracker::Genders::Female, 1}, {7, GenderTracker::Genders::Female, 0}};
    for (const auto& c : cases) {
        // Starting from female makes the male rows a visible change, and lets the last row show
        // that a stored 7 leaves the gender alone. It comes before the store is emptied and the
        // counter reset, so that neither its stored value nor its announcement leaks into the row.
        GenderTracker::gender(GenderTracker::Genders::Female);
        store->DeleteAll();
        if (c.stored >= 0) rt::Prefs::SetInt(ConstStrings::CharacterGender, c.stored);
        heard = 0;
        auto* go = rt::GameObject::Create("Tracker");
        go->AddComponent<GenderTracker>();
        engine.Step();
        EXPECT_EQ(GenderTracker::gender(), c.expected) << c.stored;
        // The row with a stored 1 expects one announcement although the gender is already female:
        // the tracker announces the value it applies at the start even when nothing changes.
        EXPECT_EQ(heard, c.announcements) << c.stored;
        EXPECT_EQ(rt::Prefs::HasKey(ConstStrings::CharacterGender), c.stored >= 0 || c.announcements > 0) << c.stored;
        // The step completes the removal, so the next row starts without this tracker.
        rt::Destroy(go);
        engine.Step();
    }
    // A listener that leaves while the change is told is not called.
    int late = 0;
    int lateToken = 0;
    // Captures lateToken by reference because its value is known only after the next line. This
    // listener is added first so that it is told before the one it removes.
    const int leaver = GenderTracker::OnGenderChange.Add([&] { GenderTracker::OnGenderChange.Remove(lateToken); });
    lateToken = GenderTracker::OnGenderChange.Add([&] { ++late; });
    // The last row left the gender female, so this is a change that gets announced.
    GenderTracker::gender(GenderTracker::Genders::Male);
    EXPECT_EQ(late, 0);
    // Both remaining listeners capture locals of this test, and the fixture's destructor sets the
    // gender again. Left in the static event, they would be called with dangling references.
    GenderTracker::OnGenderChange.Remove(leaver);
    GenderTracker::OnGenderChange.Remove(token);
}

}  // namespace
