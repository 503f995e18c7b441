// A new player's character, by injected input only: the creation screen (gender, skin, a typed name,
// continue), the shop's wares, and its wardrobe (an outfit, a hat and a colour for each clothing part),
// each step checked as the player would see it. Shared by the headless runs and the screenshot of the
// result.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/data/ContentPath.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/input/Input.h"
#include "runtime/scene/Engine.h"
#include "runtime/ui/Button.h"
#include "support/UiInput.h"

namespace chare2e {

// The game's scenes, and an empty stand-in for a scene the content does not hold, so that a flow
// into a screen built elsewhere (the story map) can be followed to its end.
class ScenesWithStandIns : public rt::SceneSource {
public:
    std::unique_ptr<rt::SceneData> Load(std::string_view name, std::string& error) override {
        const auto file = std::filesystem::path(rt::ContentPath::DefaultDir()) / "scenes" / (std::string(name) + ".json");
        if (std::filesystem::exists(file)) return content_.Load(name, error);
        auto scene = std::make_unique<rt::SceneData>();
        scene->name = std::string(name);
        return scene;
    }
    std::optional<std::string> NameOfIndex(int index) const override { return content_.NameOfIndex(index); }

private:
    rt::SceneLoader content_;
};

inline bool Interactable(const std::string& path) {
    rt::GameObject* o = rt::GameObject::Find(path);
    auto* b = o ? o->GetComponent<rt::Button>() : nullptr;
    return b && b->interactable;
}

// On the creation screen: `gender` 0 or 1, skin button `skin` (1 to 5), then `name` typed into the
// name field; continue is checked to wait for the name, then pressed. Leaves the fade running.
inline void CreateCharacter(rt::Engine& engine, int gender, int skin, const std::string& name) {
    ASSERT_TRUE(engine.LoadSceneNow("CharacterCreation"));
    engine.StepFrames(60);  // past the fade-in
    EXPECT_FALSE(Interactable("UI/Panel/Continue")) << "nothing entered yet";
    uitest::Click(engine, gender == 0 ? "UI/Panel/ChooseMale" : "UI/Panel/ChooseFemale");
    uitest::Click(engine, "UI/Panel/NameField");
    rt::Input::AddText(name);
    engine.StepFrames(2);
    EXPECT_FALSE(Interactable("UI/Panel/Continue")) << "a name and a gender, but no skin chosen yet";
    uitest::Click(engine, "UI/Panel/Skins/Skin" + std::to_string(skin));
    engine.Step();
    EXPECT_TRUE(Interactable("UI/Panel/Continue")) << "name, gender and skin: ready";
    uitest::Click(engine, "UI/Panel/Continue");
}

// Where the shop's wardrobe stands (beside both the hats and the outfits).
inline const std::string kWardrobe = "Shop/Dressing/CustomizationPanel/";

// Opens the shop and waits out its fade.
inline void OpenShop(rt::Engine& engine) {
    ASSERT_TRUE(engine.LoadSceneNow("Shop"));
    engine.StepFrames(40);
}

// In the shop: on the tab ("Hats" or "Outfits"), the ware's card (a path under the shop), then buy in
// the purchase dialog.
inline void Buy(rt::Engine& engine, const std::string& tab, const std::string& card) {
    uitest::Click(engine, "Shop/Tabs/Tab" + tab);
    uitest::Click(engine, "Shop/" + card);
    ASSERT_NE(rt::GameObject::Find("Shop/Dialog"), nullptr) << "the dialog offers " << card;
    uitest::Click(engine, "Shop/Dialog/Window/Buy");
}

// In the shop's wardrobe: the outfit and hat selectors of these names, then for each (part, swatch)
// the part's button and the swatch.
inline void Dress(rt::Engine& engine, const std::string& outfit, const std::string& hat,
                  const std::vector<std::pair<std::string, std::string>>& colours) {
    uitest::Click(engine, "Shop/Tabs/TabOutfits");
    uitest::Click(engine, kWardrobe + "Outfits/" + outfit);
    uitest::Click(engine, kWardrobe + "Hats/" + hat);
    for (const auto& [part, swatch] : colours) {
        uitest::Click(engine, kWardrobe + "Parts/" + part);
        uitest::Click(engine, kWardrobe + "Swatches/" + swatch);
    }
}

}  // namespace chare2e
