// The frame loop, the object registry, destruction and scene switching.
#include "runtime/scene/Engine.h"

#include "runtime/input/Input.h"
#include "runtime/log/Log.h"
#include "runtime/random/Random.h"
#include "runtime/render/DrawList.h"
#include "runtime/scene/ReferenceRemap.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_map>

namespace rt {
namespace {

Engine* g_engine = nullptr;

constexpr int kSlotUpdate = 0, kSlotLate = 1, kSlotFixed = 2, kSlotGui = 3;
constexpr std::uint8_t kSlotMask[4] = {kCallUpdate, kCallLateUpdate, kCallFixedUpdate, kCallGui};
constexpr int kMaxFixedStepsPerFrame = 5;

void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* c : root.transform().children()) CollectSubtree(c->gameObject(), out);
}

}  // namespace

Engine::Engine() {
    assert(!g_engine && "one engine at a time");
    g_engine = this;
    // The clocks, the input and the random sequence are read everywhere, engine or not; each run
    // starts them afresh.
    Time::Reset();
    Input::Reset();
    Random::Reset();
}

Engine::~Engine() {
    DropPools();
    // Tear the scene down the same way a scene switch does, so components see their OnDestroy.
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->transform().parent()) roots.push_back(o.get());
    for (GameObject* r : roots) DestroyNow(*r);
    scheduler_.StopEverything();
    // Later places build on earlier ones (the renderer draws in the window's context).
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) it->reset();
    scene_.reset();
    DropModuleStates();
    g_engine = nullptr;
}

void Engine::DropModuleStates() {
    // Last made, first dropped: a module's state may hold on to what another one made. A
    // destructor that asks for state anew gets a fresh one, dropped in the next round.
    while (!moduleStateOrder_.empty()) {
        const size_t slot = moduleStateOrder_.back();
        moduleStateOrder_.pop_back();
        std::unique_ptr<ModuleStateBase> state = std::move(moduleStates_[slot]);
        state.reset();
    }
    moduleStates_.clear();
}

size_t Engine::NewModuleStateSlot() {
    static size_t next = 0;
    return next++;
}

Engine& Engine::Get() {
    assert(g_engine && "no engine is running");
    return *g_engine;
}

Engine* Engine::TryGet() { return g_engine; }

template <class F>
void Engine::EachSystem(F&& f) {
    // A component may make a system from inside a phase (a trigger call starting the first
    // particle effect); it joins from the next phase on.
    const std::uint32_t made = systemsMade_;
    for (size_t i = 0; i < kSystemPlaces; ++i)
        if (made & (1u << i)) f(*systems_[i]);
}

// --- The frame

void Engine::Frame(std::int64_t realNanos) {
    inFrame_ = true;
    EachSystem([](System& s) { s.PollInput(); });
    Input::BeginFrame();
    Time::Advance(realNanos);

    RunStarts();

    fixedAccumulator_ += Time::GameDeltaNanos();
    int steps = 0;
    while (fixedAccumulator_ >= Time::kFixedStepNanos && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= Time::kFixedStepNanos;
        ++steps;
        inFixedStep_ = true;
        Time::SetInFixedStep(true);
        RunList(kSlotFixed, [](Component& c) { c.FixedUpdate(); });
        EachSystem([](System& s) { s.FixedStep(Time::fixedDeltaTime()); });
        Time::SetInFixedStep(false);
        inFixedStep_ = false;
    }
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, Time::kFixedStepNanos);

    RunList(kSlotUpdate, [](Component& c) { c.Update(); });
    scheduler_.ResumeReady();
    EachSystem([](System& s) { s.AfterSequences(Time::deltaTime()); });
    RunList(kSlotLate, [](Component& c) { c.LateUpdate(); });
    EachSystem([](System& s) { s.AfterLateUpdate(); });

    EachSystem([](System& s) { s.DrawWorld(); });
    RunList(kSlotGui, [](Component& c) { c.OnGUI(); });
    EachSystem([](System& s) { s.DrawOverlay(); });
    // Whether or not anything drew them: the lists hold one frame.
    DrawList::ClearAll();

    EndOfFrame();
    inFrame_ = false;
}

void Engine::StepSeconds(float seconds) {
    const auto frames = static_cast<int>(std::ceil(seconds * 60.f - 1e-4f));
    StepFrames(std::max(frames, 0));
}

void Engine::Quit() {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        for (size_t j = 0; j < o->components_.size(); ++j) {
            Component* c = o->components_[j].get();
            if (c->engineState().awoken) c->OnApplicationQuit();
        }
    }
    quitRequested_ = true;
}

void Engine::RunStarts() {
    // Components enabled during a Start get theirs in this pass too.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c) continue;
        c->engineState().queuedForStart = false;
        if (c->engineState().started || !c->isActiveAndEnabled()) continue;
        c->engineState().started = true;
        c->Start();
    }
    startQueue_.clear();
}

template <class F>
void Engine::RunList(int slot, F call) {
    // Components listed during the pass wait for the next one.
    auto& list = lists_[slot];
    const size_t n = list.items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list.items[i];
        if (c && c->engineState().started) call(*c);
    }
    if (list.holes) Compact(slot);
}

void Engine::Compact(int slot) {
    auto& list = lists_[slot];
    size_t w = 0;
    for (size_t r = 0; r < list.items.size(); ++r) {
        if (Component* c = list.items[r]) {
            c->engineState().listIndex[slot] = static_cast<int>(w);
            list.items[w++] = c;
        }
    }
    list.items.resize(w);
    list.holes = false;
}

// --- Callbacks on and off

void Engine::EnableCallbacks(Component& c) {
    if (c.isActiveAndEnabled()) return;
    c.SetCallbacksOn(true);
    auto& st = c.engineState();
    for (int slot = 0; slot < 4; ++slot) {
        if (!(st.callbacks & kSlotMask[slot]) || st.listIndex[slot] >= 0) continue;
        st.listIndex[slot] = static_cast<int>(lists_[slot].items.size());
        lists_[slot].items.push_back(&c);
    }
    if (!st.started && !st.queuedForStart) {
        st.queuedForStart = true;
        startQueue_.emplace_back(&c);
    }
    c.OnEnable();
}

void Engine::DisableCallbacks(Component& c) {
    if (!c.isActiveAndEnabled()) return;
    c.SetCallbacksOn(false);
    auto& st = c.engineState();
    for (int slot = 0; slot < 4; ++slot) {
        if (st.listIndex[slot] < 0) continue;
        lists_[slot].items[static_cast<size_t>(st.listIndex[slot])] = nullptr;
        lists_[slot].holes = true;
        st.listIndex[slot] = -1;
    }
    c.OnDisable();
}

void Engine::Awaken(GameObject& object) {
    if (!object.activeInHierarchy() || building()) return;
    // By index: Awake and OnEnable may add components or children.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        auto& st = c->engineState();
        if (st.pendingDestroy) continue;
        if (!st.awoken) {
            st.awoken = true;
            c->Awake();
        }
        if (c->enabled() && object.activeInHierarchy() && !c->isActiveAndEnabled()) EnableCallbacks(*c);
    }
    for (size_t i = 0; i < object.transform().children().size(); ++i)
        Awaken(object.transform().children()[i]->gameObject());
}

void Engine::ObjectDeactivated(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->isActiveAndEnabled()) DisableCallbacks(*c);
        scheduler_.StopAllOf(c);
    }
}

// --- Objects

void Engine::Register(std::unique_ptr<GameObject> object) {
    object->registryIndex_ = static_cast<int>(objects_.size());
    objects_.push_back(std::move(object));
}

GameObject* Engine::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& o : objects_) {
        if (!o->activeInHierarchy() || o->name != first) continue;
        if (slash == std::string_view::npos) return o.get();
        if (o->transform().parent()) continue;  // a path starts at a root
        Transform* t = o->transform().Find(path.substr(slash + 1));
        if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && o->tag == tag && !o->pendingDestroy) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    FindAllWithTag(tag, out);
    return out;
}

void Engine::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    out.clear();
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && o->tag == tag && !o->pendingDestroy) out.push_back(o.get());
}

// --- Cloning

static GameObject* CloneTree(const GameObject& src, Transform* parent, CopyMap& map,
                             std::vector<Component*>& clonedComponents) {
    GameObject* copy = GameObject::Create(src.name, parent);
    copy->tag = src.tag;
    copy->layer = src.layer;
    copy->transform().SetLocalPosition(src.transform().localPosition());
    copy->transform().SetLocalRotation(src.transform().localRotation());
    copy->transform().SetLocalScale(src.transform().localScale());
    map[&src] = copy;
    for (const auto& c : src.components()) {
        const TypeInfo* info = TypeRegistry::Of(*c);
        if (!info || !info->clone) {
            Log::Error("Cannot clone component of object '" + src.name + "': its type has no registered copy");
            continue;
        }
        std::unique_ptr<Component> cc = info->clone(*c);
        cc->engineState().callbacks = c->engineState().callbacks | info->callbacks;
        Component* added = copy->AddComponent(std::move(cc));
        map[c.get()] = added;
        clonedComponents.push_back(added);
    }
    for (const Transform* child : src.transform().children())
        CloneTree(child->gameObject(), &copy->transform(), map, clonedComponents);
    // Set last so that the copies of inactive objects are built inactive.
    if (!src.activeSelf()) copy->SetActive(false);
    return copy;
}

std::vector<GameObject*> Engine::InstantiateAll(const std::vector<const GameObject*>& originals, Transform* parent,
                                                bool worldPositionStays, Placement place) {
    CopyMap map;
    std::vector<GameObject*> roots = CloneAll(originals, parent, worldPositionStays, place, map);
    for (GameObject* r : roots) Awaken(*r);
    return roots;
}

std::vector<GameObject*> Engine::CloneAll(const std::vector<const GameObject*>& originals, Transform* parent,
                                          bool worldPositionStays, Placement place, CopyMap& map) {
    std::vector<Component*> cloned;
    std::vector<GameObject*> roots;
    ++building_;
    for (const GameObject* src : originals) {
        GameObject* copy = CloneTree(*src, nullptr, map, cloned);
        if (parent) copy->transform().SetParent(parent, worldPositionStays);
        if (place.set) copy->transform().SetPositionAndRotation(place.position, place.rotation);
        roots.push_back(copy);
    }
    for (Component* c : cloned)
        if (const TypeInfo* info = TypeRegistry::Of(*c)) RemapReferences(c, *info, map);
    --building_;
    return roots;
}

// --- Pools

namespace {

// Whether `copy` is still made up as a copy of `original` is: objects of the same names and
// components of the same types (each with an in-place copy), in the same order. Components added
// in play may follow the copy's own (a sound's source): they go when it is reused.
bool SameMakeUp(const GameObject& copy, const GameObject& original) {
    const auto& mine = copy.components();
    const auto& theirs = original.components();
    if (mine.size() < theirs.size() || copy.name != original.name) return false;
    for (size_t i = 0; i < mine.size(); ++i) {
        const Component& a = *mine[i];
        if (a.isActiveAndEnabled()) return false;
        if (i >= theirs.size()) continue;
        const Component& b = *theirs[i];
        const TypeInfo* info = TypeRegistry::Of(b);
        if (typeid(a) != typeid(b) || !info || !info->cloneAt) return false;
    }
    const auto& kids = copy.transform().children();
    const auto& theirKids = original.transform().children();
    if (kids.size() != theirKids.size()) return false;
    for (size_t i = 0; i < kids.size(); ++i)
        if (!SameMakeUp(kids[i]->gameObject(), theirKids[i]->gameObject())) return false;
    return true;
}

void ReviveTree(GameObject& o) {
    o.Revive();
    for (Transform* c : o.transform().children()) ReviveTree(c->gameObject());
}

// After every destroy callback of the tree has run (each may still reach the others).
void RetireTree(GameObject& o) {
    o.MarkDead();
    for (const auto& c : o.components()) {
        c->MarkDead();
        c->engineState().awoken = false;  // no second OnDestroy when it is destroyed for good
    }
    for (Transform* child : o.transform().children()) RetireTree(child->gameObject());
}

void RemapTree(GameObject& o, const CopyMap& map) {
    for (const auto& c : o.components())
        if (const TypeInfo* info = TypeRegistry::Of(*c)) RemapReferences(c.get(), *info, map);
    for (Transform* child : o.transform().children()) RemapTree(child->gameObject(), map);
}

}  // namespace

Engine::Pool& Engine::PoolOf(const GameObject& original) {
    Pool* pool = nullptr;
    for (Pool& p : pools_)
        if (p.original.RawForIdentity() == &original) pool = &p;
    if (pool && !pool->original) {
        // Its original is gone, and this one was made where it was: the copies are of another.
        for (GameObject* o : pool->parked) Discard(*o);
        pool->parked.clear();
        pool->original = Ref<GameObject>(const_cast<GameObject*>(&original));
    }
    if (!pool) pool = &pools_.emplace_back(Pool{Ref<GameObject>(const_cast<GameObject*>(&original)), {}});
    return *pool;
}

GameObject* Engine::InstantiatePooled(const GameObject& original, glm::vec3 position, glm::quat rotation) {
    Pool& pool = PoolOf(original);
    while (!pool.parked.empty()) {
        GameObject* copy = pool.parked.back();
        pool.parked.pop_back();
        copy->pool_->parked = false;
        if (Reuse(*copy, original, position, rotation)) return copy;
    }
    auto record = std::make_unique<PoolRecord>();
    record->original = Ref<GameObject>(const_cast<GameObject*>(&original));
    GameObject* copy = CloneAll({&original}, nullptr, true, Placement{true, position, rotation}, record->map).front();
    copy->pool_ = std::move(record);
    Awaken(*copy);
    return copy;
}

void Engine::WarmPool(const GameObject& original, int parked) {
    Pool* pool = &PoolOf(original);
    while (pool->parked.size() < static_cast<size_t>(std::max(parked, 0))) {
        auto record = std::make_unique<PoolRecord>();
        record->original = Ref<GameObject>(const_cast<GameObject*>(&original));
        // Built as a new copy is, but never woken: it goes aside before anything could call it,
        // and leaves the registry as it came (the last entries), so searches are as they were.
        GameObject* copy = CloneAll({&original}, nullptr, true, Placement{}, record->map).front();
        copy->activeSelf_ = false;
        copy->RefreshActivationFlagsOnly();
        copy->pool_ = std::move(record);
        copy->pool_->parked = true;
        RetireTree(*copy);
        Unregister(*copy);
        // Making the copy may have added pools (none does today); look this one up again.
        pool = &PoolOf(original);
        pool->parked.insert(pool->parked.begin(), copy);
    }
}

int Engine::pooledCount() const {
    size_t n = 0;
    for (const Pool& p : pools_) n += p.parked.size();
    return static_cast<int>(n);
}

void Engine::Park(GameObject& root) {
    Pool* pool = nullptr;
    for (Pool& p : pools_)
        if (p.original && p.original.RawForIdentity() == root.pool_->original.RawForIdentity()) pool = &p;
    if (!pool) {
        DestroyNow(root);
        return;
    }
    // As DestroyNow does it: everything disabled first, then the destroy callbacks, and the copy
    // leaves its parent; then every reference to it finds it gone.
    if (root.activeInHierarchy()) {
        root.activeSelf_ = false;
        root.RefreshActivation();
    }
    root.activeSelf_ = false;
    ParkSubtree(root);
    RetireTree(root);
    if (Transform* p = root.transform().parent()) {
        root.transform_.parent_ = nullptr;
        std::erase(p->children_, &root.transform());
        root.transform_.MarkDirty();
    }
    root.pendingDestroy = false;
    root.pool_->parked = true;
    Unregister(root);
    pool->parked.push_back(&root);
}

void Engine::ParkSubtree(GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        scheduler_.StopAllOf(c);
        if (c->engineState().awoken) c->OnDestroy();
    }
    for (size_t i = 0; i < o.transform().children().size(); ++i) ParkSubtree(o.transform().children()[i]->gameObject());
}

bool Engine::Reuse(GameObject& copy, const GameObject& original, glm::vec3 position, glm::quat rotation) {
    if (!SameMakeUp(copy, original)) {
        Discard(copy);
        return false;
    }
    DropAdded(copy, original);
    reuseStorage_.clear();
    reuseLives_.clear();
    TakeApart(copy);
    // The internal references went with the components: an object no one else points at keeps its life.
    ReviveTree(copy);
    size_t next = 0;
    Remake(copy, original, next);
    reuseLives_.clear();
    RemapTree(copy, copy.pool_->map);
    Reregister(copy);
    copy.transform().SetPositionAndRotation(position, rotation);
    copy.SetActive(true);
    return true;
}

void Engine::Unregister(GameObject& root) {
    std::vector<GameObject*> subtree;
    subtree.swap(subtreeScratch_);
    subtree.clear();
    CollectSubtree(root, subtree);
    // As DestroyNow removes them: children before parents, each replaced by the last entry.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        const int idx = (*it)->registryIndex_;
        std::unique_ptr<GameObject> owned = std::move(objects_[static_cast<size_t>(idx)]);
        if (static_cast<size_t>(idx) != objects_.size() - 1) {
            objects_[static_cast<size_t>(idx)] = std::move(objects_.back());
            objects_[static_cast<size_t>(idx)]->registryIndex_ = idx;
        }
        objects_.pop_back();
        owned->registryIndex_ = static_cast<int>(parked_.size());
        parked_.push_back(std::move(owned));
    }
    subtree.clear();
    subtreeScratch_.swap(subtree);
}

void Engine::Reregister(GameObject& o) {
    // A new copy's objects are registered as they are made: each before its children.
    const auto idx = static_cast<size_t>(o.registryIndex_);
    std::unique_ptr<GameObject> owned = std::move(parked_[idx]);
    if (idx != parked_.size() - 1) {
        parked_[idx] = std::move(parked_.back());
        parked_[idx]->registryIndex_ = static_cast<int>(idx);
    }
    parked_.pop_back();
    Register(std::move(owned));
    for (Transform* child : o.transform().children()) Reregister(child->gameObject());
}

void Engine::Discard(GameObject& parkedRoot) {
    parkedRoot.pool_.reset();
    Reregister(parkedRoot);
    ReviveTree(parkedRoot);
    QueueDestroy(&parkedRoot, 0.f);
}

void Engine::DropAdded(GameObject& copy, const GameObject& original) {
    // Their destroy callbacks ran when the copy was put aside; a new copy has none of them.
    copy.components_.resize(original.components_.size());
    const auto& kids = copy.transform().children();
    for (size_t i = 0; i < kids.size(); ++i)
        DropAdded(kids[i]->gameObject(), original.transform().children()[i]->gameObject());
}

void Engine::TakeApart(GameObject& o) {
    for (const auto& c : o.components_) {
        Component* p = c.get();
        reuseStorage_.push_back(dynamic_cast<void*>(p));
        reuseLives_.push_back(p->LifeToken());
        p->~Component();
    }
    for (Transform* child : o.transform().children()) TakeApart(child->gameObject());
}

void Engine::Remake(GameObject& o, const GameObject& original, size_t& next) {
    o.tag = original.tag;
    o.layer = original.layer;
    o.keepOnLoad = false;
    o.pendingDestroy = false;
    if (o.transform().parent()) o.activeSelf_ = original.activeSelf();  // the root is woken by its caller
    o.transform_.SetLocalPosition(original.transform().localPosition());
    o.transform_.SetLocalRotation(original.transform().localRotation());
    o.transform_.SetLocalScale(original.transform().localScale());
    for (size_t i = 0; i < o.components_.size(); ++i, ++next) {
        Component& from = *original.components_[i];
        const TypeInfo* info = TypeRegistry::Of(from);
        if (reuseLives_[next].use_count() == 1) detail::t_spareLife = std::move(reuseLives_[next]);
        Component* made = info->cloneAt(reuseStorage_[next], from);
        detail::t_spareLife.reset();
        made->engineState().callbacks = from.engineState().callbacks | info->callbacks;
        made->AttachTo(&o);
        (void)o.components_[i].release();
        o.components_[i].reset(made);
    }
    const auto& kids = o.transform().children();
    for (size_t i = 0; i < kids.size(); ++i)
        Remake(kids[i]->gameObject(), original.transform().children()[i]->gameObject(), next);
}

void Engine::DropPools() {
    // Parked components were never woken again: they go without callbacks, their trees unlinked
    // first as DestroyNow does it.
    pools_.clear();
    for (auto& o : parked_) {
        o->transform_.children_.clear();
        o->transform_.parent_ = nullptr;
        o->registryIndex_ = -1;
    }
    parked_.clear();
}

// --- Destruction

void Engine::QueueDestroy(GameObject* object, float delaySeconds) {
    if (!object || object->isPrototype()) return;
    if (delaySeconds > 0.f) {
        delayedDestroys_.push_back(
            {Time::GameNanos() + static_cast<std::int64_t>(std::llround(delaySeconds * 1e9)), Ref<GameObject>(object)});
        return;
    }
    if (object->pendingDestroy) return;
    object->pendingDestroy = true;
    destroyQueue_.emplace_back(object);
}

void Engine::QueueDestroy(Component* component) {
    if (!component || component->engineState().pendingDestroy) return;
    component->engineState().pendingDestroy = true;
    if (component->gameObject().isPrototype()) return;
    componentDestroyQueue_.emplace_back(component);
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.isActiveAndEnabled()) DisableCallbacks(c);
    scheduler_.StopAllOf(&c);
    if (c.engineState().awoken) c.OnDestroy();
    GameObject& owner = c.gameObject();
    std::erase_if(owner.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void Engine::DestroyNow(GameObject& root) {
    // The list kept from the last call, unless a destroy callback got here meanwhile.
    std::vector<GameObject*> subtree;
    subtree.swap(subtreeScratch_);
    subtree.clear();
    CollectSubtree(root, subtree);
    // Disable everything first, then the destroy callbacks, so none sees a half-destroyed sibling.
    if (root.activeInHierarchy()) {
        root.activeSelf_ = false;
        root.RefreshActivation();
    }
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            scheduler_.StopAllOf(c);
            if (c->engineState().awoken) c->OnDestroy();
        }
    if (Transform* p = root.transform().parent()) {
        root.transform_.parent_ = nullptr;
        std::erase(p->children_, &root.transform());
    }
    // Children before parents, each removed from the registry by swapping in the last entry.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* o = *it;
        o->transform_.children_.clear();
        o->transform_.parent_ = nullptr;
        const int idx = o->registryIndex_;
        if (idx < 0) continue;
        std::unique_ptr<GameObject> owned = std::move(objects_[static_cast<size_t>(idx)]);
        if (static_cast<size_t>(idx) != objects_.size() - 1) {
            objects_[static_cast<size_t>(idx)] = std::move(objects_.back());
            objects_[static_cast<size_t>(idx)]->registryIndex_ = idx;
        }
        objects_.pop_back();
        owned.reset();
    }
    subtree.clear();
    subtreeScratch_.swap(subtree);
}

void Engine::EndOfFrame() {
    if (!delayedDestroys_.empty()) {
        const std::int64_t now = Time::GameNanos();
        for (size_t i = 0; i < delayedDestroys_.size();) {
            if (delayedDestroys_[i].due <= now) {
                if (GameObject* o = delayedDestroys_[i].object.get(); o && !o->pendingDestroy) {
                    o->pendingDestroy = true;
                    destroyQueue_.emplace_back(o);
                }
                delayedDestroys_[i] = delayedDestroys_.back();
                delayedDestroys_.pop_back();
            } else {
                ++i;
            }
        }
    }
    // Destroy callbacks may destroy more; keep going until nothing is pending.
    for (int guard = 0; guard < 64 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++guard) {
        // Swapped with batches kept for the purpose, so that neither queue loses its capacity.
        componentDestroyBatch_.swap(componentDestroyQueue_);
        for (auto& r : componentDestroyBatch_)
            if (Component* c = r.get()) DestroyComponentNow(*c);
        componentDestroyBatch_.clear();
        destroyBatch_.swap(destroyQueue_);
        for (auto& r : destroyBatch_)
            if (GameObject* o = r.get()) {
                // A child whose ancestor goes too is destroyed with it.
                bool ancestorPending = false;
                for (Transform* t = o->transform().parent(); t; t = t->parent())
                    if (t->gameObject().pendingDestroy) ancestorPending = true;
                if (ancestorPending) continue;
                if (o->pool_ && o->pool_->original && !o->keepOnLoad)
                    Park(*o);
                else
                    DestroyNow(*o);
            }
        destroyBatch_.clear();
    }
    if (pendingScene_) {
        std::string name = *pendingScene_;
        pendingScene_.reset();
        LoadSceneNow(name);
    }
    for (int slot = 0; slot < 4; ++slot)
        if (lists_[slot].holes) Compact(slot);
}

// --- Scenes

void Engine::LoadScene(std::string_view name) { pendingScene_ = std::string(name); }

void Engine::LoadScene(int index) {
    std::optional<std::string> name = sceneSource_ ? sceneSource_->NameOfIndex(index) : std::nullopt;
    if (!name) {
        Log::Error("No scene with index " + std::to_string(index));
        return;
    }
    LoadScene(*name);
}

bool Engine::LoadSceneNow(std::string_view name) {
    if (!sceneSource_) {
        Log::Error("No scene source to load '" + std::string(name) + "' from");
        return false;
    }
    std::string error;
    std::unique_ptr<SceneData> scene = sceneSource_->Load(name, error);
    if (!scene) {
        Log::Error("Scene '" + std::string(name) + "' not loaded: " + error);
        return false;
    }
    SwitchTo(std::move(scene));
    return true;
}

void Engine::SwitchTo(std::unique_ptr<SceneData> scene) {
    DropPools();
    std::vector<GameObject*> leaving;
    for (const auto& o : objects_)
        if (!o->transform().parent() && !o->keepOnLoad) leaving.push_back(o.get());
    std::vector<Ref<GameObject>> refs(leaving.begin(), leaving.end());
    for (auto& r : refs)
        if (GameObject* o = r.get()) DestroyNow(*o);
    delayedDestroys_.clear();
    scene_ = std::move(scene);
    activeScene_ = scene_->name;
    std::vector<const GameObject*> roots;
    for (const auto& r : scene_->roots) roots.push_back(r.get());
    InstantiateAll(roots, nullptr, false);
    EachSystem([](System& s) { s.SceneLoaded(); });
}

}  // namespace rt
