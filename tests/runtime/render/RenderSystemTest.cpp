// The render system without a GPU: which renderers reach the backend (shown, hidden, culled,
// cloned, destroyed), in what order and colour, and the frame's pass order around the GUI pass.
#include "runtime/log/Log.h"
#include "runtime/platform/Screen.h"
#include "runtime/render/Assets.h"
#include "runtime/render/Camera.h"
#include "runtime/render/DrawList.h"
#include "runtime/render/Light.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/ModelBuilder.h"
#include "runtime/render/RenderSettings.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records what it is asked to draw.
class RecordingBackend : public rt::RenderBackend {
public:
    // Shared with ListFiller, so backend calls and GUI calls land in one list and their relative
    // order can be checked.
    std::vector<std::string>* calls;
    std::vector<rt::RenderFrame> frames;
    explicit RecordingBackend(std::vector<std::string>* c) : calls(c) {}
    bool drawsFrames() const override { return true; }
    void DrawWorld(const rt::RenderFrame& f) override {
        // Takes the billboard count during the call, because the list is emptied by the end of the
        // frame. A frame without a billboard list counts as 0.
        calls->push_back("world:" + std::to_string(f.billboards ? f.billboards->size() : 0));
        frames.push_back(f);
    }
    // Interface and overlay quads both arrive here, so only the count in the text tells the two
    // passes apart.
    void DrawQuads(const std::vector<rt::Quad2D>& q, int, int) override { calls->push_back("quads:" + std::to_string(q.size())); }
    bool ReadPixels(rt::FrameImage&) override { return false; }
};

// Fills the lists the way the interface, the particles and the GUI pass do.
class ListFiller : public rt::Component {
public:
    // Must be set before the first frame, as OnGUI uses it without a null check.
    std::vector<std::string>* calls = nullptr;
    void Update() override {
        // Two interface quads against one overlay quad, so the passes show up as quads:2 and
        // quads:1.
        rt::DrawList::Interface().push_back({});
        rt::DrawList::Interface().push_back({});
        rt::DrawList::Billboards().push_back({});
    }
    void OnGUI() override {
        calls->push_back("gui");
        rt::DrawList::Overlay().push_back({});
    }
};

// Gives each test an engine with a recording backend and a main camera at z -10 looking along +z.
// With a far plane of 50 it sees as far as z 40.
class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<RecordingBackend>(&calls);
        // Taken before the move, which empties the unique_ptr. The render system owns the backend
        // from then on, so this pointer is valid only until the backend is replaced.
        recorder = backend.get();
        engine.GetSystem<rt::RenderSystem>().SetBackend(std::move(backend));
        rt::GameObject* cam = rt::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<rt::Camera>();
        camera->farClipPlane = 50.f;
    }

    // The renderer belongs to its game object, so the returned pointer dies with it. Without a
    // material the frame falls back to the default one.
    rt::MeshRenderer* Box(const char* name, glm::vec3 pos, rt::MaterialPtr mat = nullptr) {
        rt::GameObject* go = rt::GameObject::Create(name);
        go->transform().SetPosition(pos);
        auto* r = go->AddComponent<rt::MeshRenderer>();
        r->SetMesh("box");
        r->sharedMaterial = std::move(mat);
        return r;
    }

    // Builds a frame on demand without stepping the engine, so changes to renderers can be checked
    // at once.
    const rt::RenderFrame& Frame() { return engine.GetSystem<rt::RenderSystem>().BuildFrame(); }

    // Draw items carry no object name, so each is matched to a renderer by its exact world matrix.
    // Renderers passed in need distinct transforms, or one item would yield several names; items
    // of renderers not passed in are skipped.
    static std::vector<std::string> Names(const std::vector<rt::DrawItem>& items, const std::vector<rt::MeshRenderer*>& all) {
        std::vector<std::string> out;
        for (const rt::DrawItem& i : items)
            for (rt::MeshRenderer* r : all)
                if (r->transform().localToWorldMatrix() == i.model) out.push_back(r->name());
        return out;
    }

    rt::Engine engine;
    std::vector<std::string> calls;
    RecordingBackend* recorder = nullptr;
    rt::Camera* camera = nullptr;
};

TEST_F(RenderSystemTest, PassesRunInOrderAroundTheGuiAndListsEmptyEachFrame) {
    auto* filler = rt::GameObject::Create("Filler")->AddComponent<ListFiller>();
    filler->calls = &calls;
    engine.Step();
    // The world with its billboard and then the interface are drawn before the GUI runs; the
    // overlay comes after it, because OnGUI is what fills that list.
    EXPECT_EQ(calls, (std::vector<std::string>{"world:1", "quads:2", "gui", "quads:1"}));
    EXPECT_TRUE(rt::DrawList::Interface().empty());
    EXPECT_TRUE(rt::DrawList::Overlay().empty());
    EXPECT_TRUE(rt::DrawList::Billboards().empty());
    calls.clear();
    engine.StepFrames(3);
    // Three frames of four calls each. If the lists were not emptied, the last entry would have
    // grown to quads:4 by this fourth frame.
    EXPECT_EQ(calls.size(), 12u);
    EXPECT_EQ(calls.back(), "quads:1");
}

TEST_F(RenderSystemTest, NullBackendStillRunsTheGuiAndClearsTheLists) {
    engine.GetSystem<rt::RenderSystem>().SetBackend(nullptr);
    auto* filler = rt::GameObject::Create("Filler")->AddComponent<ListFiller>();
    filler->calls = &calls;
    engine.StepFrames(5);
    // One GUI call per frame and no drawing entries. Without clearing, the interface list would
    // hold 2 * 5 = 10 quads by now.
    EXPECT_EQ(calls, std::vector<std::string>(5, "gui"));
    EXPECT_TRUE(rt::DrawList::Interface().empty());
    EXPECT_TRUE(rt::DrawList::Overlay().empty());
    EXPECT_TRUE(rt::DrawList::Billboards().empty());
}

TEST_F(RenderSystemTest, ShownHiddenInactiveClonedAndDestroyed) {
    rt::MeshRenderer* a = Box("A", {0, 0, 0});
    rt::MeshRenderer* b = Box("B", {1, 0, 0});
    EXPECT_EQ(Frame().opaque.size(), 2u);
    b->Hide();
    EXPECT_EQ(Names(Frame().opaque, {a, b}), std::vector<std::string>{"A"});
    b->Show();
    a->gameObject().SetActive(false);
    EXPECT_EQ(Names(Frame().opaque, {a, b}), std::vector<std::string>{"B"});
    a->gameObject().SetActive(true);
    rt::GameObject* copy = rt::Instantiate(b->gameObject());
    // Moved away from B, so that the clone has a matrix of its own.
    copy->transform().SetPosition({-1, 0, 0});
    EXPECT_EQ(Frame().opaque.size(), 3u);
    rt::Destroy(&b->gameObject());
    // The destroyed object is gone after a step, so the counts are taken only then; b must not be
    // used any more.
    engine.Step();
    EXPECT_EQ(Frame().opaque.size(), 2u);
    // A and the clone remain registered.
    EXPECT_EQ(engine.GetSystem<rt::RenderSystem>().rendererCount(), 2);
}

// From the camera at z -10, the box at z -20 lies behind, the one at z 45 is past the far limit of
// z 40, and the one at x 60 is about 80 degrees off the view axis.
TEST_F(RenderSystemTest, CullsWhatTheCameraCannotSee) {
    Box("in view", {0, 0, 0});
    Box("behind", {0, 0, -20});
    Box("beyond far clip", {0, 0, 45});
    Box("far off to the side", {60, 0, 0});
    rt::MeshRenderer* wide = Box("wide, centre outside", {0, 12, 0});
    // Stretching leaves the centre at y 12, so culling by the centre point alone would wrongly
    // drop this box.
    wide->transform().SetLocalScale({1, 20, 1});  // reaches down into view
    const rt::RenderFrame& f = Frame();
    EXPECT_EQ(f.opaque.size(), 2u);
    // Drawn and culled add up to the five boxes created.
    EXPECT_EQ(f.culled, 3);
}

TEST_F(RenderSystemTest, SortsOpaqueFrontToBackAndTransparentBackToFront) {
    auto glass = std::make_shared<rt::Material>();
    glass->name = "Glass";
    glass->blend = rt::Material::Blend::Transparent;
    // Created out of depth order, so a list left in creation order would fail. Transparent items
    // go farthest first because each one blends over what is already drawn behind it.
    std::vector<rt::MeshRenderer*> all = {Box("near", {0, 0, -5}), Box("far", {0, 0, 20}), Box("mid", {0, 0, 5}),
                                          Box("glass near", {0.5f, 0, -4}, glass), Box("glass far", {0.5f, 0, 10}, glass),
                                          Box("glass mid", {0.5f, 0, 3}, glass)};
    const rt::RenderFrame& f = Frame();
    EXPECT_EQ(Names(f.opaque, all), (std::vector<std::string>{"near", "mid", "far"}));
    // Items that can share one instanced draw are neighbours, front to back among themselves.
    auto red = std::make_shared<rt::Material>();
    all.push_back(Box("red far", {-1, 0, 15}, red));
    all.push_back(Box("red near", {-1, 0, 0}, red));
    // At z 1 the ball lies between the red boxes at z 0 and z 15 and shares their material. A sort
    // by distance alone would put it between them; its different mesh must keep it out of their
    // group.
    all.push_back(Box("ball", {-1, 0, 1}, red));
    all.back()->SetMesh("sphere");
    const std::vector<std::string> order = Names(Frame().opaque, all);
    ASSERT_EQ(order.size(), 6u);
    // Index of a name in the draw order. Only neighbours within a group are compared, so the order
    // of the groups themselves is left open.
    auto pos = [&](const char* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    EXPECT_EQ(pos("red far") - pos("red near"), 1);
    EXPECT_EQ(pos("far") - pos("mid"), 1);
    EXPECT_EQ(pos("mid") - pos("near"), 1);
    EXPECT_EQ(Names(f.transparent, all), (std::vector<std::string>{"glass far", "glass mid", "glass near"}));
}

TEST_F(RenderSystemTest, ColoursMaterialsAndSceneSettings) {
    auto stone = std::make_shared<rt::Material>();
    stone->name = "Stone";
    stone->color = {0.5f, 0.5f, 1.f, 1.f};
    rt::Assets::AddMaterial(stone);
    rt::MeshRenderer* tinted = Box("tinted", {0, 0, 0});
    EXPECT_TRUE(tinted->SetMaterial("Stone"));
    // The renderer's colour multiplies the material's: (1 * 0.5, 0.5 * 0.5, 0.5 * 1, 1) gives
    // (0.5, 0.25, 0.5, 1).
    tinted->color = {1.f, 0.5f, 0.5f, 1.f};
    rt::MeshRenderer* own = Box("own", {0, 0, 1});
    own->SetMaterial("Stone");
    own->material().color.g = 1.f;  // a copy of Stone for this renderer only
    rt::MeshRenderer* swapped = Box("swapped", {0, 0, 4});
    swapped->material().color = {1, 0, 0, 1};
    swapped->sharedMaterial = stone;  // drops the copy: the next one is made from Stone
    // Starting from Stone this gives (0.25, 0.5, 1). Had the earlier red copy survived, green and
    // blue would be 0.
    swapped->material().color.r = 0.25f;
    rt::LogCapture log;
    rt::MeshRenderer* missing = Box("missing material", {0, 0, 2});
    EXPECT_FALSE(missing->SetMaterial("Nope"));
    rt::MeshRenderer* noMesh = Box("no mesh", {0, 0, 3});
    EXPECT_FALSE(noMesh->SetMesh("pyramid"));
    // A renderer without a mesh is skipped, which is why four of the five boxes are drawn below.
    noMesh->mesh = nullptr;

    auto* settings = rt::GameObject::Create("Settings")->AddComponent<rt::RenderSettings>();
    settings->clearColor = {0.1f, 0.2f, 0.3f, 1.f};
    settings->fog = true;
    rt::GameObject* sun = rt::GameObject::Create("Sun");
    sun->transform().SetEulerAngles({90, 0, 0});
    sun->AddComponent<rt::Light>()->intensity = 0.5f;

    const rt::RenderFrame& f = Frame();
    ASSERT_EQ(f.opaque.size(), 4u);
    // Finds an item by the z of its translation column, so each box here has its own z. The exact
    // comparison works because these are small whole numbers, and a miss records a failure but
    // lets the test go on.
    auto at = [&](float z) {
        for (const rt::DrawItem& i : f.opaque)
            if (i.model[3].z == z) return i;
        ADD_FAILURE() << "nothing drawn at z " << z;
        return rt::DrawItem{};
    };
    EXPECT_EQ(at(0).color, glm::vec4(0.5f, 0.25f, 0.5f, 1.f));
    // A tint is carried by the draw item, so the item still points at the shared material and not
    // at a copy.
    EXPECT_EQ(at(0).material, stone.get());
    EXPECT_EQ(at(1).color, glm::vec4(0.5f, 1.f, 1.f, 1.f));
    EXPECT_EQ(at(4).color, glm::vec4(0.25f, 0.5f, 1.f, 1.f));
    EXPECT_EQ(stone->color, rt::Color(0.5f, 0.5f, 1.f, 1.f));  // the shared asset is untouched
    EXPECT_EQ(at(2).material, rt::Assets::DefaultMaterial().get());
    EXPECT_TRUE(log.Contains("Nope"));
    EXPECT_TRUE(log.Contains("pyramid"));
    EXPECT_EQ(f.clearColor, glm::vec4(0.1f, 0.2f, 0.3f, 1.f));
    EXPECT_TRUE(f.fog);
    EXPECT_NEAR(f.lightDirection.y, -1.f, 1e-5f);  // pitched down 90 degrees: shining straight down
    // Intensity 0.5 times the light's default colour, which works out as (1, 0.96, 0.88).
    EXPECT_EQ(f.lightColor, glm::vec3(0.5f, 0.48f, 0.44f));
}

TEST_F(RenderSystemTest, ModelsBuildNamedPartsThatCloneWithTheirTemplate) {
    rt::ModelDesc model;
    model.name = "Dragon";
    // Besides a normal chain of Body, Head and HatJoint, Lost names a parent that doesn't exist
    // and Odd names a mesh and a material that don't.
    model.parts = {{"Body", "", "capsule", "", rt::Color(0.2f, 0.6f, 0.2f, 1.f), {0, 1, 0}, {0, 0, 90}, {1, 1, 1}},
                   {"Head", "Body", "sphere", "", rt::Color::White(), {0, 1.2f, 0}, {}, {0.5f, 0.5f, 0.5f}},
                   {"HatJoint", "Head", "", "", rt::Color::White(), {0, 0.5f, 0}, {}, {1, 1, 1}},
                   {"Lost", "Tail", "cone", "", rt::Color::White(), {}, {}, {1, 1, 1}},
                   {"Odd", "", "pyramid", "Nope", rt::Color::White(), {}, {}, {1, 1, 1}}};
    auto proto = rt::GameObject::CreatePrototype("DragonTemplate");
    rt::LogCapture log;
    // Counts all five parts: a bad parent, mesh or material name is logged but doesn't drop the
    // part.
    EXPECT_EQ(rt::ModelBuilder::Build(model, *proto), 5);
    EXPECT_TRUE(log.Contains("unknown parent 'Tail'"));
    EXPECT_TRUE(log.Contains("Model 'Dragon': part 'Odd' has no mesh 'pyramid'"));
    EXPECT_TRUE(log.Contains("Model 'Dragon': part 'Odd' has no material 'Nope'"));
    EXPECT_EQ(engine.GetSystem<rt::RenderSystem>().rendererCount(), 0);  // templates are inert

    rt::GameObject* dragon = rt::Instantiate(*proto);
    rt::Transform* joint = dragon->transform().Find("Body/Head/HatJoint");
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->gameObject().GetComponent<rt::MeshRenderer>(), nullptr);
    // A part with an unknown parent ends up directly under the model's root.
    EXPECT_NE(dragon->transform().Find("Lost"), nullptr);
    // Body, Head, Lost and Odd have renderers; HatJoint has none. Odd still counts here although
    // its mesh is missing.
    EXPECT_EQ(engine.GetSystem<rt::RenderSystem>().rendererCount(), 4);
    EXPECT_EQ(Frame().opaque.size(), 3u);  // the part without a mesh draws nothing
    // Head sits 1.2 up the body's local y, which the body's roll turns to -x.
    const glm::vec3 head = dragon->transform().Find("Body/Head")->position();
    EXPECT_NEAR(head.x, -1.2f, 1e-4f);
    // The roll leaves none of Head's 1.2 offset in y, so the height of 1 is the body's own
    // position.
    EXPECT_NEAR(head.y, 1.f, 1e-4f);
    // The part's colour has to survive both the build into the template and the cloning.
    EXPECT_EQ(dragon->transform().Find("Body")->gameObject().GetComponent<rt::MeshRenderer>()->color,
              rt::Color(0.2f, 0.6f, 0.2f, 1.f));
}

}  // namespace
