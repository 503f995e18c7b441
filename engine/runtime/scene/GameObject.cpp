// Scene objects: creation, activation, components and lookup.
#include "runtime/scene/GameObject.h"

#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"

#include <cassert>

namespace rt {

// Makes objects of two kinds and keeps their activation in step with the tree. Live objects are
// handed to the engine, which owns them and runs their callbacks; prototypes are owned by their
// parent or by whoever called CreatePrototype, and never wake. SetActive and parent changes both
// go through RefreshActivation, which tells the engine only when the state in the hierarchy really
// flips. The free functions at the end mostly forward to the current engine.
GameObject::GameObject(std::string n, bool prototype) : name(std::move(n)), transform_(*this), prototype_(prototype) {}

GameObject::~GameObject() {
    MarkDead();
    // Released front to back explicitly, since a vector's own destructor promises no order.
    for (auto& c : components_) c.reset();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    // Under a prototype parent the child becomes a prototype too, owned by that parent and not
    // registered with the engine.
    if (parent && parent->gameObject().isPrototype()) return parent->gameObject().AddPrototypeChild(std::move(name));
    Engine& engine = Engine::Get();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), false));
    GameObject* go = owned.get();
    engine.Register(std::move(owned));
    if (parent) go->transform_.SetParent(parent, false);
    // Comes after the parent is set, because the result depends on the parent's state.
    go->RefreshActivation();
    return go;
}

std::unique_ptr<GameObject> GameObject::CreatePrototype(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name), true));
}

GameObject* GameObject::AddPrototypeChild(std::string childName) {
    assert(prototype_ && "only prototypes own their children");
    auto child = std::unique_ptr<GameObject>(new GameObject(std::move(childName), true));
    GameObject* raw = child.get();
    raw->transform_.SetParent(&transform_, false);
    ownedChildren_.push_back(std::move(child));
    return raw;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivation();
}

void GameObject::OnParentChanged() { RefreshActivation(); }

void GameObject::RefreshActivation() {
    if (prototype_) return;
    const Transform* p = transform_.parent();
    // An object whose own flag is true under an inactive parent gives false here, and turns true
    // once that parent does.
    const bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    // An unchanged state also ends the walk: a child switched off by itself stays off when its
    // parent toggles, and its subtree is not visited.
    if (now == activeInHierarchy_) return;
    // Stored before any child is visited, as children compute their own state from this flag.
    activeInHierarchy_ = now;
    Engine& engine = Engine::Get();
    if (now) {
        // Awaken walks the children itself; their flags must be right first.
        for (Transform* c : transform_.children()) c->gameObject().RefreshActivationFlagsOnly();
        engine.Awaken(*this);
    } else {
        engine.ObjectDeactivated(*this);
        // The size is read anew on each round, so the loop copes with children added or removed
        // during these calls.
        for (size_t i = 0; i < transform_.children().size(); ++i) transform_.children()[i]->gameObject().RefreshActivation();
    }
}

// Sets flags over the whole subtree without calling the engine, so no component wakes while part
// of the tree still holds old flags.
void GameObject::RefreshActivationFlagsOnly() {
    const Transform* p = transform_.parent();
    activeInHierarchy_ = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    for (Transform* c : transform_.children()) c->gameObject().RefreshActivationFlagsOnly();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    assert(component);
    if (const TypeInfo* info = TypeRegistry::Of(*component)) component->engineState().callbacks |= info->callbacks;
    component->AttachTo(this);
    Component* c = component.get();
    components_.push_back(std::move(component));
    // On an inactive object, or while the engine is building clones, the component is only stored;
    // its Awake is not called here.
    if (!prototype_ && activeInHierarchy_ && !Engine::Get().building()) {
        auto& st = c->engineState();
        st.awoken = true;
        c->Awake();
        // Checked after Awake, which may have disabled the component, deactivated the object or
        // queued the component's destruction.
        if (c->enabled() && activeInHierarchy_ && !st.pendingDestroy) Engine::Get().EnableCallbacks(*c);
    }
    return c;
}

GameObject* GameObject::Find(std::string_view nameOrPath) { return Engine::Get().Find(nameOrPath); }
GameObject* GameObject::FindWithTag(std::string_view tag) { return Engine::Get().FindWithTag(tag); }
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return Engine::Get().FindAllWithTag(tag);
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    auto roots = Engine::Get().InstantiateAll({&original}, parent, worldPositionStays);
    return roots.empty() ? nullptr : roots.front();
}

GameObject* Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation, Transform* parent) {
    // Placed before its components wake, so that Awake sees the final placement.
    Engine::Placement place{true, position, rotation};
    auto roots = Engine::Get().InstantiateAll({&original}, parent, true, place);
    return roots.empty() ? nullptr : roots.front();
}

GameObject* InstantiatePooled(const GameObject& original, glm::vec3 position, glm::quat rotation) {
    return Engine::Get().InstantiatePooled(original, position, rotation);
}

void WarmPool(const GameObject& original, int parked) { Engine::Get().WarmPool(original, parked); }

void Destroy(GameObject* object, float delaySeconds) {
    // Without an engine, as during shutdown, the request is dropped.
    if (Engine* e = Engine::TryGet()) e->QueueDestroy(object, delaySeconds);
}

void Destroy(Component* component) {
    if (Engine* e = Engine::TryGet()) e->QueueDestroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // A child is refused with a logged error and its flag stays as it was.
    if (object->transform().parent()) {
        Log::Error("DontDestroyOnLoad only works for root objects: '" + object->name + "'");
        return;
    }
    object->keepOnLoad = true;
}

}  // namespace rt
