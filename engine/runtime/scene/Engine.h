// The frame loop and the scene: owns every live object, calls components at their moments,
// runs timed sequences, destroys at the end of the frame and switches scenes. It also owns the
// runtime's mutable state for the run (draw lists, the screen, the platform in force, the asset
// registries: see ModuleState), so an engine can be made, run and dropped, and the next one
// starts afresh.
//
// One frame:
//  1. systems poll platform events; the input state takes them (edges last one frame)
//  2. time advances (real delta clamped, times the time scale)
//  3. set-up (Start) of every enabled component that has not had it
//  4. fixed steps of 0.02 s of game time: components' FixedUpdate, then each system's FixedStep
//     (the physics world and its trigger calls); none while the time scale is 0, at most 5
//  5. Update
//  6. timed sequences whose wait is over
//  7. systems' AfterSequences (animation, particles, the interface's input), then LateUpdate
//  8. systems' AfterLateUpdate; drawing in three steps: the world (systems' DrawWorld), the GUI
//     pass (OnGUI), the overlay (systems' DrawOverlay); then the frame's draw lists are emptied
//  9. pending destructions, then a pending scene load
#pragma once

#include "runtime/scene/GameObject.h"
#include "runtime/scene/ReferenceRemap.h"
#include "runtime/sequence/Sequence.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace rt {

// The runtime's systems in the order the frame visits them, in every phase: the one place that
// says which runs before which. Each system class names its place as kPlace; one system a place.
enum class SystemPlace : std::uint8_t {
    Gamepad,    // takes the controllers' events from the platform's queue before the window drains it
    Window,     // platform events become this frame's input before anything reads it
    Physics,    // the world steps in the fixed steps and calls the triggers
    Animation,  // clips pose the models once the sequences have run
    Shakes,     // after LateUpdate, offsets go on over posed and followed objects
    Particles,  // simulated after animation; their quads go where the emitters, shaken, came to
    Interface,  // laid out and drawn after animation, so widgets stand where their clips left them
    Game,       // the game's own system over every scene (pausing a climb), before the sound it may mute
    Audio,      // sources are heard from where everything ended the frame
    Render,     // draws what the others listed
    Observer,   // last: only reads how the frame ended (a run's trace)
    Count
};

// A runtime module that hooks into the frame (physics, animation, audio, rendering, window).
class System {
public:
    virtual ~System() = default;
    virtual void PollInput() {}
    virtual void FixedStep(float dt) {}
    virtual void AfterSequences(float dt) {}
    virtual void AfterLateUpdate() {}
    // Drawing, around the GUI pass: the world and the interface canvas first, then the overlay
    // that the GUI pass filled, in front of everything.
    virtual void DrawWorld() {}
    virtual void DrawOverlay() {}
    // After a new scene's objects have been created and enabled.
    virtual void SceneLoaded() {}
};

// What a copy made by InstantiatePooled keeps: its original, and which of the copy's objects and
// components stands for each of the original's (the references are pointed there again on reuse).
struct PoolRecord {
    Ref<GameObject> original;
    CopyMap map;
    bool parked = false;
};

// A scene, prepared and checked before the running one is torn down: prototype object trees
// that are cloned into the live scene, and whatever else the scene owns (its local templates).
struct SceneData {
    std::string name;
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<std::unique_ptr<GameObject>> templates;
};

// Where scenes come from (the data module's loader, or a test's).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // The prepared scene, or nullptr with `error` saying why (file, object path, field).
    virtual std::unique_ptr<SceneData> Load(std::string_view name, std::string& error) = 0;
    virtual std::optional<std::string> NameOfIndex(int index) const = 0;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* TryGet();

    // --- The frame
    void Frame(std::int64_t realNanos);
    // The headless step: one frame of 1/60 s.
    void Step() { Frame(kFrameNanos60); }
    void StepFrames(int frames) { for (int i = 0; i < frames; ++i) Step(); }
    void StepSeconds(float seconds);
    // Calls OnApplicationQuit on every component, then asks the driver to stop.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    static constexpr std::int64_t kFrameNanos60 = 16'666'667;
    // Game time gathered toward the next physics step (a replay starts where its recording did).
    std::int64_t fixedStepRemainder() const { return fixedAccumulator_; }
    void SetFixedStepRemainder(std::int64_t nanos) { fixedAccumulator_ = nanos; }

    // --- Systems, made on first use, at the place SystemPlace gives them
    template <class T> T& GetSystem();
    template <class T> T* FindSystem() const;

    // --- State of the run
    // What a runtime module keeps for one run (its registries, lists and settings), made on first
    // use and dropped with the engine once its scene is gone. Modules reach it through their own
    // static API, so no mutable state of theirs outlives the engine.
    template <class T> T& ModuleState();

    // --- Sequences
    Scheduler& sequences() { return scheduler_; }

    // --- Scenes
    void SetSceneSource(std::shared_ptr<SceneSource> source) { sceneSource_ = std::move(source); }
    SceneSource* sceneSource() const { return sceneSource_.get(); }
    // Switches at the end of this frame.
    void LoadScene(std::string_view name);
    void LoadScene(int index);
    // Switches now, between frames (start-up, tests). False, with the running scene kept, when the
    // scene could not be prepared.
    bool LoadSceneNow(std::string_view name);
    const std::string& activeSceneName() const { return activeScene_; }
    std::optional<std::string> pendingScene() const { return pendingScene_; }

    // Clones of prototype trees with references among them remapped, all created and enabled
    // after the last is built.
    struct Placement {
        bool set = false;
        glm::vec3 position{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    };
    std::vector<GameObject*> InstantiateAll(const std::vector<const GameObject*>& originals, Transform* parent,
                                            bool worldPositionStays, Placement place);
    std::vector<GameObject*> InstantiateAll(const std::vector<const GameObject*>& originals, Transform* parent,
                                            bool worldPositionStays) {
        return InstantiateAll(originals, parent, worldPositionStays, Placement{});
    }
    // See rt::InstantiatePooled.
    GameObject* InstantiatePooled(const GameObject& original, glm::vec3 position, glm::quat rotation);
    // See rt::WarmPool.
    void WarmPool(const GameObject& original, int parked);
    // Copies put aside for reuse, for tests and measurements.
    int pooledCount() const;

    // --- Objects
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    // The same into a list the caller keeps, so a per-frame search allocates nothing.
    void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    template <class T> T* FindObjectOfType() const;
    template <class T> std::vector<T*> FindObjectsOfType() const;

    // Engine internals used by GameObject and Component.
    void Register(std::unique_ptr<GameObject> object);
    void QueueDestroy(GameObject* object, float delaySeconds);
    void QueueDestroy(Component* component);
    void Awaken(GameObject& object);
    void EnableCallbacks(Component& c);
    void DisableCallbacks(Component& c);
    void ObjectDeactivated(GameObject& object);
    bool building() const { return building_ > 0; }
    bool inFixedStep() const { return inFixedStep_; }

private:
    struct CallbackList {
        std::vector<Component*> items;
        bool holes = false;
    };
    void RunStarts();
    template <class F> void RunList(int slot, F call);
    void Compact(int slot);
    void EndOfFrame();
    void DestroyNow(GameObject& root);
    std::vector<GameObject*> CloneAll(const std::vector<const GameObject*>& originals, Transform* parent,
                                      bool worldPositionStays, Placement place, CopyMap& map);
    // A pooled copy's destruction: out of play and out of every reference's reach, kept for reuse.
    void Park(GameObject& root);
    void ParkSubtree(GameObject& o);
    // Remakes a parked copy as a new one of `original`; false (and destroyed) when it no longer
    // has the original's make-up.
    bool Reuse(GameObject& copy, const GameObject& original, glm::vec3 position, glm::quat rotation);
    // The components added to a parked copy in play, after its own, destroyed.
    void DropAdded(GameObject& copy, const GameObject& original);
    void TakeApart(GameObject& copy);
    // A parked tree out of the registry and back, in the order that destruction and a new copy's
    // making would leave it (so that searches meet objects in the same order either way).
    void Unregister(GameObject& root);
    void Reregister(GameObject& o);
    void Discard(GameObject& parkedRoot);
    void Remake(GameObject& copy, const GameObject& original, size_t& next);
    void DropPools();
    void DestroyComponentNow(Component& c);
    void SwitchTo(std::unique_ptr<SceneData> scene);
    // Runs `f` on every system in table order; systems made meanwhile join in the next phase.
    template <class F> void EachSystem(F&& f);
    void DropModuleStates();

    struct ModuleStateBase {
        virtual ~ModuleStateBase() = default;
    };
    template <class T> struct ModuleStateBox final : ModuleStateBase {
        T value;
    };
    static size_t NewModuleStateSlot();
    template <class T> static size_t ModuleStateSlot() {
        static const size_t slot = NewModuleStateSlot();
        return slot;
    }
    std::vector<std::unique_ptr<ModuleStateBase>> moduleStates_;  // by slot
    std::vector<size_t> moduleStateOrder_;                         // slots, in the order made

    std::vector<std::unique_ptr<GameObject>> objects_;
    CallbackList lists_[4];
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<Ref<GameObject>> destroyBatch_;
    std::vector<Ref<Component>> componentDestroyBatch_;
    std::vector<GameObject*> subtreeScratch_;
    struct Delayed {
        std::int64_t due;
        Ref<GameObject> object;
    };
    std::vector<Delayed> delayedDestroys_;
    struct Pool {
        Ref<GameObject> original;
        std::vector<GameObject*> parked;
    };
    // The pool of `original`'s copies, made on first use; copies left by a gone original of the
    // same address are dropped.
    Pool& PoolOf(const GameObject& original);
    std::vector<Pool> pools_;
    std::vector<std::unique_ptr<GameObject>> parked_;  // the parked trees' objects, out of the registry
    // Scratch of Reuse: each component's place and life between its destruction and its remaking.
    std::vector<void*> reuseStorage_;
    std::vector<std::shared_ptr<detail::Life>> reuseLives_;
    static constexpr size_t kSystemPlaces = static_cast<size_t>(SystemPlace::Count);
    std::array<std::unique_ptr<System>, kSystemPlaces> systems_;
    std::uint32_t systemsMade_ = 0;  // bit per place
    Scheduler scheduler_;
    std::shared_ptr<SceneSource> sceneSource_;
    std::unique_ptr<SceneData> scene_;
    std::string activeScene_;
    std::optional<std::string> pendingScene_;
    std::int64_t fixedAccumulator_ = 0;
    int building_ = 0;
    bool inFixedStep_ = false;
    bool quitRequested_ = false;
    bool inFrame_ = false;
};

template <class T>
T& Engine::ModuleState() {
    const size_t slot = ModuleStateSlot<T>();
    if (slot < moduleStates_.size() && moduleStates_[slot])
        return static_cast<ModuleStateBox<T>&>(*moduleStates_[slot]).value;
    // Made before it is filed: its constructor may ask for other modules' state.
    auto box = std::make_unique<ModuleStateBox<T>>();
    T& value = box->value;
    if (slot >= moduleStates_.size()) moduleStates_.resize(slot + 1);
    moduleStates_[slot] = std::move(box);
    moduleStateOrder_.push_back(slot);
    return value;
}

template <class T>
T& Engine::GetSystem() {
    if (T* s = FindSystem<T>()) return *s;
    // Made before it takes its place: its constructor may ask for other systems.
    auto made = std::make_unique<T>();
    T& ref = *made;
    constexpr auto place = static_cast<size_t>(T::kPlace);
    assert(!systems_[place] && "one system a place");
    systems_[place] = std::move(made);
    systemsMade_ |= 1u << place;
    return ref;
}

template <class T>
T* Engine::FindSystem() const {
    static_assert(std::is_base_of_v<System, T>);
    System* s = systems_[static_cast<size_t>(T::kPlace)].get();
    assert((!s || typeid(*s) == typeid(T)) && "one system a place");
    return static_cast<T*>(s);
}

template <class T>
T* Engine::FindObjectOfType() const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy())
            if (T* c = o->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& o : objects_)
        if (o->activeInHierarchy())
            for (T* c : o->GetComponents<T>()) out.push_back(c);
    return out;
}

}  // namespace rt
