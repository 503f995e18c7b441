// A new character by injected typing and clicks only: created on the creation screen (the turntable
// turned by the mouse and by a finger on the way), continued into the story map with its starting
// gold, then dressed in the shop's wardrobe with what the shop has sold; locked items stay refused.
#include "e2e/CharacterFlow.h"

#include "character/GenderTracker.h"
#include "core/ConstStrings.h"
#include "levels/Loading.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/ui/Text.h"
#include "story/Tutorial.h"

namespace {

class CreateCharacterTest : public ::testing::Test {
protected:
    CreateCharacterTest() {
        // Where the continue button leads: a level chosen earlier or the guided tutorial would change it.
        Loading::m_DestinationLevel.clear();
        Tutorial::m_PlayTutorial = false;
        rt::Prefs::Install(store.get());
        engine.SetSceneSource(scenes);
    }
    ~CreateCharacterTest() override {
        GenderTracker::gender(GenderTracker::Genders::Male);
        rt::Prefs::Install(nullptr);
    }

    static float Heading(const char* path) { return rt::GameObject::Find(path)->transform().eulerAngles().y; }
    static glm::vec2 PlaceOf(const std::string& path) {
        return rt::GameObject::Find(path)->GetComponent<rt::RectTransform>()->anchoredPosition;
    }

    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    std::shared_ptr<chare2e::ScenesWithStandIns> scenes = std::make_shared<chare2e::ScenesWithStandIns>();
    rt::Engine engine;
};

TEST_F(CreateCharacterTest, TypeANameChooseAndContinueThenDressInTheWardrobe) {
    // The turntable, held by the mouse and then by a finger.
    ASSERT_TRUE(engine.LoadSceneNow("CharacterCreation"));
    engine.StepFrames(60);
    uitest::Click(engine, "UI/TurnRight", 30);
    const float turned = Heading("Turntable");
    EXPECT_GT(turned, 60.f) << "half a second at 180 degrees a second";
    EXPECT_LT(turned, 120.f);
    uitest::Touch(engine, "UI/TurnLeft", 30);
    EXPECT_LT(std::abs(Heading("Turntable") - 0.f), 10.f) << "and back";

    const std::string typed = "Zoë <3 登山";
    chare2e::CreateCharacter(engine, 1, 4, typed);
    EXPECT_TRUE(rt::GameObject::Find("Turntable/FemaleModel")->activeInHierarchy()) << "the girl shows";
    EXPECT_EQ(rt::GameObject::Find("UI/Panel/NameField/Text")->GetComponent<rt::Text>()->text, typed);
    EXPECT_EQ(engine.activeSceneName(), "CharacterCreation") << "the fade comes first";
    engine.StepFrames(90);
    EXPECT_EQ(engine.activeSceneName(), "StoryMenu");
    EXPECT_EQ(rt::Prefs::GetString(ConstStrings::CharacterName), typed);
    EXPECT_EQ(rt::Prefs::GetFloat(ConstStrings::WalletMoney), 100.f);
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::CharacterGender), 1);
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::CurrSkinIndex), 3);

    // The shop has sold the shieldmaiden's outfit and the crown.
    rt::Prefs::SetString("OWNS_CLOTHES_Shieldmaiden", "");
    rt::Prefs::SetString("OWNS_HAT_8", "");
    chare2e::OpenShop(engine);
    chare2e::Dress(engine, "FemaleClothes6", "Hat9", {{"Cape", "Color5"}, {"Pants", "Color2"}});
    EXPECT_EQ(rt::GameObject::Find("Shop/Dressing/Window/CharacterName")->GetComponent<rt::Text>()->text, typed);
    EXPECT_EQ(rt::Prefs::GetString(ConstStrings::CurrOutFitName), "Shieldmaiden");
    EXPECT_EQ(rt::Prefs::GetString(ConstStrings::CurrOutFitGameObject), "FemaleClothes6");
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::CurrHatIndex), 8);
    EXPECT_EQ(rt::Prefs::GetString(ConstStrings::CapeColorGameObject), "Color5");
    EXPECT_EQ(rt::Prefs::GetString(ConstStrings::PantsColorGameObject), "Color2");
    EXPECT_FALSE(rt::Prefs::HasKey(ConstStrings::ShirtColorPref));
    const std::string& panel = chare2e::kWardrobe;
    EXPECT_EQ(PlaceOf(panel + "Outfits/OutlineClothes"), PlaceOf(panel + "Outfits/FemaleClothes6"));
    EXPECT_EQ(PlaceOf(panel + "Hats/OutlineHats"), PlaceOf(panel + "Hats/Hat9"));
    EXPECT_EQ(PlaceOf(panel + "Swatches/OutlineColors"), PlaceOf(panel + "Swatches/Color2"));
    EXPECT_EQ(rt::GameObject::Find("PrefabPlayer/Male"), nullptr) << "the shop keeps the girl only";
    auto* model = rt::GameObject::Find("PrefabPlayer/Female");
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->transform().Find("Head/Crown"), nullptr) << "wearing the crown";

    // Locked: the gardener's outfit and the wizard's hat are not the shop's yet.
    uitest::Click(engine, panel + "Outfits/FemaleClothes4");
    uitest::Click(engine, panel + "Hats/Hat7");
    EXPECT_EQ(rt::Prefs::GetString(ConstStrings::CurrOutFitName), "Shieldmaiden");
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::CurrHatIndex), 8);
    EXPECT_EQ(PlaceOf(panel + "Hats/OutlineHats"), PlaceOf(panel + "Hats/Hat9"));
    // Back on the shirt, the highlight shows the girl's default shirt swatch.
    uitest::Click(engine, panel + "Parts/Shirt");
    EXPECT_EQ(PlaceOf(panel + "Swatches/OutlineColors"), PlaceOf(panel + "Swatches/Color13"));
}

}  // namespace
