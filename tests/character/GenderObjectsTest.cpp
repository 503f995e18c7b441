// The small components that follow the stored gender (showing, hiding or removing the other gender's
// objects), the skin buttons, and the menu avatar's turntable.
#include "character/CharacterFixture.h"

#include "character/CharacterRotation.h"
#include "character/DestroyUnselectedLevel.h"
#include "character/GenderPreview.h"
#include "character/GenderSpecificObject.h"
#include "character/IntroManager.h"
#include "character/PersistCharacterRotation.h"
#include "character/SkinSetter.h"
#include "core/ConstStrings.h"

namespace {

using chartest::CharacterTest;

class GenderObjectsTest : public CharacterTest {};

TEST_F(GenderObjectsTest, TheOtherGendersObjectsGoAndNoStoredGenderCountsAsMale) {
    const struct {
        int stored;  // -1: none
        bool maleKept;
    } cases[] = {{-1, true}, {0, true}, {1, false}, {3, false}};
    // A stored 3 is neither gender: the intro and the level treat it as female, since anything but
    // 0 or no value drops the male object.
    for (const auto& c : cases) {
        store->DeleteAll();
        if (c.stored >= 0) rt::Prefs::SetInt(ConstStrings::CharacterGender, c.stored);
        auto* introMale = rt::GameObject::Create("IntroMale");
        auto* introFemale = rt::GameObject::Create("IntroFemale");
        AddConfigured<IntroManager>(rt::GameObject::Create("Intro"), [&](IntroManager& i) {
            i.m_Male = introMale;
            i.m_Female = introFemale;
        });
        auto* level = rt::GameObject::Create("Level");
        level->AddComponent<DestroyUnselectedLevel>();
        // These are held through Ref because the component destroys one of them, and a Ref then
        // reads as false where a plain pointer would dangle. The intro's objects are only switched
        // off, so plain pointers do for them.
        rt::Ref<rt::GameObject> levelMale = rt::GameObject::Create("Male", &level->transform());
        rt::Ref<rt::GameObject> levelFemale = rt::GameObject::Create("Female", &level->transform());
        auto* onlyMale = rt::GameObject::Create("OnlyMale");
        // Left unconfigured, the component stands for the male gender, as the check on onlyMale
        // shows.
        onlyMale->AddComponent<GenderSpecificObject>();
        auto* onlyFemale = rt::GameObject::Create("OnlyFemale");
        AddConfigured<GenderSpecificObject>(onlyFemale, [](GenderSpecificObject& g) { g.gender = GenderSpecificObject::Genders::Female; });
        // One frame is enough for all of them, including the end-of-frame removal of the level's
        // unwanted child.
        engine.Step();
        EXPECT_EQ(introMale->activeSelf(), c.maleKept) << c.stored;
        EXPECT_EQ(introFemale->activeSelf(), !c.maleKept) << c.stored;
        EXPECT_EQ(static_cast<bool>(levelMale), c.maleKept) << c.stored;
        EXPECT_EQ(static_cast<bool>(levelFemale), !c.maleKept) << c.stored;
        // This one compares the stored number itself: a value that is neither hides both.
        EXPECT_EQ(onlyMale->activeSelf(), c.stored <= 0) << c.stored;
        EXPECT_EQ(onlyFemale->activeSelf(), c.stored == 1) << c.stored;
    }
}

TEST_F(GenderObjectsTest, ASkinButtonStoresItsSkinAndShowsItOnBothModels) {
    auto* male = AddConfigured<LoadCharacter>(rt::GameObject::Create("Male"), [&](LoadCharacter& l) {
        l.KidMat = skin;
        l.SkinTextures = skins;
    });
    // The female model gets a material of its own. With a shared one, the last check would pass
    // even if the button had reached only the male model.
    auto femaleSkin = chartest::Mat("FemaleSkin", kSkin, chartest::Tex("fskin0"));
    auto* female = AddConfigured<LoadCharacter>(rt::GameObject::Create("Female"), [&](LoadCharacter& l) {
        l.KidMat = femaleSkin;
        l.SkinTextures = skins;
    });
    auto* button = AddConfigured<SkinSetter>(rt::GameObject::Create("Skin3"), [&](SkinSetter& s) {
        // ToSet is an index from zero, so 2 is the third and last of the fixture's textures,
        // skinC.
        s.ToSet = 2;
        s.maleCharacter = male;
        s.femaleCharacter = female;
    });
    engine.Step();
    // With nothing stored, the model starts on the first texture. This makes sure that finding
    // skins[2] later is the button's doing.
    ASSERT_EQ(skin->mainTexture, skins[0]);
    // No frame is stepped after the click, so storing the index and changing both materials must
    // happen within the call.
    button->OnClick();
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::CurrSkinIndex, -1), 2);
    EXPECT_EQ(skin->mainTexture, skins[2]);
    EXPECT_EQ(femaleSkin->mainTexture, skins[2]);
}

TEST_F(GenderObjectsTest, TheCreationModelFollowsTheGenderButtons) {
    auto* male = rt::GameObject::Create("MaleModel");
    auto* female = rt::GameObject::Create("FemaleModel");
    // The preview is in place before the tracker is created, and the first frame then brings both
    // to the fixture's starting gender, male.
    AddConfigured<GenderPreview>(rt::GameObject::Create("Preview"), [&](GenderPreview& p) {
        p.m_Male = male;
        p.m_Female = female;
    });
    auto* tracker = rt::GameObject::Create("Creation")->AddComponent<GenderTracker>();
    engine.Step();
    EXPECT_TRUE(male->activeSelf());
    EXPECT_FALSE(female->activeSelf());
    // The models are checked without another frame, so the preview has to switch them during the
    // tracker's announcement.
    tracker->SetGender(1);
    EXPECT_FALSE(male->activeSelf());
    EXPECT_TRUE(female->activeSelf());
    tracker->SetGender(0);
    EXPECT_TRUE(male->activeSelf());
}

TEST_F(GenderObjectsTest, TheTurntableTurnsOnlyWhileHeldAndKeepsTheChosenModel) {
    // Stored before the first frame, in which the unchosen model is removed.
    rt::Prefs::SetInt(ConstStrings::CharacterGender, 1);
    auto* turntable = rt::GameObject::Create("PrefabPlayer");
    rt::Ref<rt::GameObject> male = rt::GameObject::Create("Male", &turntable->transform());
    rt::Ref<rt::GameObject> female = rt::GameObject::Create("Female", &turntable->transform());
    // Leaves m_TurnRight at its default, which turns right; the other button clears it. Both act
    // on the same turntable, so their turns add up.
    auto* right = AddConfigured<CharacterRotation>(rt::GameObject::Create("TurnRight"), [&](CharacterRotation& r) {
        r.m_Target = turntable;
        r.m_RotateSpeed = 90.f;
    });
    auto* left = AddConfigured<CharacterRotation>(rt::GameObject::Create("TurnLeft"), [&](CharacterRotation& r) {
        r.m_Target = turntable;
        r.m_RotateSpeed = 90.f;
        r.m_TurnRight = false;
    });
    engine.Step();
    EXPECT_FALSE(male) << "a female character: the male model goes";
    EXPECT_TRUE(female);
    // The heading is read in degrees from 0 up to 360, so a turn to the left past zero shows as a
    // large angle and not a negative one.
    auto heading = [&] { return turntable->transform().eulerAngles().y; };
    engine.StepSeconds(0.5f);
    EXPECT_NEAR(heading(), 0.f, 1e-3f) << "not held";
    right->OnPress(true);
    engine.StepSeconds(0.5f);
    right->OnPress(false);
    // Half a second at 90 degrees a second gives 45. A single frame at 60 a second turns 1.5
    // degrees, so the tolerance of 2 allows one frame more or less.
    EXPECT_NEAR(heading(), 45.f, 2.f) << "90 degrees a second, clockwise seen from above";
    const glm::vec3 facing = turntable->transform().forward();
    // At 45 degrees the x part of the forward vector is about 0.71; a turn the other way would
    // make it negative.
    EXPECT_GT(facing.x, 0.5f) << "+z turned toward +x";
    engine.StepSeconds(0.5f);
    EXPECT_NEAR(heading(), 45.f, 2.f) << "released";
    left->OnPress(true);
    engine.StepSeconds(1.f);
    left->OnPress(false);
    // From 45 degrees, one second to the left takes off 90, giving -45, which reads as 315.
    EXPECT_NEAR(heading(), 315.f, 2.f);
}

TEST_F(GenderObjectsTest, AMenuModelLeavesItsParentHalfASecondAfterItStarts) {
    auto* parent = rt::GameObject::Create("Anchor");
    parent->transform().SetPosition({1.f, 2.f, 3.f});
    auto* model = rt::GameObject::Create("Model", &parent->transform());
    model->transform().SetLocalPosition({0.f, 1.f, 0.f});
    model->AddComponent<PersistCharacterRotation>();
    // At a time scale of zero the two seconds of frames add no game time, so a delay measured in
    // real time would have run out here and failed the next check.
    rt::Time::SetTimeScale(0.f);
    engine.StepSeconds(2.f);
    EXPECT_EQ(model->transform().parent(), &parent->transform()) << "game time stands still";
    rt::Time::SetTimeScale(1.f);
    // The two steps bracket the half second: the model is still attached at 0.45 s of game time
    // and free by 0.55 s.
    engine.StepSeconds(0.45f);
    EXPECT_EQ(model->transform().parent(), &parent->transform());
    engine.StepSeconds(0.1f);
    EXPECT_EQ(model->transform().parent(), nullptr);
    // The parent's (1, 2, 3) plus the local offset (0, 1, 0). Leaving the parent must keep the
    // world position; keeping the local one would drop the model at (0, 1, 0).
    EXPECT_EQ(model->transform().position(), glm::vec3(1.f, 3.f, 3.f)) << "where it was";
}

}  // namespace
