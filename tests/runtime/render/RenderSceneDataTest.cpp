// Renderers, cameras, lights and scene settings authored as scene data: named assets are found
// (or generated from recipes) as the scene loads, and a name that matches nothing stops the load.
#include "runtime/data/ContentFolder.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/render/Assets.h"
#include "runtime/render/Camera.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/RenderSettings.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"

#include <gtest/gtest.h>

namespace {

// Loads small JSON scenes from a content folder through the engine and checks what reaches the
// components and the built frame. Setup registers one material and points the engine at the
// folder; each test then writes its scene files and loads them by name. The scenes differ only in
// the fields of one mesh renderer, so a failed load can be put down to those fields.
class RenderSceneDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto stone = std::make_shared<rt::Material>();
        stone->name = "Stone";
        stone->color = {0.5f, 0.5f, 0.5f, 1.f};
        // Must come before a load, since the scenes refer to this material by name.
        rt::Assets::AddMaterial(stone);
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>(content.dir()));
    }

    // Splices the given fields into the Platform's renderer, after its type and a comma, so they
    // must be a non-empty list of JSON members.
    static std::string Scene(const std::string& rendererFields) {
        return R"({"objects": [
          {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -10],
           "components": [{"type": "Camera", "fieldOfView": 50, "farClipPlane": 80}]},
          {"name": "Settings", "components": [{"type": "RenderSettings", "fog": true, "fogEndDistance": 70,
                                               "clearColor": "#203040"}]},
          {"name": "Sun", "rotation": [50, 0, 0], "components": [{"type": "Light", "intensity": 0.8}]},
          {"name": "Platform", "components": [{"type": "MeshRenderer", )" +
               rendererFields + R"(}]}
        ]})";
    }

    // Declared before the engine, so it is destroyed after it and outlives the scene source that
    // was given its path.
    ContentFolder content;
    rt::Engine engine;
};

TEST_F(RenderSceneDataTest, NamedAssetsAndSettingsLoad) {
    // The js delimiter is needed because the recipe ends in a bracket and a quote, which would
    // close a plain raw string early.
    content.Write("scenes/S.json", Scene(R"js("mesh": "slab(inner=2, outer=3, height=0.3, arc=40)", "material": "Stone",
                                           "color": "#ff0000")js"));
    // Fatal on failure, because the lines below dereference what the scene should have created.
    ASSERT_TRUE(engine.LoadSceneNow("S"));
    auto* r = rt::GameObject::Find("Platform")->GetComponent<rt::MeshRenderer>();
    ASSERT_TRUE(r->mesh);
    EXPECT_NEAR(r->mesh->boundsMax.z, 3.f, 1e-4f);
    EXPECT_EQ(r->sharedMaterial, rt::Assets::GetMaterial("Stone"));
    EXPECT_EQ(r->color, rt::Color(1, 0, 0, 1));
    ASSERT_NE(rt::Camera::main(), nullptr);
    EXPECT_EQ(rt::Camera::main()->fieldOfView, 50.f);
    EXPECT_EQ(rt::Camera::main()->farClipPlane, 80.f);
    const rt::RenderFrame& f = engine.GetSystem<rt::RenderSystem>().BuildFrame();
    EXPECT_TRUE(f.fog);
    EXPECT_EQ(f.fogEnd, 70.f);
    EXPECT_NEAR(f.clearColor.b, 0x40 / 255.f, 1e-6f);
    EXPECT_NEAR(f.lightColor.x, 0.8f, 1e-6f);
    ASSERT_EQ(f.opaque.size(), 1u);
    // The renderer's red times Stone's grey: (1 * 0.5, 0 * 0.5, 0 * 0.5, 1).
    EXPECT_EQ(f.opaque[0].color, glm::vec4(0.5f, 0.f, 0.f, 1.f));
}

TEST_F(RenderSceneDataTest, UnknownNamesStopTheLoad) {
    content.Write("scenes/Good.json", Scene(R"js("mesh": "box")js"));
    content.Write("scenes/NoMaterial.json", Scene(R"js("mesh": "box", "material": "Marble")js"));
    content.Write("scenes/BadRecipe.json", Scene(R"js("mesh": "slab(inner=two)")js"));
    // A good scene goes first, so there is an active scene that the failed loads must leave in
    // place.
    ASSERT_TRUE(engine.LoadSceneNow("Good"));
    for (const char* bad : {"NoMaterial", "BadRecipe"}) {
        std::string error;
        // Calls a loader directly to get the error text, which LoadSceneNow doesn't hand back
        // here.
        EXPECT_FALSE(rt::SceneLoader(content.dir()).Load(bad, error)) << bad;
        EXPECT_NE(error.find("/Platform"), std::string::npos) << error;
        EXPECT_FALSE(engine.LoadSceneNow(bad));
        EXPECT_EQ(engine.activeSceneName(), "Good");
    }
    std::string error;
    rt::SceneLoader(content.dir()).Load("NoMaterial", error);
    EXPECT_NE(error.find("field 'material': no Material named 'Marble'"), std::string::npos) << error;
}

}  // namespace
