// The order of lifecycle callbacks over creation, cloning, activation, destruction and scene loads.
#include "runtime/render/DrawList.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Compares the exact order of callbacks with what creation, stepping, cloning, deactivation,
// destruction and scene loads should produce. Recorder components append "id.Callback" to one
// global list, and the tests clear it in between to look at a single stretch. The fixture gives
// each test its own engine and an empty list, while CodeScenes builds scenes out of Recorders, so
// loading needs no files. The tests at the end turn from components to systems and check when a
// new one joins and in what order each phase visits them.
std::vector<std::string> g_log;

class Recorder : public rt::Component {
public:
    std::string id;
    rt::Ref<rt::GameObject> spawnTemplate;  // cloned in Update when set
    bool spawnOnce = false;

    void Awake() override { g_log.push_back(id + ".Awake"); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void Start() override { g_log.push_back(id + ".Start"); }
    void FixedUpdate() override { g_log.push_back(id + ".FixedUpdate"); }
    void Update() override {
        g_log.push_back(id + ".Update");
        if (spawnOnce && spawnTemplate) {
            // Cleared before cloning, so later frames do not spawn again.
            spawnOnce = false;
            rt::Instantiate(*spawnTemplate.get());
            // Written once Instantiate has returned, so whatever stands between ".Update" and
            // ".spawned" in the log ran inside that call.
            g_log.push_back(id + ".spawned");
        }
    }
    void LateUpdate() override { g_log.push_back(id + ".LateUpdate"); }
    void OnGUI() override { g_log.push_back(id + ".OnGUI"); }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
    void OnApplicationQuit() override { g_log.push_back(id + ".Quit"); }
};

// A component with no per-frame callbacks is never visited per frame.
class Quiet : public rt::Component {};

// The clone tests lean on both fields: a clone logs under its prototype's id, and its
// spawnTemplate is remapped or kept.
const bool registered = rt::RegisterComponent<Recorder>("LifecycleRecorder")
                            .Field("id", &Recorder::id)
                            .Field("spawnTemplate", &Recorder::spawnTemplate)
                            .Done();

// The id is set before the component is added, because Awake and OnEnable run inside AddComponent
// on a live object and would otherwise log an empty id. The object takes ownership; the returned
// pointer is just for looking.
Recorder* Make(rt::GameObject* go, const std::string& id) {
    auto r = std::make_unique<Recorder>();
    r->id = id;
    return static_cast<Recorder*>(go->AddComponent(std::move(r)));
}

// A scene source built in code: each scene is a list of (object name, recorder id) roots.
class CodeScenes : public rt::SceneSource {
public:
    // Fails for "Broken" with a null result and a message in error. Another name such as "A" gives
    // the roots "A_s1" and "A_s2", whose recorders log as "A.s1" and "A.s2". The roots are
    // prototypes, so building them logs nothing.
    std::unique_ptr<rt::SceneData> Load(std::string_view name, std::string& error) override {
        if (name == "Broken") {
            error = "Broken.json: /Root: field 'x': not a number";
            return nullptr;
        }
        auto scene = std::make_unique<rt::SceneData>();
        scene->name = std::string(name);
        for (const char* id : {"s1", "s2"}) {
            auto root = rt::GameObject::CreatePrototype(std::string(name) + "_" + id);
            auto r = std::make_unique<Recorder>();
            r->id = std::string(name) + "." + id;
            root->AddComponent(std::move(r));
            scene->roots.push_back(std::move(root));
        }
        return scene;
    }
    // Lets LoadScene(1) find "B"; an index other than 0 or 1 has no name.
    std::optional<std::string> NameOfIndex(int index) const override {
        if (index == 0) return "A";
        if (index == 1) return "B";
        return std::nullopt;
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The list is global and the previous test's engine may have logged its teardown into it.
    void SetUp() override { g_log.clear(); }
    rt::Engine engine;
};

TEST_F(LifecycleTest, FrameOrderAndSetUpOnce) {
    auto* go = rt::GameObject::Create("a");
    Make(go, "a");
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_log.clear();
    // 1/60 s: the first frame has no physics step yet (0.0167 < 0.02), the second has one.
    engine.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.OnGUI"}));
    g_log.clear();
    engine.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnGUI"}));
}

TEST_F(LifecycleTest, NoFixedStepsWhileTimeStands) {
    Make(rt::GameObject::Create("a"), "a");
    rt::Time::SetTimeScale(0.f);
    engine.StepFrames(10);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.FixedUpdate"), 0);
    rt::Time::SetTimeScale(1.f);
    // The count below covers the standing frames too. Had their ten frames of 1/60 s been saved
    // up, about 0.17 s more would give some 8 steps beyond the 50.
    engine.StepFrames(60);  // one second: 50 steps of 0.02 s
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.FixedUpdate"), 50);
}

TEST_F(LifecycleTest, CloneDuringFrameIsCreatedInsideTheCallAndStartsNextFrame) {
    auto proto = rt::GameObject::CreatePrototype("bullet");
    auto* pr = new Recorder;
    pr->id = "b";
    proto->AddComponent(std::unique_ptr<rt::Component>(pr));
    proto->AddPrototypeChild("child")->AddComponent(std::unique_ptr<rt::Component>(new Recorder))->engineState();
    // Setting the id after the component was added is fine here, since a prototype's components do
    // not wake on being added.
    static_cast<Recorder*>(proto->transform().GetChild(0)->gameObject().components()[0].get())->id = "bc";
    EXPECT_TRUE(g_log.empty()) << "prototypes never wake";

    auto* spawner = Make(rt::GameObject::Create("spawner"), "s");
    spawner->spawnTemplate = proto.get();
    spawner->spawnOnce = true;
    engine.Step();
    // The clone's root is awake and enabled before its child is touched. Neither gets Start,
    // Update, LateUpdate or OnGUI in the frame that made them, although the spawner's own
    // LateUpdate and OnGUI still follow.
    const std::vector<std::string> frame1 = {"s.Awake", "s.OnEnable", "s.Start", "s.Update",
                                             "b.Awake", "b.OnEnable", "bc.Awake", "bc.OnEnable",
                                             "s.spawned", "s.LateUpdate", "s.OnGUI"};
    EXPECT_EQ(g_log, frame1);
    g_log.clear();
    engine.Step();
    // Set-up comes before the physics step.
    EXPECT_EQ((std::vector<std::string>(g_log.begin(), g_log.begin() + 4)),
              (std::vector<std::string>{"b.Start", "bc.Start", "s.FixedUpdate", "b.FixedUpdate"}));
}

TEST_F(LifecycleTest, DeactivateReactivateAndDestroyAtEndOfFrame) {
    auto* parent = rt::GameObject::Create("p");
    auto* child = rt::GameObject::Create("c", &parent->transform());
    Make(parent, "p");
    Make(child, "c");
    engine.Step();
    g_log.clear();

    // The callbacks run inside the call, parent first, and reach the child although it was not
    // switched off itself.
    parent->SetActive(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(rt::GameObject::Find("c"), nullptr) << "inactive objects are not found";
    g_log.clear();
    engine.Step();
    EXPECT_TRUE(g_log.empty());
    parent->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"})) << "Awake and Start run once";
    g_log.clear();

    // Refs turn false when their target is destroyed, so they can be tested after the step, when
    // the raw pointers child and parent must no longer be followed.
    rt::Ref<rt::GameObject> ref(child);
    rt::Ref<Recorder> compRef(child->GetComponent<Recorder>());
    rt::Destroy(parent);
    EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
    engine.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(compRef);
    // Just the last four entries are compared, because the same step logs the ordinary frame
    // callbacks first. Within one tree, both OnDisable calls come before the first OnDestroy.
    const std::vector<std::string> tail(g_log.end() - 4, g_log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_TRUE(engine.objects().empty());
}

TEST_F(LifecycleTest, DisabledComponentIsAwakeButNotStartedUntilEnabled) {
    auto* go = rt::GameObject::Create("a");
    auto r = std::make_unique<Recorder>();
    r->id = "a";
    // Switched off before it is added, so that adding it runs Awake without OnEnable.
    r->SetEnabled(false);
    auto* rec = static_cast<Recorder*>(go->AddComponent(std::move(r)));
    engine.StepFrames(3);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake"}));
    rec->SetEnabled(true);
    engine.Step();
    // Entry 0 is the Awake from above; three frames while disabled added nothing, so enabling
    // writes entry 1 and the next step entry 2.
    EXPECT_EQ(g_log[1], "a.OnEnable");
    EXPECT_EQ(g_log[2], "a.Start");
}

TEST_F(LifecycleTest, SceneSwitchKeepsSurvivorsAndStartsNothingHalfBuilt) {
    engine.SetSceneSource(std::make_shared<CodeScenes>());
    ASSERT_TRUE(engine.LoadSceneNow("A"));
    EXPECT_EQ(engine.activeSceneName(), "A");
    // Every component of the scene is created and enabled before any set-up.
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.s1.Awake", "A.s1.OnEnable", "A.s2.Awake", "A.s2.OnEnable"}));
    auto* keeper = rt::GameObject::Create("keeper");
    Make(keeper, "k");
    // Takes the keeper out of the coming switch: its recorder has no OnDisable or OnDestroy among
    // the entries checked below.
    rt::DontDestroyOnLoad(keeper);
    engine.Step();
    g_log.clear();

    engine.LoadScene(1);
    EXPECT_EQ(engine.activeSceneName(), "A") << "the switch waits for the end of the frame";
    engine.Step();
    EXPECT_EQ(engine.activeSceneName(), "B");
    // The old scene goes root by root, each disabled and destroyed before the next, and then the
    // new one wakes. No B Start is among these last entries, so set-up is left to a later frame.
    const std::vector<std::string> tail(g_log.end() - 8, g_log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"A.s1.OnDisable", "A.s1.OnDestroy", "A.s2.OnDisable",
                                              "A.s2.OnDestroy", "B.s1.Awake", "B.s1.OnEnable", "B.s2.Awake",
                                              "B.s2.OnEnable"}));
    EXPECT_NE(rt::GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(rt::GameObject::Find("A_s1"), nullptr);

    // A scene that cannot be prepared leaves the running one untouched.
    g_log.clear();
    EXPECT_FALSE(engine.LoadSceneNow("Broken"));
    EXPECT_EQ(engine.activeSceneName(), "B");
    EXPECT_TRUE(g_log.empty());
    EXPECT_NE(rt::GameObject::Find("B_s1"), nullptr);
}

TEST_F(LifecycleTest, ApplicationQuitReachesEveryAwakeComponent) {
    Make(rt::GameObject::Create("a"), "a");
    auto* b = rt::GameObject::Create("b");
    Make(b, "b");
    // An inactive component still hears of the quit because it woke earlier. The clear below
    // removes the OnDisable this logs.
    b->SetActive(false);
    g_log.clear();
    engine.Quit();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Quit", "b.Quit"}));
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(LifecycleTest, CloneRemapsInnerReferencesAndKeepsOuterOnes) {
    auto* outside = rt::GameObject::Create("outside");
    auto proto = rt::GameObject::CreatePrototype("root");
    rt::GameObject* inner = proto->AddPrototypeChild("inner");
    auto* rootRec = static_cast<Recorder*>(proto->AddComponent(std::make_unique<Recorder>()));
    auto* innerRec = static_cast<Recorder*>(inner->AddComponent(std::make_unique<Recorder>()));
    // One reference points inside the tree to be cloned and the other outside it: the first must
    // lead to the copy's own inner object, the second must still lead to the same outside object.
    rootRec->spawnTemplate = inner;
    innerRec->spawnTemplate = outside;

    rt::GameObject* copy = rt::Instantiate(*proto, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().position(), glm::vec3(1, 2, 3));
    rt::GameObject* copyInner = &copy->transform().GetChild(0)->gameObject();
    EXPECT_EQ(copy->GetComponent<Recorder>()->spawnTemplate.get(), copyInner);
    EXPECT_EQ(copyInner->GetComponent<Recorder>()->spawnTemplate.get(), outside);
    EXPECT_EQ(rootRec->spawnTemplate.get(), inner) << "the original is untouched";
}

TEST_F(LifecycleTest, OnlyComponentsWithAStepAreListed) {
    auto* go = rt::GameObject::Create("q");
    go->AddComponent<Quiet>();
    // The mask is 0 because Quiet overrides no per-frame callback. Recorder's mask below names its
    // four per-frame ones; Awake, Start and the rest have no bit in the expected value.
    EXPECT_EQ(go->components()[0]->engineState().callbacks, 0);
    Make(go, "r");
    EXPECT_EQ(go->components()[1]->engineState().callbacks,
              rt::kCallUpdate | rt::kCallLateUpdate | rt::kCallFixedUpdate | rt::kCallGui);
}

// What an object's components of an interface are asked, skipping one on its way out.
class Pausable {
public:
    virtual ~Pausable() = default;
    virtual void Pause() = 0;
};
class PausableA : public rt::Component, public Pausable {
public:
    int pauses = 0;
    void Pause() override { ++pauses; }
};
class PausableB : public rt::Component, public Pausable {
public:
    int pauses = 0;
    void Pause() override {
        ++pauses;
        gameObject().AddComponent<PausableA>();  // joins, but not this visit
    }
};

TEST_F(LifecycleTest, ForEachComponentVisitsTheLiveOnesOfAnInterface) {
    rt::GameObject* go = rt::GameObject::Create("Tower");
    auto* a = go->AddComponent<PausableA>();
    go->AddComponent<Quiet>();
    auto* b = go->AddComponent<PausableB>();
    auto* leaving = go->AddComponent<PausableA>();
    // Marks the component but leaves it in the object's list until the end of the frame, so the
    // visit itself has to skip it.
    rt::Destroy(leaving);
    int visited = 0;
    go->ForEachComponent<Pausable>([&](Pausable& p) {
        p.Pause();
        ++visited;
    });
    // Of the five components present at the end, a and b count: Quiet is no Pausable, leaving is
    // marked as destroyed, and the one that b adds joins during the visit.
    EXPECT_EQ(visited, 2);
    EXPECT_EQ(a->pauses, 1);
    EXPECT_EQ(b->pauses, 1);
    EXPECT_EQ(leaving->pauses, 0) << "destroyed this frame";
    EXPECT_EQ(go->components().size(), 5u);
}

}  // namespace

namespace {

// Test systems borrow places of the table (a test engine has none of the real ones).
struct LateSystem : rt::System {
    static constexpr rt::SystemPlace kPlace = rt::SystemPlace::Render;
    int phases = 0;
    void AfterSequences(float) override { ++phases; }
};

struct SpawningSystem : rt::System {
    static constexpr rt::SystemPlace kPlace = rt::SystemPlace::Window;
    // Creates LateSystem in the middle of the phase that LateSystem itself listens to; in later
    // frames it finds the one already made.
    void AfterSequences(float) override { rt::Engine::Get().GetSystem<LateSystem>(); }
};

TEST(SystemsTest, ASystemCreatedInsideAPhaseJoinsAfterIt) {
    rt::Engine engine;
    engine.GetSystem<SpawningSystem>();
    engine.Step();
    LateSystem* late = engine.FindSystem<LateSystem>();
    ASSERT_NE(late, nullptr) << "found at once, while the walk goes on";
    // The new system exists but has missed the phase that created it, so its first call comes in
    // the second frame.
    EXPECT_EQ(late->phases, 0);
    engine.Step();
    EXPECT_EQ(late->phases, 1);
}

// Each place gives a type of its own, so one engine can hold two recorders side by side.
template <rt::SystemPlace P>
struct PhaseRecorder : rt::System {
    static constexpr rt::SystemPlace kPlace = P;
    // Must be set before the first step, as each callback follows it without a check.
    std::vector<std::string>* calls = nullptr;
    std::string name;
    void PollInput() override { calls->push_back(name + ".input"); }
    void AfterLateUpdate() override { calls->push_back(name + ".late"); }
    void DrawWorld() override { calls->push_back(name + ".draw"); }
};

TEST(SystemsTest, EveryPhaseVisitsTheSystemsInTheirPlacesWhateverOrderTheyWereMadeIn) {
    rt::Engine engine;
    std::vector<std::string> calls;
    // Created in the reverse of the expected order, so a walk in order of creation would put
    // "ui.input" first and fail.
    auto& ui = engine.GetSystem<PhaseRecorder<rt::SystemPlace::Interface>>();
    auto& physics = engine.GetSystem<PhaseRecorder<rt::SystemPlace::Physics>>();
    ui.calls = physics.calls = &calls;
    ui.name = "ui";
    physics.name = "physics";
    engine.Step();
    // The entries are grouped by phase: both systems finish one phase before either starts the
    // next.
    EXPECT_EQ(calls, (std::vector<std::string>{"physics.input", "ui.input", "physics.late", "ui.late", "physics.draw",
                                               "ui.draw"}));
}

}  // namespace
