// The content's shared library: its materials and clips, and those of the libraries its children
// place from templates of their own, are published before a scene needs them; a bad clip in a
// placed library is refused with its name.
#include <gtest/gtest.h>

#include "ContentFolder.h"
#include "runtime/anim/AnimationClip.h"
#include "runtime/data/AssetLibrary.h"
#include "runtime/scene/Engine.h"
#include "runtime/render/Assets.h"
#include "runtime/render/TextureGen.h"

#include <algorithm>

namespace {

const char* kLibrary = R"({"components": [{"type": "AssetLibrary",
    "materials": [{"name": "LibStone", "color": "#808080"}],
    "clips": [{"name": "LibIdle", "curves": [{"property": "position.y", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}]}]}],
  "children": [{"name": "Beasts", "template": "BeastAssets"}]})";

TEST(AssetLibrary, PublishesTheLibrariesItsChildrenPlace) {
    rt::Engine engine;  // the assets are published into its run
    ContentFolder content;
    content.Write("templates/AssetLibrary.json", kLibrary);
    content.Write("templates/BeastAssets.json", R"({"components": [{"type": "AssetLibrary",
        "materials": [{"name": "LibScales", "color": [0, 0.5, 0]}],
        "clips": [{"name": "LibFlap", "wrapMode": "loop", "curves": [{"path": "Wing", "property": "rotation.z",
                   "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 60}]}]}]}]})");
    std::string error;
    ASSERT_TRUE(rt::AssetLibrary::EnsureLoaded(content.dir(), error)) << error;
    EXPECT_NE(rt::AnimationClip::Find("LibIdle"), nullptr);
    ASSERT_NE(rt::AnimationClip::Find("LibFlap"), nullptr);
    EXPECT_EQ(rt::AnimationClip::Find("LibFlap")->wrapMode, rt::WrapMode::Loop);
    ASSERT_NE(rt::Assets::GetMaterial("LibScales"), nullptr);
    EXPECT_EQ(rt::Assets::GetMaterial("LibScales")->color, rt::Color(0.f, 0.5f, 0.f));
    EXPECT_NE(rt::Assets::GetMaterial("LibStone"), nullptr);
}

TEST(AssetLibrary, ABadClipInAPlacedLibraryIsRefusedByName) {
    rt::Engine engine;
    ContentFolder content;
    content.Write("templates/AssetLibrary.json", kLibrary);
    content.Write("templates/BeastAssets.json", R"({"components": [{"type": "AssetLibrary",
        "clips": [{"name": "LibBroken", "wrapMode": "sometimes", "curves": [{"property": "position.x",
                   "keys": [{"time": 0, "value": 0}]}]}]}]})");
    std::string error;
    EXPECT_FALSE(rt::AssetLibrary::EnsureLoaded(content.dir(), error));
    EXPECT_NE(error.find("LibBroken"), std::string::npos) << error;
}

// The textures the library and the libraries it places name are found without loading them, and
// those of built-in kinds are made ahead, each the same as made on asking and handed over once.
TEST(AssetLibrary, TexturesItNamesAreMadeAheadAndHandedOverOnce) {
    ContentFolder content;
    const std::string noise = "noise(a=#000000, b=#ffffff, cells=3, seed=77)", stripes = "stripes(a=#ff0000, b=#0000ff)",
                      unknown = "nosuch(x=1)";
    content.Write("templates/AssetLibrary.json", "// shared\n" R"({"components": [{"type": "AssetLibrary",
        "materials": [{"name": "A", "mainTexture": ")" + noise + R"("}, {"name": "B", "mainTexture": ")" + unknown + R"("}]}],
      "children": [{"name": "Beasts", "template": "BeastAssets"}, {"name": "Gone", "template": "Missing"}]})");
    content.Write("templates/BeastAssets.json", R"({"components": [{"type": "AssetLibrary",
        "materials": [{"name": "C", "mainTexture": ")" + stripes + R"("}]}]})");
    std::vector<std::string> recipes = rt::AssetLibrary::TextureRecipes(content.dir());
    std::sort(recipes.begin(), recipes.end());
    EXPECT_EQ(recipes, (std::vector<std::string>{noise, unknown, stripes}));

    rt::TextureGen::MakeAhead([dir = content.dir()] { return rt::AssetLibrary::TextureRecipes(dir); });
    for (const std::string& recipe : {noise, stripes}) {
        const rt::TexturePtr ahead = rt::TextureGen::TakeMadeAhead(recipe);
        std::string error;
        const rt::TexturePtr fresh = rt::TextureGen::FromRecipe(recipe, error);
        ASSERT_TRUE(ahead && fresh) << recipe << ": " << error;
        EXPECT_EQ(ahead->name, recipe);
        EXPECT_EQ(ahead->rgba, fresh->rgba) << recipe;
        EXPECT_EQ(rt::TextureGen::TakeMadeAhead(recipe), nullptr) << recipe << " handed over twice";
    }
    EXPECT_EQ(rt::TextureGen::TakeMadeAhead(unknown), nullptr);
}

}  // namespace
