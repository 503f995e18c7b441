// On each avatar model: turns the stored look (outfit by name, skin and hat by index, a tint per
// clothing part) into what is seen, on the model's shared materials and by a hat clone on its head.
// The materials are shared assets whose changes would outlive the scene, so their authored textures
// and colours are recorded before the first change and put back when the component goes.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/render/Material.h"
#include "runtime/render/Texture.h"
#include "runtime/scene/Color.h"
#include "runtime/scene/Component.h"

class LoadCharacter : public rt::Component {
public:
    // An outfit: a texture per clothing part; a part without one keeps the texture it has.
    struct Outfit {
        std::string Name = "Needs a unique name";
        rt::TexturePtr ShirtTexture;
        rt::TexturePtr ShoesTexture;
        rt::TexturePtr CapeTexture;
        rt::TexturePtr PantsTexture;
    };

    rt::MaterialPtr ShirtMat;
    rt::MaterialPtr ShoesMat;
    rt::MaterialPtr CapeMat;
    rt::MaterialPtr PantsMat;
    rt::MaterialPtr KidMat;
    rt::TexturePtr OriginalShirtTexture;
    rt::TexturePtr OriginalShoesTexture;
    rt::TexturePtr OriginalCapeTexture;
    rt::TexturePtr OriginalPantsTexture;
    rt::TexturePtr OriginalKidTexture;
    rt::Color OriginalShirtColor;
    rt::Color OriginalShoesColor;
    rt::Color OriginalCapeColor;
    rt::Color OriginalPantsColor;
    std::vector<rt::Ref<rt::GameObject>> Hats;
    rt::Ref<rt::GameObject> HatLocation;
    rt::Ref<rt::GameObject> HeadJoint;
    std::vector<Outfit> Sets;
    std::vector<rt::TexturePtr> SkinTextures;
    rt::Ref<rt::GameObject> currHat;
    bool m_hasOriginal = false;

    void Start() override;
    void OnDestroy() override;

    // Applies every stored key to this model: colours, outfit, skin, hat.
    void DoLoad();
    // Puts the recorded authored textures and colours back on the materials.
    void LoadOriginal();
    // The first outfit of that name (exact comparison), or null.
    const Outfit* FindSet(std::string_view setName) const;

    // The colour text form: red, green and blue in the device's general number format, joined by
    // single spaces; alpha is not kept. Reading takes the first three parts and gives alpha 1;
    // nullopt when they are not three numbers.
    static std::optional<rt::Color> StringToColor(std::string_view colorVals);
    static std::string ColorToString(rt::Color col);

    // DoLoad on the first LoadCharacter of `player` or its children (how selectors and purchases
    // refresh the avatar they show); false, logged, when there is none.
    static bool ReloadAvatar(rt::GameObject* player, std::string_view asker);

private:
    void SaveInitialState();
    void ApplyColour(const char* key, rt::Material* material, rt::Color authored);
    int StoredIndex(const char* key, size_t count, const char* what);
    void PlaceHat(int index);
    void ReportOnce(const std::string& problem);

    // Problems with stored values already logged by this model: a damaged store says so once.
    std::set<std::string> reported_;
};
