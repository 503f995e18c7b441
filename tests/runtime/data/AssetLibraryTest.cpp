// The content's shared library: its materials and clips, and those of the libraries its children
// place from templates of their own, are published before a scene needs them; a bad clip in a
// placed library is refused with its name.
#include <gtest/gtest.h>

#include "ContentFolder.h"
#include "runtime/anim/AnimationClip.h"
#include "runtime/data/AssetLibrary.h"
#include "runtime/scene/Engine.h"
#include "runtime/render/Assets.h"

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

}  // namespace
