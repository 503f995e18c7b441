// The frame loop and the scene: owns every live object, calls components at their moments,
// runs timed sequences, destroys at the end of the frame and switches scenes.
//
// One frame:
//  1. systems poll platform events; the input state takes them (edges last one frame)
//  2. time advances (real delta clamped, times the time scale)
//  3. set-up (Start) of every enabled component that has not had it
//  4. fixed steps of 0.02 s of game time: components' FixedUpdate, then each system's FixedStep
//     (the physics world and its trigger calls); none while the time scale is 0, at most 5
//  5. Update
//  6. timed sequences whose wait is over
//  7. systems' AfterSequences (animation, particles, shakes), then LateUpdate
//  8. systems' AfterLateUpdate, then drawing and the GUI pass (OnGUI)
//  9. pending destructions, then a pending scene load
#pragma once

#include "runtime/scene/GameObject.h"
#include "runtime/sequence/Sequence.h"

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

// A runtime module that hooks into the frame (physics, animation, audio, rendering, window).
class System {
public:
    virtual ~System() = default;
    virtual void PollInput() {}
    virtual void FixedStep(float dt) {}
    virtual void AfterSequences(float dt) {}
    virtual void AfterLateUpdate() {}
    // Draws the frame; a drawing system calls Engine::RunGuiPass where the GUI belongs.
    virtual void Render() {}
    // After a new scene's objects have been created and enabled.
    virtual void SceneLoaded() {}
    // Systems with a lower order run first in every phase.
    virtual int Order() const { return 0; }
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
    void RunGuiPass();
    // Calls OnApplicationQuit on every component, then asks the driver to stop.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    static constexpr std::int64_t kFrameNanos60 = 16'666'667;
    // Game time gathered toward the next physics step (a replay starts where its recording did).
    std::int64_t fixedStepRemainder() const { return fixedAccumulator_; }
    void SetFixedStepRemainder(std::int64_t nanos) { fixedAccumulator_ = nanos; }

    // --- Systems
    template <class T> T& GetSystem();
    template <class T> T* FindSystem() const;
    void AddSystem(std::type_index type, std::shared_ptr<System> system);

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
    void DestroyComponentNow(Component& c);
    void SwitchTo(std::unique_ptr<SceneData> scene);
    void SortSystems();
    // Runs `f` on every system; systems created meanwhile join after the walk.
    template <class F> void EachSystem(F&& f);

    std::vector<std::unique_ptr<GameObject>> objects_;
    CallbackList lists_[4];
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    struct Delayed {
        std::int64_t due;
        Ref<GameObject> object;
    };
    std::vector<Delayed> delayedDestroys_;
    std::vector<std::pair<std::type_index, std::shared_ptr<System>>> systems_;
    std::vector<std::pair<std::type_index, std::shared_ptr<System>>> pendingSystems_;
    int walkingSystems_ = 0;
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
    bool guiRan_ = false;
};

template <class T>
T& Engine::GetSystem() {
    if (T* s = FindSystem<T>()) return *s;
    auto s = std::make_shared<T>();
    T& ref = *s;
    AddSystem(std::type_index(typeid(T)), std::move(s));
    return ref;
}

template <class T>
T* Engine::FindSystem() const {
    for (const auto* list : {&systems_, &pendingSystems_})
        for (const auto& [type, s] : *list)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(s.get());
    return nullptr;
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
