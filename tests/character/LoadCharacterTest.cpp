// The stored look on an avatar model: what an empty store shows, outfits by name (a part an outfit
// leaves out keeps what it had), one hat however often the look is applied, the authored look back on
// the shared materials when the model goes, and the colour text form under two number formats.
#include "character/CharacterFixture.h"

#include "core/ConstStrings.h"
#include "runtime/log/Log.h"

namespace {

using chartest::CharacterTest;

// Applies stored preferences to an avatar model and checks what shows. A test writes preferences,
// builds a model and either steps a frame, in which the starting model applies its look, or calls
// DoLoad to apply it again at once. Results are read from the shirt, cape, pants, shoes and skin
// materials and from the hats hanging on the model. The colour text form is tested through two
// static functions and needs no model.
class LoadCharacterTest : public CharacterTest {};

TEST_F(LoadCharacterTest, AnEmptyStoreShowsSkinZeroHatZeroAndTheAuthoredClothes) {
    Model m = BuildModel();
    engine.Step();
    EXPECT_EQ(shirt->color, kShirt);
    EXPECT_EQ(cape->color, kCape);
    EXPECT_EQ(shirt->mainTexture->name, "shirt0");
    EXPECT_EQ(pants->mainTexture->name, "pants0");
    EXPECT_EQ(skin->mainTexture, skins[0]);
    EXPECT_EQ(HatsOn(m), std::vector<std::string>{"NoHat"});
    // The hat is a direct child of the head, beside the hat location, which is why a later test
    // counts two children there.
    EXPECT_EQ(m.look->currHat->transform().parent(), &m.head->transform());
}

TEST_F(LoadCharacterTest, TheStoredLookIsApplied) {
    rt::Prefs::SetString(ConstStrings::ShirtColorPref, "0.2 0.4 0.6");
    rt::Prefs::SetString(ConstStrings::CurrOutFitName, "Knight");
    rt::Prefs::SetInt(ConstStrings::CurrSkinIndex, 2);
    rt::Prefs::SetInt(ConstStrings::CurrHatIndex, 1);
    // The model stands off the origin so that a hat placed in local instead of world coordinates
    // would be noticed: x must be 3 and y 1.6 + 0.66 = 2.26.
    Model m = BuildModel("Male", nullptr, true, {3.f, 0.f, 0.f});
    engine.Step();
    EXPECT_EQ(shirt->color, rt::Color(0.2f, 0.4f, 0.6f, 1.f));
    EXPECT_EQ(pants->color, kPants) << "no colour stored for the pants";
    EXPECT_EQ(shirt->mainTexture, knightShirt);
    EXPECT_EQ(cape->mainTexture, knightCape);
    EXPECT_EQ(shoes->mainTexture->name, "shoes0") << "the outfit has no shoes";
    EXPECT_EQ(skin->mainTexture, skins[2]);
    ASSERT_EQ(HatsOn(m), std::vector<std::string>{"Cap"});
    const glm::vec3 at = m.look->currHat->transform().position();
    EXPECT_NEAR(at.x, 3.f, 1e-5f);
    EXPECT_NEAR(at.y, 1.6f + 0.66f, 1e-5f) << "placed at the hat location";
    EXPECT_EQ(m.look->currHat->transform().localScale(), glm::vec3(1.f));
}

TEST_F(LoadCharacterTest, OutfitsAreFoundByExactNameAndLeaveOutPartsAsTheyWere) {
    Model m = BuildModel();
    // FindSet returns the address of the entry inside Sets, so pointers can be compared; a miss,
    // also by case or by an empty name, gives null.
    EXPECT_EQ(m.look->FindSet("Knight"), &m.look->Sets[0]);
    EXPECT_EQ(m.look->FindSet("knight"), nullptr);
    EXPECT_EQ(m.look->FindSet(""), nullptr);
    rt::Prefs::SetString(ConstStrings::CurrOutFitName, "Knight");
    engine.Step();
    ASSERT_EQ(cape->mainTexture, knightCape);
    rt::Prefs::SetString(ConstStrings::CurrOutFitName, "Sailor");
    // DoLoad reads the store again at once, with no frame in between.
    m.look->DoLoad();
    EXPECT_EQ(shirt->mainTexture, sailorShirt);
    EXPECT_EQ(pants->mainTexture, sailorPants);
    EXPECT_EQ(cape->mainTexture, knightCape) << "the sailor has no cape: the knight's stays";
    rt::Prefs::SetString(ConstStrings::CurrOutFitName, "Nobody wears this");
    m.look->DoLoad();
    EXPECT_EQ(shirt->mainTexture, sailorShirt) << "an unknown outfit changes nothing";
}

TEST_F(LoadCharacterTest, ApplyingTheLookAgainLeavesOneHat) {
    Model m = BuildModel();
    engine.Step();
    rt::Prefs::SetInt(ConstStrings::CurrHatIndex, 2);
    m.look->DoLoad();
    EXPECT_EQ(HatsOn(m), std::vector<std::string>{"Crown"}) << "the old hat is hidden at once";
    // Two loads fall into the same frame here. A hat left over from either would show as a further
    // child of the head after the step.
    m.look->DoLoad();
    engine.Step();
    EXPECT_EQ(m.head->transform().childCount(), 2) << "the hat location and one crown";
    EXPECT_EQ(HatsOn(m), std::vector<std::string>{"Crown"});
}

TEST_F(LoadCharacterTest, DestroyingTheModelPutsTheAuthoredLookBackAndTakesTheHat) {
    rt::Prefs::SetString(ConstStrings::CapeColorPref, "0 1 0");
    rt::Prefs::SetString(ConstStrings::CurrOutFitName, "Knight");
    rt::Prefs::SetInt(ConstStrings::CurrSkinIndex, 1);
    rt::Prefs::SetInt(ConstStrings::CurrHatIndex, 2);
    Model m = BuildModel();
    engine.Step();
    ASSERT_EQ(cape->color, rt::Color(0.f, 1.f, 0.f, 1.f));
    // A Ref turns false once its object is destroyed; a raw pointer would stay non-null and prove
    // nothing.
    rt::Ref<rt::GameObject> hat = m.look->currHat;
    rt::Destroy(m.root);
    engine.Step();
    EXPECT_EQ(cape->color, kCape);
    EXPECT_EQ(shirt->mainTexture->name, "shirt0");
    EXPECT_EQ(cape->mainTexture->name, "cape0");
    EXPECT_EQ(skin->mainTexture->name, "skin0");
    EXPECT_FALSE(hat);
}

// A skin button reloads both models on the creation screen, also the one hidden for the other gender,
// which has not started: what it applies then must not be taken for the authored look.
TEST_F(LoadCharacterTest, AModelReloadedBeforeItStartsStillRestoresTheAuthoredLook) {
    Model m = BuildModel("Female");
    // Switched off before any frame has run, so the model's start happens only in the step after
    // it is switched on again. By then the yellow shirt and skin 1 are already on the materials.
    m.root->SetActive(false);
    rt::Prefs::SetString(ConstStrings::ShirtColorPref, "1 1 0");
    rt::Prefs::SetInt(ConstStrings::CurrSkinIndex, 1);
    m.look->DoLoad();
    ASSERT_EQ(shirt->color, rt::Color(1.f, 1.f, 0.f, 1.f));
    m.root->SetActive(true);
    engine.Step();
    rt::Destroy(m.root);
    engine.Step();
    EXPECT_EQ(shirt->color, kShirt);
    EXPECT_EQ(skin->mainTexture->name, "skin0");
}

TEST_F(LoadCharacterTest, TheColourTextFormReadsBackUnderEitherNumberFormat) {
    // The alpha of 0.3 is there to be lost: the text carries three channels, and reading it gives
    // alpha 1.
    const rt::Color c{0.2f, 0.4f, 0.6f, 0.3f};
    rt::NumberFormat::OverrideDecimalSeparator('.');
    const std::string dotted = LoadCharacter::ColorToString(c);
    EXPECT_EQ(dotted, "0.2 0.4 0.6");
    rt::NumberFormat::OverrideDecimalSeparator(',');
    const std::string commas = LoadCharacter::ColorToString(c);
    EXPECT_EQ(commas, "0,2 0,4 0,6");
    EXPECT_EQ(LoadCharacter::ColorToString({1.f, 0.5f, 0.25f, 1.f}), "1 0,5 0,25");
    // Writing follows the device's separator, but reading must accept both, since a stored text
    // can outlive a change of number format. Fields after the third are ignored: the 0.9 does not
    // become the alpha.
    for (char device : {'.', ','}) {
        rt::NumberFormat::OverrideDecimalSeparator(device);
        for (const std::string& text : {dotted, commas, dotted + " 0.9 extra"})
            EXPECT_EQ(LoadCharacter::StringToColor(text), rt::Color(0.2f, 0.4f, 0.6f, 1.f)) << text << " on " << device;
        // Refused are too few fields, a doubled space, words, commas without spaces, a value that
        // is not a number, and a third field with a letter stuck to it, although a separate extra
        // word is accepted above.
        for (const char* bad : {"", "0.2 0.4", "0.2  0.4 0.6", "red green blue", "0.2,0.4,0.6", "nan 0 0", "0.2 0.4 0.6x"})
            EXPECT_EQ(LoadCharacter::StringToColor(bad), std::nullopt) << '"' << bad << '"';
    }
}

TEST_F(LoadCharacterTest, DamagedStoredValuesShowTheDefaultsAndAreLoggedOnce) {
    rt::Prefs::SetString(ConstStrings::ShirtColorPref, "0.2 0.4 0.6");
    // A valid colour is applied first, so that the return to kShirt below is a real change. Unlike
    // an unknown outfit, a damaged colour does not leave the last look in place.
    Model m = BuildModel();
    engine.Step();
    ASSERT_EQ(shirt->color, rt::Color(0.2f, 0.4f, 0.6f, 1.f));
    rt::LogCapture log;
    rt::Prefs::SetString(ConstStrings::ShirtColorPref, "not a colour");
    // One index is too high and the other negative; both fall back to entry 0.
    rt::Prefs::SetInt(ConstStrings::CurrHatIndex, 7);
    rt::Prefs::SetInt(ConstStrings::CurrSkinIndex, -1);
    m.look->DoLoad();
    // The second load meets the same three bad values and must stay silent; logging on every load
    // would give six errors instead of three.
    m.look->DoLoad();
    engine.Step();
    EXPECT_EQ(shirt->color, kShirt) << "the authored colour";
    EXPECT_EQ(skin->mainTexture, skins[0]);
    EXPECT_EQ(HatsOn(m), std::vector<std::string>{"NoHat"});
    int errors = 0;
    for (const auto& line : log.Lines()) errors += line.level == rt::LogLevel::Error;
    EXPECT_EQ(errors, 3) << "one line each for the colour, the hat and the skin";
    EXPECT_TRUE(log.Contains("SHIRT_COLOR"));
}

}  // namespace
