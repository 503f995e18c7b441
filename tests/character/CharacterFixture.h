// The character tests' common ground: the play tests' engine over an in-memory preference store, the
// process-wide character state put back between tests, and an avatar model built in code: a head
// joint with a hat location, five materials of its own, three skins, two outfits and three hats.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "character/ColorSetterNew.h"
#include "character/GenderTracker.h"
#include "character/LoadCharacter.h"
#include "levels/Loading.h"
#include "runtime/platform/NumberFormat.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"
#include "story/Tutorial.h"
#include "support/PlayRig.h"

namespace chartest {

inline rt::TexturePtr Tex(const std::string& name) {
    auto t = std::make_shared<rt::Texture>();
    t->name = name;
    return t;
}

inline rt::MaterialPtr Mat(const std::string& name, rt::Color color, rt::TexturePtr texture) {
    auto m = std::make_shared<rt::Material>();
    m->name = name;
    m->color = color;
    m->mainTexture = std::move(texture);
    return m;
}

class CharacterTest : public playtest::PlayTest {
protected:
    CharacterTest() { ResetCharacter(); }
    ~CharacterTest() override { ResetCharacter(); }

    void ResetCharacter() {
        GenderTracker::gender(GenderTracker::Genders::Male);
        store->DeleteAll();
        ColorSetterNew::CurrSet = ColorSetterNew::ObjectToSet::Shirt;
        Tutorial::m_PlayTutorial = false;
        Loading::m_DestinationLevel.clear();
        rt::NumberFormat::OverrideDecimalSeparator(std::nullopt);
    }

    // The authored look of the model's materials.
    static constexpr rt::Color kShirt{0.1f, 0.2f, 0.9f, 1.f}, kShoes{0.3f, 0.2f, 0.1f, 1.f},
        kCape{0.9f, 0.1f, 0.1f, 1.f}, kPants{0.2f, 0.2f, 0.3f, 1.f}, kSkin{1.f, 1.f, 1.f, 1.f};

    rt::MaterialPtr shirt = Mat("Shirt", kShirt, Tex("shirt0")), shoes = Mat("Shoes", kShoes, Tex("shoes0")),
                    cape = Mat("Cape", kCape, Tex("cape0")), pants = Mat("Pants", kPants, Tex("pants0")),
                    skin = Mat("Skin", kSkin, Tex("skin0"));
    std::vector<rt::TexturePtr> skins = {Tex("skinA"), Tex("skinB"), Tex("skinC")};
    rt::TexturePtr knightShirt = Tex("knightShirt"), knightCape = Tex("knightCape"), sailorShirt = Tex("sailorShirt"),
                   sailorPants = Tex("sailorPants");

    // Hat templates; hat 0 stands for no hat, as in the game's data.
    std::vector<std::unique_ptr<rt::GameObject>> hatTemplates = [] {
        std::vector<std::unique_ptr<rt::GameObject>> hats;
        for (const char* name : {"NoHat", "Cap", "Crown"}) hats.push_back(rt::GameObject::CreatePrototype(name));
        return hats;
    }();

    struct Model {
        rt::GameObject* root = nullptr;
        rt::GameObject* head = nullptr;
        LoadCharacter* look = nullptr;
    };

    // A model named `name` at `position` wearing the fixture's wardrobe; active unless `active` is false.
    Model BuildModel(const std::string& name = "Male", rt::Transform* parent = nullptr, bool active = true,
                     glm::vec3 position = {0.f, 0.f, 0.f}) {
        Model m;
        m.root = rt::GameObject::Create(name, parent);
        m.root->transform().SetPosition(position);
        m.head = rt::GameObject::Create("Head", &m.root->transform());
        m.head->transform().SetLocalPosition({0.f, 1.6f, 0.f});
        auto* location = rt::GameObject::Create("HatLocation", &m.head->transform());
        location->transform().SetLocalPosition({0.f, 0.66f, 0.f});
        m.look = AddConfigured<LoadCharacter>(m.root, [&](LoadCharacter& l) {
            l.ShirtMat = shirt;
            l.ShoesMat = shoes;
            l.CapeMat = cape;
            l.PantsMat = pants;
            l.KidMat = skin;
            l.SkinTextures = skins;
            for (const auto& h : hatTemplates) l.Hats.emplace_back(h.get());
            l.HatLocation = location;
            l.HeadJoint = m.head;
            l.Sets = {{"Knight", knightShirt, nullptr, knightCape, nullptr}, {"Sailor", sailorShirt, nullptr, nullptr, sailorPants}};
        });
        if (!active) m.root->SetActive(false);
        return m;
    }

    // The hat clones shown on a head (each hat template's name).
    static std::vector<std::string> HatsOn(const Model& m) {
        std::vector<std::string> out;
        for (rt::Transform* t : m.head->transform().children())
            if (t->gameObject().name != "HatLocation" && t->gameObject().activeSelf())
                out.push_back(t->gameObject().name);
        return out;
    }

};

}  // namespace chartest
