// The stored look applied to an avatar model.
#include "character/LoadCharacter.h"

#include "core/ConstStrings.h"
#include "runtime/log/Log.h"
#include "runtime/platform/NumberFormat.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Dresses an avatar model from the preferences: a selector stores its choice, then ReloadAvatar
// runs DoLoad on the model. DoLoad records the authored look if that has not been done, then
// applies tints, outfit textures, skin and hat from the stored values. Materials are changed in
// place, so the recording must precede the first change, and OnDestroy puts the recorded look
// back. Damaged colours fall back to the authored ones and damaged indices to 0.
const bool registered =
    rt::RegisterStruct<LoadCharacter::Outfit>("Outfit")
        .Field("Name", &LoadCharacter::Outfit::Name)
        .Field("ShirtTexture", &LoadCharacter::Outfit::ShirtTexture)
        .Field("ShoesTexture", &LoadCharacter::Outfit::ShoesTexture)
        .Field("CapeTexture", &LoadCharacter::Outfit::CapeTexture)
        .Field("PantsTexture", &LoadCharacter::Outfit::PantsTexture)
        .Done() &&
    rt::RegisterComponent<LoadCharacter>("LoadCharacter")
        .Field("ShirtMat", &LoadCharacter::ShirtMat)
        .Field("ShoesMat", &LoadCharacter::ShoesMat)
        .Field("CapeMat", &LoadCharacter::CapeMat)
        .Field("PantsMat", &LoadCharacter::PantsMat)
        .Field("KidMat", &LoadCharacter::KidMat)
        .Field("OriginalShirtTexture", &LoadCharacter::OriginalShirtTexture)
        .Field("OriginalShoesTexture", &LoadCharacter::OriginalShoesTexture)
        .Field("OriginalCapeTexture", &LoadCharacter::OriginalCapeTexture)
        .Field("OriginalPantsTexture", &LoadCharacter::OriginalPantsTexture)
        .Field("OriginalKidTexture", &LoadCharacter::OriginalKidTexture)
        .Field("OriginalShirtColor", &LoadCharacter::OriginalShirtColor)
        .Field("OriginalShoesColor", &LoadCharacter::OriginalShoesColor)
        .Field("OriginalCapeColor", &LoadCharacter::OriginalCapeColor)
        .Field("OriginalPantsColor", &LoadCharacter::OriginalPantsColor)
        .Field("Hats", &LoadCharacter::Hats)
        .Field("HatLocation", &LoadCharacter::HatLocation)
        .Field("HeadJoint", &LoadCharacter::HeadJoint)
        .Field("Sets", &LoadCharacter::Sets)
        .Field("SkinTextures", &LoadCharacter::SkinTextures)
        .Field("currHat", &LoadCharacter::currHat)
        .Field("m_hasOriginal", &LoadCharacter::m_hasOriginal)
        .Method("DoLoad", &LoadCharacter::DoLoad)
        .Method("LoadOriginal", &LoadCharacter::LoadOriginal)
        .Done();

// These helpers let a model lack a material: reading then gives null or a default colour, and
// writing does nothing.
rt::TexturePtr TextureOf(const rt::MaterialPtr& m) { return m ? m->mainTexture : nullptr; }
rt::Color ColourOf(const rt::MaterialPtr& m) { return m ? m->color : rt::Color(); }
void SetTexture(const rt::MaterialPtr& m, const rt::TexturePtr& t) {
    if (m) m->mainTexture = t;
}
void SetColour(const rt::MaterialPtr& m, rt::Color c) {
    if (m) m->color = c;
}
}  // namespace

void LoadCharacter::Start() {
    SaveInitialState();
    DoLoad();
}

void LoadCharacter::OnDestroy() {
    LoadOriginal();
    // Without a HeadJoint the clone is not attached to the model here, so it is destroyed
    // explicitly instead of being left to go with it.
    if (rt::GameObject* hat = currHat.get()) rt::Destroy(hat);
}

void LoadCharacter::SaveInitialState() {
    // Once: a selector may reload a model that has not started yet (it is hidden), and what it
    // applied then is no authored look.
    if (m_hasOriginal) return;
    OriginalShirtTexture = TextureOf(ShirtMat);
    OriginalShoesTexture = TextureOf(ShoesMat);
    OriginalCapeTexture = TextureOf(CapeMat);
    OriginalPantsTexture = TextureOf(PantsMat);
    OriginalKidTexture = TextureOf(KidMat);
    OriginalShirtColor = ColourOf(ShirtMat);
    OriginalShoesColor = ColourOf(ShoesMat);
    OriginalCapeColor = ColourOf(CapeMat);
    OriginalPantsColor = ColourOf(PantsMat);
    m_hasOriginal = true;
}

void LoadCharacter::LoadOriginal() {
    // With nothing recorded, the Original fields may hold only nulls and default colours, which
    // would wipe the materials.
    if (!m_hasOriginal) return;
    SetTexture(ShirtMat, OriginalShirtTexture);
    SetTexture(ShoesMat, OriginalShoesTexture);
    SetTexture(CapeMat, OriginalCapeTexture);
    SetTexture(PantsMat, OriginalPantsTexture);
    SetTexture(KidMat, OriginalKidTexture);
    SetColour(ShirtMat, OriginalShirtColor);
    SetColour(ShoesMat, OriginalShoesColor);
    SetColour(CapeMat, OriginalCapeColor);
    SetColour(PantsMat, OriginalPantsColor);
}

void LoadCharacter::DoLoad() {
    // Must come first: the calls below overwrite the materials and use the recorded colours as
    // fallbacks.
    SaveInitialState();
    ApplyColour(ConstStrings::ShirtColorPref, ShirtMat.get(), OriginalShirtColor);
    ApplyColour(ConstStrings::ShoesColorPref, ShoesMat.get(), OriginalShoesColor);
    ApplyColour(ConstStrings::CapeColorPref, CapeMat.get(), OriginalCapeColor);
    ApplyColour(ConstStrings::PantsColorPref, PantsMat.get(), OriginalPantsColor);

    // A name that no set carries leaves the textures as they are, including those of an outfit
    // applied earlier.
    if (const Outfit* outfit = FindSet(rt::Prefs::GetString(ConstStrings::CurrOutFitName, ""))) {
        if (outfit->ShirtTexture) SetTexture(ShirtMat, outfit->ShirtTexture);
        if (outfit->ShoesTexture) SetTexture(ShoesMat, outfit->ShoesTexture);
        if (outfit->CapeTexture) SetTexture(CapeMat, outfit->CapeTexture);
        if (outfit->PantsTexture) SetTexture(PantsMat, outfit->PantsTexture);
    }

    // A missing key reads as 0, so the first skin is applied; KidMat is left alone only when
    // SkinTextures is empty.
    const int skin = StoredIndex(ConstStrings::CurrSkinIndex, SkinTextures.size(), "skin");
    if (skin >= 0) SetTexture(KidMat, SkinTextures[static_cast<size_t>(skin)]);

    // Called even when Hats is empty: the index is then -1, which still removes the hat worn
    // before.
    PlaceHat(StoredIndex(ConstStrings::CurrHatIndex, Hats.size(), "hat"));
}

void LoadCharacter::ApplyColour(const char* key, rt::Material* material, rt::Color authored) {
    // Without a stored key the material keeps its present colour; it is not reset to the authored
    // one.
    if (!material || !rt::Prefs::HasKey(key)) return;
    const std::string stored = rt::Prefs::GetString(key, "");
    if (std::optional<rt::Color> c = StringToColor(stored)) {
        material->color = *c;
        return;
    }
    // Replaces a tint left by an earlier load, which would otherwise stay visible under damaged
    // text.
    material->color = authored;
    ReportOnce(std::string(key) + " holds no colour text; showing the authored colour");
}

// Gives an index that is valid for a list of count entries, or -1 when the list is empty. With
// count 3, a stored 2 is returned as it is, while a stored 3 or -1 is reported and becomes 0.
int LoadCharacter::StoredIndex(const char* key, size_t count, const char* what) {
    if (count == 0) return -1;
    const int stored = rt::Prefs::GetInt(key, 0);
    if (stored >= 0 && static_cast<size_t>(stored) < count) return stored;
    // Only a damaged store holds an index that no selector writes.
    ReportOnce(std::string(key) + " is " + std::to_string(stored) + ", but there are " + std::to_string(count) +
               " " + what + "s; showing " + what + " 0");
    return 0;
}

void LoadCharacter::PlaceHat(int index) {
    if (rt::GameObject* old = currHat.get()) {
        // Destruction waits for the end of the frame; hidden now, the head never shows two hats.
        old->SetActive(false);
        rt::Destroy(old);
    }
    // Cleared before the early return below, so currHat does not keep referring to the hat being
    // destroyed.
    currHat.reset();
    // A negative index or an empty slot in Hats leaves the head bare.
    const rt::GameObject* hat = index >= 0 ? Hats[static_cast<size_t>(index)].get() : nullptr;
    if (!hat) return;
    // Without a HatLocation the hat appears at the model's own position and rotation.
    rt::GameObject* location = HatLocation ? HatLocation.get() : &gameObject();
    rt::GameObject* clone =
        rt::Instantiate(*hat, location->transform().position(), location->transform().rotation());
    currHat = clone;
    if (HeadJoint) clone->transform().SetParent(&HeadJoint->transform(), true);
    // Local scale is relative to the parent, so it is set after the parenting; the clone's own
    // scale is replaced by 1.
    clone->transform().SetLocalScale(glm::vec3(1.f));
}

// The pointer leads into Sets and is valid only until that vector changes.
const LoadCharacter::Outfit* LoadCharacter::FindSet(std::string_view setName) const {
    for (const Outfit& o : Sets)
        if (o.Name == setName) return &o;
    return nullptr;
}

std::optional<rt::Color> LoadCharacter::StringToColor(std::string_view colorVals) {
    float rgb[3];
    size_t start = 0;
    for (float& component : rgb) {
        // True when the text ran out before three parts. For "1 0", of size 3, start goes 0, 2, 4,
        // and the third round stops here; substr would throw for a start beyond the size.
        if (start > colorVals.size()) return std::nullopt;
        const size_t space = colorVals.find(' ', start);
        const std::string_view part =
            colorVals.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start);
        const std::optional<float> value = rt::NumberFormat::ParseFloat(part);
        if (!value) return std::nullopt;
        component = *value;
        // A last part without a following space moves start past the size, which the check above
        // recognises. After a trailing space start equals the size, and the next part is empty.
        start = space == std::string_view::npos ? colorVals.size() + 1 : space + 1;
    }
    return rt::Color(rgb[0], rgb[1], rgb[2], 1.f);
}

std::string LoadCharacter::ColorToString(rt::Color col) {
    return rt::NumberFormat::General(col.r) + " " + rt::NumberFormat::General(col.g) + " " +
           rt::NumberFormat::General(col.b);
}

bool LoadCharacter::ReloadAvatar(rt::GameObject* player, std::string_view asker) {
    // A null player is handled like one without a model: the error is logged under the asker's
    // name and false is returned.
    LoadCharacter* model = player ? player->GetComponentInChildren<LoadCharacter>() : nullptr;
    if (!model) {
        rt::Log::Error(std::string(asker) + ": no avatar model to show the change on");
        return false;
    }
    model->DoLoad();
    return true;
}

void LoadCharacter::ReportOnce(const std::string& problem) {
    // The set keeps whole messages, so a repeated DoLoad stays quiet about the same value, while a
    // hat index of 7 and later 9, both out of range, are logged once each.
    if (reported_.insert(problem).second) rt::Log::Error("LoadCharacter on '" + gameObject().name + "': " + problem);
}
