// Every field kind and every object property read from a scene file into prototypes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/gtc/epsilon.hpp>

#include "ContentFolder.h"
#include "DataTestTypes.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/Transform.h"

namespace {

// Writes small scene files into a ContentFolder, loads them through rt::SceneLoader and compares
// the resulting objects with the values in the text. The loaded objects hang from the returned
// scene, so the references the tests take into it are good only while that scene is alive.
// Rotations are compared by the absolute dot product, because a unit quaternion and its negative
// stand for the same rotation, and the 1e-5 margin absorbs rounding. The last two tests leave
// field values aside and check where the loader finds its folder and how it reads the list of
// scenes.
bool Near(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) > 1.f - 1e-5f; }

TEST(SceneFields, EveryKindRoundTrips) {
    rt::Engine engine;
    ContentFolder content;
    // The first probe sets a wide range of fields, while the second gives some of them in another
    // notation: a whole number as 4.0, a colour as a list, a rotation as three angles and an enum
    // as a number.
    content.Write("scenes/S.json", R"({
      // line comments, /* block comments */ and "//" inside strings
      "objects": [{
        "name": "Root", "tag": "Player", "layer": 8, "active": false,
        "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
        "components": [{
          "type": "DataProbe",
          "flag": true, "count": -7, "ratio": 0.25, "label": "a // not a comment /* nor this */",
          "size": [1, 2], "offset": [3, 4, 5], "bounds": [6, 7, 8, 9],
          "tint": "#ff800040", "turn": {"x": 0, "y": 0, "z": 0.7071068, "w": 0.7071068},
          "mode": "Wild",
          "timer": {"mode": 5, "delay": 0.1, "marks": [1, 2]},
          "weights": [0.5, 1e-3, 7],
          "timers": [{"delay": 2}, {"mode": "Wild"}],
          "grid": [[1], [], [2, 3]],
          "look": "lava",
          "enabled": false
        }, {
          "type": "DataProbe", "count": 4.0, "tint": [0.5, 0.25, 0], "turn": [90, 0, 0], "mode": 0
        }]
      }, {
        "name": "Other", "rotation": {"x": 0, "y": 0, "z": 0, "w": 2}, "scale": [1, 2, 3],
        "components": [{"type": "DataMarker", "fields": {"type": "fancy", "probe": null}}]
      }]
    })");
    rt::SceneLoader loader(content.dir());
    std::string error;
    auto scene = loader.Load("S", error);
    ASSERT_NE(scene, nullptr) << error;
    // The JSON has no name for the scene, so "S" can only come from the name passed to Load.
    EXPECT_EQ(scene->name, "S");
    ASSERT_EQ(scene->roots.size(), 2u);

    const rt::GameObject& root = *scene->roots[0];
    EXPECT_TRUE(root.isPrototype());
    EXPECT_EQ(root.name, "Root");
    EXPECT_EQ(root.tag, "Player");
    EXPECT_EQ(root.layer, 8);
    EXPECT_FALSE(root.activeSelf());
    EXPECT_EQ(root.transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_TRUE(Near(root.transform().localRotation(), rt::Transform::FromEuler({0, 90, 0})));
    // A single number for the scale fills all three axes, while the second object gives one number
    // per axis.
    EXPECT_EQ(root.transform().localScale(), glm::vec3(2));

    auto probes = root.GetComponents<DataProbe>();
    // Two components of the same type on one object are both kept, in file order, which the
    // indices below rely on.
    ASSERT_EQ(probes.size(), 2u);
    const DataProbe& p = *probes[0];
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.count, -7);
    EXPECT_FLOAT_EQ(p.ratio, 0.25f);
    EXPECT_EQ(p.label, "a // not a comment /* nor this */");
    EXPECT_EQ(p.size, glm::vec2(1, 2));
    EXPECT_EQ(p.offset, glm::vec3(3, 4, 5));
    EXPECT_EQ(p.bounds, glm::vec4(6, 7, 8, 9));
    // The hex digits are read as red, green, blue, alpha: ff is 255/255, 80 is 128/255, 00 is 0
    // and 40 is 64/255.
    EXPECT_EQ(p.tint, rt::Color(1.f, 128 / 255.f, 0.f, 64 / 255.f));
    // The file's z and w are both 0.7071068, the sine and cosine of 45 degrees, which is half of a
    // 90 degree turn about Z.
    EXPECT_TRUE(Near(p.turn, glm::angleAxis(glm::radians(90.f), glm::vec3(0, 0, 1))));
    EXPECT_EQ(p.mode, ProbeMode::Wild);
    // The file has the number 5 here and the name "Wild" for the field above, and both must arrive
    // at the same enumerator.
    EXPECT_EQ(p.timer.mode, ProbeMode::Wild);
    EXPECT_FLOAT_EQ(p.timer.delay, 0.1f);
    EXPECT_EQ(p.timer.marks, (std::vector<int>{1, 2}));
    EXPECT_EQ(p.weights, (std::vector<float>{0.5f, 1e-3f, 7.f}));
    ASSERT_EQ(p.timers.size(), 2u);
    EXPECT_FLOAT_EQ(p.timers[0].delay, 2.f);
    // The first timer sets only its delay, so Calm is the struct's default.
    EXPECT_EQ(p.timers[0].mode, ProbeMode::Calm);
    EXPECT_FLOAT_EQ(p.timers[1].delay, 0.5f) << "unset struct fields keep their defaults";
    EXPECT_EQ(p.timers[1].mode, ProbeMode::Wild);
    EXPECT_EQ(p.grid, (std::vector<std::vector<int>>{{1}, {}, {2, 3}}));
    ASSERT_NE(p.look, nullptr);
    EXPECT_EQ(p.look->name, "lava");
    EXPECT_FALSE(p.enabled());

    const DataProbe& q = *probes[1];
    EXPECT_EQ(q.count, 4);
    // A list of three leaves the alpha out, and it becomes 1.
    EXPECT_EQ(q.tint, rt::Color(0.5f, 0.25f, 0.f, 1.f));
    EXPECT_TRUE(Near(q.turn, rt::Transform::FromEuler({90, 0, 0})));
    EXPECT_EQ(q.mode, ProbeMode::Calm);
    EXPECT_EQ(q.label, "none") << "fields not in the file keep the constructor's defaults";
    EXPECT_TRUE(q.enabled());

    const rt::GameObject& other = *scene->roots[1];
    EXPECT_TRUE(other.activeSelf());
    EXPECT_TRUE(Near(other.transform().localRotation(), glm::quat(1, 0, 0, 0))) << "quaternions are normalised";
    EXPECT_EQ(other.transform().localScale(), glm::vec3(1, 2, 3));
    EXPECT_EQ(other.name, "Other");
    ASSERT_NE(other.GetComponent<DataMarker>(), nullptr);
    // This component has a field whose name collides with the "type" key that selects the
    // component, so the file puts its fields in a nested "fields" object.
    EXPECT_EQ(other.GetComponent<DataMarker>()->type, "fancy");
}

TEST(SceneFields, EventCallsAreBoundWithTheirArguments) {
    rt::Engine engine;
    ContentFolder content;
    // Button comes before Panel, so its calls name an object that appears later in the file. They
    // ask for DataProbe although Panel carries a DataProbeChild.
    content.Write("scenes/S.json", R"({"objects": [
      {"name": "Button", "components": [{"type": "DataProbe", "onFire": [
        {"target": "/Panel", "component": "DataProbe", "method": "SetCount", "arg": 12},
        {"target": "/Panel", "component": "DataProbe", "method": "SetRatio", "arg": 3},
        {"target": "/Panel", "component": "DataProbe", "method": "SetLabel", "arg": "go"},
        {"target": "/Panel", "component": "DataProbe", "method": "SetFlag", "arg": true},
        {"target": "/Panel", "component": "DataProbe", "method": "Aim", "arg": "/Button"},
        {"target": "/Panel", "component": "DataProbe", "method": "Ping"}
      ]}]},
      {"name": "Panel", "components": [{"type": "DataProbeChild"}]}
    ]})");
    rt::SceneLoader loader(content.dir());
    std::string error;
    auto scene = loader.Load("S", error);
    ASSERT_NE(scene, nullptr) << error;
    const rt::Event& ev = scene->roots[0]->GetComponent<DataProbe>()->onFire;
    ASSERT_EQ(ev.calls.size(), 6u);
    EXPECT_EQ(ev.calls[0].target.get(), scene->roots[1].get());
    EXPECT_EQ(ev.calls[0].arg.kind, rt::EventArg::Kind::Int);

    // Invoking the prototype's event runs the methods on the subclass that carries them.
    ev.Invoke();
    const auto* panel = scene->roots[1]->GetComponent<DataProbeChild>();
    EXPECT_EQ(panel->count, 12);
    // The file's 3 is a whole number, yet it must reach the method as a float.
    EXPECT_FLOAT_EQ(panel->ratio, 3.f);
    EXPECT_EQ(panel->label, "go");
    EXPECT_TRUE(panel->flag);
    // The argument "/Button" is a path, and the method receives the object it leads to rather than
    // the text.
    EXPECT_EQ(panel->other.get(), scene->roots[0].get());
    EXPECT_EQ(panel->pings, 1);
}

TEST(SceneFields, ContentFolderComesFromArgumentThenEnvironment) {
    rt::Engine engine;
    ContentFolder fromEnv, fromArg;
    fromEnv.Write("scenes/S.json", R"({"objects": [{"name": "FromEnv"}]})");
    fromArg.Write("scenes/S.json", R"({"objects": [{"name": "FromArg"}]})");
    const char* old = std::getenv("QUENDRAL_CONTENT");
    // Copied because setenv and unsetenv may invalidate the pointer getenv returned; afterwards
    // the pointer is only tested for null.
    const std::string saved = old ? old : "";
    setenv("QUENDRAL_CONTENT", fromEnv.dir().c_str(), 1);
    std::string error;
    auto a = rt::SceneLoader().Load("S", error);
    // The variable is still set at this point, so this load shows that the argument wins over it.
    auto b = rt::SceneLoader(fromArg.dir()).Load("S", error);
    unsetenv("QUENDRAL_CONTENT");
    const std::string built = rt::SceneLoader().contentDir();
    // Restored before the assertions, since a failing ASSERT leaves the test at once and later
    // tests would see the changed environment. If the variable was not set before, the unsetenv
    // above has already put that back.
    if (old) setenv("QUENDRAL_CONTENT", saved.c_str(), 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->roots[0]->name, "FromEnv");
    EXPECT_EQ(b->roots[0]->name, "FromArg");
    EXPECT_TRUE(built.ends_with("/content")) << built;
}

TEST(SceneFields, SceneIndexNamesScenesInOrder) {
    ContentFolder content;
    rt::SceneLoader loader(content.dir());
    rt::LogCapture log;
    EXPECT_EQ(loader.NameOfIndex(0), std::nullopt);
    EXPECT_TRUE(log.Contains("content/scenes/index.json: no such file"));
    // The same loader finds the file now, so the earlier miss was not remembered.
    content.Write("scenes/index.json", R"(["Splash", "MainMenu", /* the map */ "StoryMenu"])");
    EXPECT_EQ(loader.NameOfIndex(0), "Splash");
    EXPECT_EQ(loader.NameOfIndex(2), "StoryMenu");
    EXPECT_EQ(loader.NameOfIndex(3), std::nullopt);
    EXPECT_EQ(loader.NameOfIndex(-1), std::nullopt);
    content.Write("scenes/index.json", R"(["Splash", "../x"])");
    // One bad entry rejects the whole index: entry 0 is still "Splash", but it is no longer
    // returned. Entries are counted from 0, so "../x" is reported as entry 1.
    EXPECT_EQ(loader.NameOfIndex(0), std::nullopt);
    EXPECT_TRUE(log.Contains("content/scenes/index.json: entry 1: expected a scene name"));
}

}  // namespace
