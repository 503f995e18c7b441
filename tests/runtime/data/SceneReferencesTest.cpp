// References between objects and components, templates placed with overrides, and what the live
// scene makes of them.
#include <gtest/gtest.h>

#include "ContentFolder.h"
#include "DataTestTypes.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/data/TemplateStore.h"
#include "runtime/scene/Engine.h"

namespace {

// Loads scenes and templates from JSON text and checks which object or component each written path
// ends up pointing at, first in prototypes and then in the live objects an engine makes from them.
// The helpers walk down from a root by path, an empty path meaning the root itself, and throw if
// nothing is there, so a wrong hierarchy ends the test with the path in the message instead of a
// null dereference. References are compared by address, because copies of one template share names
// and field values and only the address tells them apart. Templates stay cached for the length of
// a run, so the order in which files are written and loaded matters.
const rt::GameObject& At(const rt::GameObject& root, std::string_view path) {
    const rt::Transform* t = path.empty() ? &root.transform() : root.transform().Find(path);
    if (!t) throw std::runtime_error("no object " + std::string(path));
    return t->gameObject();
}
// Hands out a mutable reference although the root is const, so callers that only compare should
// bind it to a const reference.
DataProbe& ProbeAt(const rt::GameObject& root, std::string_view path) {
    DataProbe* p = At(root, path).GetComponent<DataProbe>();
    if (!p) throw std::runtime_error("no probe at " + std::string(path));
    return *p;
}

class SceneReferences : public ::testing::Test {
protected:
    void SetUp() override {
        // Shows the path forms together: "." is the object holding the component, ".." its parent,
        // a leading "/" starts at the scene's roots, and "#DataProbe" picks a component, on the
        // same object if no path precedes it. Hand points forward to Enemy and Enemy points back
        // to Hand, so no order of building the objects would let each path find its target already
        // made.
        content.Write("scenes/S.json", R"({"objects": [
          {"name": "Player", "components": [{"type": "DataProbeChild"}], "children": [
            {"name": "Hand", "components": [{"type": "DataProbe",
              "other": "..", "peer": "/Player#DataProbe", "anyComponent": "#DataProbe",
              "targets": [".", "/Enemy", "../Hand", "/Enemy/Eye", null]}]}]},
          {"name": "Enemy", "children": [{"name": "Eye"}], "components": [
            {"type": "DataMarker", "probe": "/Player/Hand"},
            {"type": "DataProbe", "other": "Eye"}]},
          {"name": "Spawner", "components": [{"type": "DataProbe",
            "other": "@templates/Coin", "peer": "@templates/Coin#DataProbe",
            "onFire": [{"target": "/Enemy", "component": "DataProbe", "method": "Aim", "arg": "/Player/Hand"}]}]}
        ]})");
        // The scene does not place this template, it only refers to it with "@templates/Coin".
        // Inside the template a leading "/" starts at the template's own root, so "/Coin/Sparkle"
        // stays within it.
        content.Write("templates/Coin.json", R"({"components": [{"type": "DataProbe", "label": "coin",
            "other": "Sparkle", "peer": "/Coin/Sparkle#DataProbe"}],
          "children": [{"name": "Sparkle", "components": [{"type": "DataProbe", "other": ".."}]}]})");
    }
    ContentFolder content;
};

TEST_F(SceneReferences, ResolveWithinTheFile) {
    rt::Engine engine;
    rt::SceneLoader loader(content.dir());
    std::string error;
    auto scene = loader.Load("S", error);
    ASSERT_NE(scene, nullptr) << error;
    const rt::GameObject& player = *scene->roots[0];
    const rt::GameObject& enemy = *scene->roots[1];
    const DataProbe& hand = ProbeAt(player, "Hand");
    EXPECT_EQ(hand.other.get(), &player);
    EXPECT_EQ(hand.peer.get(), player.GetComponent<DataProbeChild>()) << "a subclass answers for its base";
    EXPECT_EQ(hand.anyComponent.get(), &hand);
    // Listed in the file's order. "." and "../Hand" both end at Hand, the second by going up to
    // Player and down again, and the null keeps its place as an empty entry, so five entries are
    // expected.
    const std::vector<const rt::GameObject*> targets = {&At(player, "Hand"), &enemy, &At(player, "Hand"),
                                                        &At(enemy, "Eye"), nullptr};
    ASSERT_EQ(hand.targets.size(), targets.size());
    for (size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(hand.targets[i].get(), targets[i]) << i;
    EXPECT_EQ(enemy.GetComponent<DataMarker>()->probe.get(), &hand) << "a path without '#' takes the first that fits";
    EXPECT_EQ(ProbeAt(enemy, "").other.get(), &At(enemy, "Eye"));

    const DataProbe& spawner = ProbeAt(*scene->roots[2], "");
    ASSERT_TRUE(spawner.other);
    // Reached through the reference alone, as it is not among the scene's roots.
    const rt::GameObject& coin = *spawner.other.get();
    EXPECT_TRUE(coin.isPrototype());
    EXPECT_EQ(coin.name, "Coin");
    EXPECT_EQ(spawner.peer.get(), coin.GetComponent<DataProbe>());
    EXPECT_EQ(ProbeAt(coin, "").other.get(), &At(coin, "Sparkle"));
    EXPECT_EQ(ProbeAt(coin, "").peer.get(), &ProbeAt(coin, "Sparkle"));
    EXPECT_EQ(ProbeAt(coin, "Sparkle").other.get(), &coin);
}

TEST_F(SceneReferences, LiveObjectsPointAtEachOtherAndTemplatesStillClone) {
    rt::Engine engine;
    // The engine gets its scenes through the same loader class, so this test covers the step from
    // prototypes to live objects.
    engine.SetSceneSource(std::make_shared<rt::SceneLoader>(content.dir()));
    ASSERT_TRUE(engine.LoadSceneNow("S"));
    rt::GameObject* player = engine.Find("Player");
    rt::GameObject* hand = engine.Find("Player/Hand");
    rt::GameObject* enemy = engine.Find("Enemy");
    ASSERT_TRUE(player && hand && enemy);
    ASSERT_FALSE(player->isPrototype());
    const DataProbe& handProbe = *hand->GetComponent<DataProbe>();
    // The prototype's reference led to the prototype Player. After the load it must lead to the
    // live one, or a script would change an object that is not in the scene.
    EXPECT_EQ(handProbe.other.get(), player);
    EXPECT_EQ(handProbe.peer.get(), player->GetComponent<DataProbeChild>());
    EXPECT_EQ(handProbe.targets[1].get(), enemy);
    EXPECT_EQ(enemy->GetComponent<DataMarker>()->probe.get(), &handProbe);

    DataProbe& spawner = *engine.Find("Spawner")->GetComponent<DataProbe>();
    // Before the call the enemy's probe points at Eye, as the file says, so finding Hand there
    // afterwards proves that the call arrived.
    spawner.onFire.Invoke();
    EXPECT_EQ(enemy->GetComponent<DataProbe>()->other.get(), hand)
        << "the event called the live enemy with the live hand";

    ASSERT_TRUE(spawner.other);
    EXPECT_TRUE(spawner.other->isPrototype()) << "a template reference stays a template";
    // Two copies are made because one alone could not show whether the references inside are
    // separate for each copy.
    rt::GameObject* a = rt::Instantiate(*spawner.other.get());
    rt::GameObject* b = rt::Instantiate(*spawner.other.get());
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->isPrototype());
    EXPECT_EQ(a->GetComponent<DataProbe>()->label, "coin");
    EXPECT_EQ(a->GetComponent<DataProbe>()->other.get(), &a->transform().Find("Sparkle")->gameObject());
    // Sparkle's ".." must lead to b, not to a or to the template both were made from.
    EXPECT_EQ(b->transform().Find("Sparkle")->gameObject().GetComponent<DataProbe>()->other.get(), b);
}

TEST(SceneTemplates, NestedTemplatesTakeOverridesWithoutTouchingTheOriginal) {
    rt::Engine engine;
    ContentFolder content;
    // The probe sets no count, so a placed Platform shows the constructor's default of 1 unless an
    // override changes it.
    content.Write("templates/Platform.json", R"({
      "components": [{"type": "DataProbe", "label": "plain", "timer": {"delay": 3, "marks": [1]},
        "timers": [{"delay": 3}]}],
      "children": [{"name": "Glow", "components": [{"type": "DataProbe", "other": "..", "label": "glow"}]}]})");
    // Rig places Platform twice, and its marker's path "P2/Glow" leads into an object that only
    // the nested template supplies. The count of 7 for P1 is part of Rig itself and so shows up in
    // each instance of Rig.
    content.Write("templates/Rig.json", R"({"name": "Rig",
      "components": [{"type": "DataMarker", "probe": "P2/Glow"}],
      "children": [
        {"name": "P1", "template": "Platform", "overrides": {"#DataProbe": {"count": 7, "timers": [{"mode": "Wild"}]}}},
        {"name": "P2", "template": "Platform", "position": [0, 5, 0]},
        {"name": "Camera", "components": [{"type": "DataProbe", "other": "../P1/Glow"}]}]})");
    // The key of an override is a path from the instance's root. With "#Type" it addresses the
    // fields of that component, without it the object's own properties and added children, and
    // with no path before the "#" it means the root. "components" and "children" beside the
    // overrides are added to what the template brings.
    content.Write("scenes/L.json", R"({"objects": [
      {"template": "Rig",
       "overrides": {
         "P2/Glow#DataProbe": {"label": "deep", "targets": ["/Rig/P1", "."], "timer": {"marks": [4, 5]}},
         "P1": {"active": false, "position": [1, 0, 0]},
         "P2": {"children": [{"name": "Lamp", "components": [{"type": "DataProbe", "other": "../Glow", "label": "lamp"}]}]},
         "Camera#DataProbe": {"count": 9, "other": "../P2"},
         "#DataMarker": {"type": "rigged"}},
       "components": [{"type": "DataProbe", "label": "extra"}],
       "children": [{"name": "Added", "template": "Platform", "overrides": {"#DataProbe": {"count": 2}}}]},
      {"name": "Rig2", "template": "Rig"},
      {"template": "BigPlatform"}]})");
    content.Write("templates/BigPlatform.json",
                  R"({"template": "Platform", "scale": 2, "overrides": {"Glow#DataProbe": {"label": "big"}}})");
    rt::SceneLoader loader(content.dir());
    std::string error;
    auto scene = loader.Load("L", error);
    ASSERT_NE(scene, nullptr) << error;
    const rt::GameObject& rig = *scene->roots[0];
    const rt::GameObject& rig2 = *scene->roots[1];
    EXPECT_EQ(rig.name, "Rig") << "an instance without a name takes its template's";
    EXPECT_EQ(rig2.name, "Rig2");

    EXPECT_EQ(ProbeAt(rig, "P1").count, 7);
    ASSERT_EQ(ProbeAt(rig, "P1").timers.size(), 1u);
    // Platform's list holds a timer with delay 3. The override's list holds one that sets only the
    // mode, so its delay is the struct's default of 0.5 and not 3.
    EXPECT_FLOAT_EQ(ProbeAt(rig, "P1").timers[0].delay, 0.5f) << "a list is replaced whole, not merged";
    EXPECT_FLOAT_EQ(ProbeAt(rig, "P1").timer.delay, 3.f) << "a struct left alone keeps the template's value";
    // The scene's override reaches through Rig into the nested copy of Platform.
    EXPECT_FALSE(At(rig, "P1").activeSelf());
    EXPECT_EQ(At(rig, "P1").transform().localPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(ProbeAt(rig, "P1/Glow").label, "glow");
    EXPECT_EQ(ProbeAt(rig, "P1/Glow").other.get(), &At(rig, "P1")) << "references follow the copy";
    EXPECT_EQ(ProbeAt(rig, "P2").count, 1);
    EXPECT_EQ(At(rig, "P2").transform().localPosition(), glm::vec3(0, 5, 0));
    const DataProbe& deep = ProbeAt(rig, "P2/Glow");
    EXPECT_EQ(deep.label, "deep");
    ASSERT_EQ(deep.targets.size(), 2u);
    // An absolute path in an override starts at the scene's roots, where this instance is called
    // Rig, while "." means the object being overridden.
    EXPECT_EQ(deep.targets[0].get(), &At(rig, "P1"));
    EXPECT_EQ(deep.targets[1].get(), &At(rig, "P2/Glow"));
    // The override names only the marks inside the timer, so structs are merged field by field,
    // unlike lists.
    EXPECT_EQ(deep.timer.marks, (std::vector<int>{4, 5}));
    EXPECT_FLOAT_EQ(deep.timer.delay, 0.5f) << "the Glow's own timer, not the Platform root's";
    EXPECT_EQ(rig.GetComponent<DataMarker>()->probe.get(), &deep);
    EXPECT_EQ(rig.GetComponent<DataMarker>()->type, "rigged") << "in an override, 'type' is a field";
    EXPECT_EQ(ProbeAt(rig, "Camera").count, 9);
    // Rig had pointed the camera at "../P1/Glow", and the scene's override replaces that
    // reference.
    EXPECT_EQ(ProbeAt(rig, "Camera").other.get(), &At(rig, "P2"));
    EXPECT_EQ(ProbeAt(rig, "P2/Lamp").label, "lamp") << "an override adds children to the template's objects";
    // Lamp is written in the scene and Glow comes from the template, yet they are siblings under
    // P2, so "../Glow" finds it.
    EXPECT_EQ(ProbeAt(rig, "P2/Lamp").other.get(), &At(rig, "P2/Glow"));
    EXPECT_EQ(ProbeAt(rig, "Added").count, 2);
    EXPECT_EQ(ProbeAt(rig, "Added/Glow").other.get(), &At(rig, "Added"));
    ASSERT_NE(rig.GetComponent<DataProbe>(), nullptr);
    EXPECT_EQ(rig.GetComponent<DataProbe>()->label, "extra");

    const rt::GameObject& big = *scene->roots[2];
    EXPECT_EQ(big.name, "BigPlatform") << "a template placing another is named after its own file";
    EXPECT_EQ(big.transform().localScale(), glm::vec3(2));
    EXPECT_EQ(ProbeAt(big, "Glow").label, "big");
    // The root of BigPlatform is itself the copy of Platform, so Glow's ".." leads to it with no
    // extra object between.
    EXPECT_EQ(ProbeAt(big, "Glow").other.get(), &big);

    // The second instance and the cached templates saw none of the overrides.
    EXPECT_EQ(ProbeAt(rig2, "P2/Glow").label, "glow");
    EXPECT_TRUE(ProbeAt(rig2, "P2/Glow").targets.empty());
    EXPECT_TRUE(At(rig2, "P1").activeSelf());
    EXPECT_EQ(rig2.transform().Find("P2/Lamp"), nullptr);
    // Still 7, because this override belongs to Rig's own file and not to the first instance.
    EXPECT_EQ(ProbeAt(rig2, "P1").count, 7);
    EXPECT_EQ(ProbeAt(rig2, "Camera").other.get(), &At(rig2, "P1/Glow"));
    EXPECT_EQ(rig2.GetComponent<DataMarker>()->probe.get(), &ProbeAt(rig2, "P2/Glow"));
    // Asks the store with the same folder and name, which gives the template that the copies were
    // made from.
    rt::GameObject* platform = rt::TemplateStore::Instance().Get(content.dir(), "Platform", error);
    ASSERT_NE(platform, nullptr) << error;
    EXPECT_EQ(ProbeAt(*platform, "").count, 1);
    EXPECT_EQ(ProbeAt(*platform, "Glow").label, "glow");
    EXPECT_EQ(ProbeAt(*platform, "Glow").timer.marks, std::vector<int>{});

    // Templates are read once per run: a changed file is not read again.
    content.Write("templates/Platform.json", R"({"components": [{"type": "DataProbe", "count": 100}]})");
    auto again = loader.Load("L", error);
    ASSERT_NE(again, nullptr) << error;
    // The file on disk now says 100, so a fresh read would show that number here.
    EXPECT_EQ(ProbeAt(*again->roots[0], "P2").count, 1);

    // And in the live scene the nested copies point at their live selves.
    engine.SetSceneSource(std::make_shared<rt::SceneLoader>(content.dir()));
    ASSERT_TRUE(engine.LoadSceneNow("L"));
    rt::GameObject* liveRig = engine.Find("Rig");
    rt::GameObject* liveGlow = engine.Find("Rig/P2/Glow");
    ASSERT_TRUE(liveRig && liveGlow);
    EXPECT_EQ(liveRig->GetComponent<DataMarker>()->probe.get(), liveGlow->GetComponent<DataProbe>());
    EXPECT_EQ(engine.Find("Rig/P1"), nullptr) << "the overridden inactive flag reached the live scene";
}

}  // namespace

namespace {

// Prototypes hold the assets of the run that read them, so the next run reads its templates anew.
TEST(SceneTemplates, EachRunReadsItsTemplatesAfresh) {
    ContentFolder content;
    content.Write("templates/Coin.json", R"({"components": [{"type": "DataProbe", "count": 1}]})");
    std::string error;
    {
        // The inner scope ends the first run by destroying its engine. The folder and the
        // template's name stay the same in both runs, so a template kept from the first would show
        // up as a count of 1 at the end.
        rt::Engine engine;
        rt::GameObject* coin = rt::TemplateStore::Instance().Get(content.dir(), "Coin", error);
        ASSERT_NE(coin, nullptr) << error;
        EXPECT_EQ(ProbeAt(*coin, "").count, 1);
    }
    content.Write("templates/Coin.json", R"({"components": [{"type": "DataProbe", "count": 2}]})");
    rt::Engine engine;
    rt::GameObject* coin = rt::TemplateStore::Instance().Get(content.dir(), "Coin", error);
    ASSERT_NE(coin, nullptr) << error;
    EXPECT_EQ(ProbeAt(*coin, "").count, 2);
}

}  // namespace
