// A scene object: name, tag, active flag, transform and components. Created, cloned and
// destroyed through the free functions below; destruction takes effect at the end of the frame.
#pragma once

#include "runtime/scene/Ref.h"
#include "runtime/scene/Transform.h"

#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rt {

class Component;
class Engine;
struct PoolRecord;

class GameObject : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // A new, active object in the running scene.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // An inert object tree root for templates: never awake, never found, never stepped.
    static std::unique_ptr<GameObject> CreatePrototype(std::string name);
    // A child of this prototype, owned by it.
    GameObject* AddPrototypeChild(std::string name);

    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool isPrototype() const { return prototype_; }

    template <class T, class... Args> T* AddComponent(Args&&... args);
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    // Calls f(T&) for each component of type T (a class or an interface) that is not being
    // destroyed, in order, without allocating; components added meanwhile wait for the next call.
    template <class T, class F> void ForEachComponent(F&& f) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // First active object with this name, or with this path of names from a root ("A/B").
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Engine bookkeeping.
    void OnParentChanged();
    bool keepOnLoad = false;
    bool pendingDestroy = false;

private:
    friend class Engine;
    explicit GameObject(std::string n, bool prototype);
    void RefreshActivation();
    void RefreshActivationFlagsOnly();

    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> ownedChildren_;  // prototypes only
    std::unique_ptr<PoolRecord> pool_;                        // copies made by InstantiatePooled
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool prototype_ = false;
    int registryIndex_ = -1;
};

// A copy of `original` and its children, components and scene-set values; references inside the
// copied tree point to the copies. Its components are created and enabled inside this call.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T& originalComponent, Transform* parent = nullptr);
// The same as Instantiate with a placement, for what is made and destroyed all through play: such a
// copy, destroyed, is put aside, and a later call for the same original remakes it in place as a
// new copy would be (its components copied from the original anew, new to every reference), so
// that doing so asks the heap for nothing.
GameObject* InstantiatePooled(const GameObject& original, glm::vec3 position, glm::quat rotation);
// Makes copies of `original` ahead of need until `parked` of them are put aside, so that the
// InstantiatePooled calls that follow find them (made now, where a stall is expected, rather than
// in a frame of play). The copies are never woken until one is taken.
void WarmPool(const GameObject& original, int parked);

// Destroys at the end of the frame (or after `delaySeconds` of game time).
void Destroy(GameObject* object, float delaySeconds = 0.f);
void Destroy(Component* component);
// Keeps a root object (and its children) across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace rt

#include "runtime/scene/Component.h"

namespace rt {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->engineState().callbacks = detail::CallbackMaskOf<T>();
    return static_cast<T*>(AddComponent(std::move(c)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->engineState().pendingDestroy) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->engineState().pendingDestroy) out.push_back(t);
    return out;
}

template <class T, class F>
void GameObject::ForEachComponent(F&& f) const {
    // By index: a call may add components, which would move the vector's storage.
    const size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (auto* t = dynamic_cast<T*>(c); t && !c->engineState().pendingDestroy) f(*t);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !prototype_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
        if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_ && !prototype_) return out;
    out = GetComponents<T>();
    for (Transform* c : transform_.children()) {
        auto more = c->gameObject().GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Instantiate(const T& originalComponent, Transform* parent) {
    const GameObject& src = originalComponent.gameObject();
    GameObject* copy = Instantiate(src, parent, false);
    // The copy's component at the same position among the same type's components.
    auto srcList = src.GetComponents<T>();
    auto dstList = copy->GetComponents<T>();
    for (size_t i = 0; i < srcList.size() && i < dstList.size(); ++i)
        if (srcList[i] == &originalComponent) return dstList[i];
    return nullptr;
}

}  // namespace rt
