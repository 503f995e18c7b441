// The physics world over Bullet: bodies and colliders follow their objects, fixed steps, trigger
// entry and exit.
//
// Every enabled collider has a collision object of its own ("probe") that follows its transform and
// finds trigger pairs. A rigid body is one Bullet body whose shape is the compound of its solid
// colliders; it does the dynamics. Solid colliders without a rigid body are static probes that also
// take part in the dynamics (dynamic bodies rest on them). Which objects may pair is decided by one
// filter (AcceptPair), so static-static and kinematic-static pairs need no group tricks.
//
// Trigger overlaps are read from the persistent manifolds after each step: a pair overlaps when one
// of its contacts has a distance <= 0 (a manifold alone only means the bounding boxes meet). Fast
// movers also sweep their volumes from the start to the end of the step, so a thin trigger passed
// within one step is still seen.
#include "runtime/physics/PhysicsSystem.h"

#include "runtime/anim/AnimationSystem.h"
#include "runtime/log/Log.h"
#include "runtime/particles/ParticleSimulation.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/scene/BlockCache.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"
#include "runtime/tween/ShakeSystem.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace rt {
namespace detail {

constexpr int kProbe = 1;
constexpr int kBody = 2;

struct BodyRecord;
struct ColliderRecord;
using ColliderById = std::unordered_map<std::uint32_t, ColliderRecord*>;
using BodyByObject = std::unordered_map<const GameObject*, BodyRecord*>;

struct ColliderRecord {
    Collider* collider = nullptr;
    std::uint32_t id = 0;
    size_t index = 0;  // in Impl::colliders

    std::shared_ptr<btCollisionShape> shape;  // shared with the body's compound
    ColliderShape builtShape;
    glm::vec3 builtScale{0.f};
    float minExtent = 0.f;  // smallest dimension of the built volume

    btCollisionObject probe;
    bool inWorld = false;
    bool needsReadd = false;  // pairing rules changed: the broadphase must pair it anew
    bool trigger = false;     // as the world sees it
    BodyRecord* body = nullptr;
    bool attachDirty = true;
    std::vector<const Transform*> chain;  // ancestors when the body was resolved
    unsigned version = 0;
    bool placed = false;

    btTransform local = btTransform::getIdentity();  // pose in the body's frame (solid parts)
    int childIndex = -1;                              // in the body's compound

    ColliderById::node_type spareEntry;  // its entry in the id map while the record is spare

    // As a new record, keeping what may serve the next collider: the volume (rebuilt if that
    // collider's differs), the lists' capacity and the map entry.
    void Retire() {
        collider = nullptr;
        id = 0;
        inWorld = needsReadd = trigger = placed = false;
        body = nullptr;
        attachDirty = true;
        chain.clear();
        version = 0;
        local = btTransform::getIdentity();
        childIndex = -1;
    }
};

struct Motion : btMotionState {
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = pose; }
    void setWorldTransform(const btTransform& t) override { pose = t; }
};

struct BodyRecord {
    Rigidbody* rb = nullptr;
    std::uint32_t id = 0;
    size_t index = 0;  // in Impl::bodies

    Motion motion;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::shared_ptr<btCollisionShape>> parts;  // keeps the compound's children alive
    // A single solid part at the body's own origin is its shape outright: Bullet's compound pairs
    // cost more and allocate as they run.
    btCollisionShape* direct = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRecord*> attached;
    bool inWorld = false;
    bool shapeDirty = true;
    bool hasSolids = false;
    float minSolidExtent = 0.f;
    btTransform stepStart = btTransform::getIdentity();  // world pose before the running step

    // Settings as applied to the world.
    bool kinematic = false;
    float mass = -1.f;
    float drag = -1.f;
    float angularDrag = -1.f;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    bool constraintsApplied = false;
    glm::vec3 gravity{std::numeric_limits<float>::quiet_NaN()};

    unsigned writtenVersion = 0;
    bool placed = false;

    BodyByObject::node_type spareEntry;  // its entry in the object map while the record is spare

    // As a new record, keeping the lists' capacity and the map entry. The world's body and compound
    // go: made anew they come from the physics engine's kept blocks, and behave as a new body's.
    void Retire() {
        rb = nullptr;
        id = 0;
        motion.pose = btTransform::getIdentity();
        body.reset();
        compound.reset();
        parts.clear();
        direct = nullptr;
        attached.clear();
        inWorld = hasSolids = false;
        shapeDirty = true;
        minSolidExtent = 0.f;
        stepStart = btTransform::getIdentity();
        kinematic = false;
        mass = drag = angularDrag = -1.f;
        constraints = RigidbodyConstraints::None;
        constraintsApplied = false;
        gravity = glm::vec3(std::numeric_limits<float>::quiet_NaN());
        writtenVersion = 0;
        placed = false;
    }
};

}  // namespace detail

using detail::BodyRecord;
using detail::ColliderRecord;

namespace {

btVector3 Bt(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion Bt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::quat Glm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

ColliderRecord* ProbeOf(const btCollisionObject* o) { return static_cast<ColliderRecord*>(o->getUserPointer()); }
BodyRecord* BodyOf(const btCollisionObject* o) { return static_cast<BodyRecord*>(o->getUserPointer()); }

bool EventPair(const ColliderRecord& a, const ColliderRecord& b) {
    return (a.trigger || b.trigger) && (a.body || b.body) && a.body != b.body;
}

bool StaticSolid(const ColliderRecord& c) { return !c.body && !c.trigger; }

bool AcceptPair(const btCollisionObject* a, const btCollisionObject* b) {
    const int ka = a->getUserIndex();
    const int kb = b->getUserIndex();
    if (ka == detail::kProbe && kb == detail::kProbe) return EventPair(*ProbeOf(a), *ProbeOf(b));
    if (ka == detail::kBody && kb == detail::kBody) {
        const BodyRecord& x = *BodyOf(a);
        const BodyRecord& y = *BodyOf(b);
        return x.hasSolids && y.hasSolids && (!x.kinematic || !y.kinematic);
    }
    const btCollisionObject* body = ka == detail::kBody ? a : b;
    const btCollisionObject* probe = ka == detail::kBody ? b : a;
    if (body->getUserIndex() != detail::kBody || probe->getUserIndex() != detail::kProbe) return false;
    const BodyRecord& r = *BodyOf(body);
    return r.hasSolids && !r.kinematic && StaticSolid(*ProbeOf(probe));
}

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return AcceptPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                          static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// A collider's world pose and scale, all from its cached world matrix (one parent walk, not three).
struct WorldPose {
    btTransform pose;
    glm::vec3 scale;
};

WorldPose ColliderWorldPose(const Collider& c) {
    const Transform& t = c.transform();
    const glm::mat4 m = t.localToWorldMatrix();
    glm::vec3 axes[3] = {glm::vec3(m[0]), glm::vec3(m[1]), glm::vec3(m[2])};
    glm::vec3 scale(glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2]));
    const glm::vec3 origin = glm::vec3(m * glm::vec4(c.center, 1.f));
    if (scale.x < 1e-12f || scale.y < 1e-12f || scale.z < 1e-12f)  // degenerate: no rotation to read
        return {btTransform(Bt(t.rotation()), Bt(origin)), scale};
    for (int i = 0; i < 3; ++i) axes[i] /= scale[i];
    if (glm::dot(glm::cross(axes[0], axes[1]), axes[2]) < 0.f) {  // mirrored: a rotation and a flip
        axes[0] = -axes[0];
        scale.x = -scale.x;
    }
    const glm::quat q = glm::normalize(glm::quat_cast(glm::mat3(axes[0], axes[1], axes[2])));
    return {btTransform(Bt(q), Bt(origin)), scale};
}

btTransform ColliderPose(const Collider& c) { return ColliderWorldPose(c).pose; }

// Scale read from a turning matrix wobbles in its last bits; only a real change rebuilds a volume.
bool ScaleDiffers(glm::vec3 a, glm::vec3 b) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 1e-5f * std::max(1.f, std::abs(b[i]))) return true;
    return false;
}

btTransform BodyPose(const Transform& t) { return btTransform(Bt(t.rotation()), Bt(t.position())); }

bool SamePose(const btTransform& a, const btTransform& b, float eps) {
    const btVector3 d = a.getOrigin() - b.getOrigin();
    const btQuaternion qa = a.getRotation();
    const btQuaternion qb = b.getRotation();
    return d.length2() <= eps * eps && std::abs(std::abs(qa.dot(qb)) - 1.f) <= eps;
}

// Bullet damps by (1 - d)^dt per step; the component's drag divides by (1 + drag x dt).
float DampingFor(float drag, float dt) {
    if (!(drag > 0.f)) return 0.f;
    const float keep = std::pow(1.f + drag * dt, -1.f / dt);
    return std::clamp(1.f - keep, 0.f, 1.f);
}

glm::vec3 AxisFactors(RigidbodyConstraints c, bool angular) {
    using RC = RigidbodyConstraints;
    const RC x = angular ? RC::FreezeRotationX : RC::FreezePositionX;
    const RC y = angular ? RC::FreezeRotationY : RC::FreezePositionY;
    const RC z = angular ? RC::FreezeRotationZ : RC::FreezePositionZ;
    return {HasConstraint(c, x) ? 0.f : 1.f, HasConstraint(c, y) ? 0.f : 1.f, HasConstraint(c, z) ? 0.f : 1.f};
}

// A volume and its count in one block of the block cache: every collider that comes into play (a
// pooled copy's too) builds its volume, and play should not ask the heap for it.
template <class Shape, class... Args>
std::shared_ptr<Shape> MakeShape(Args&&... args) {
    static_assert(alignof(Shape) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    return std::allocate_shared<Shape>(detail::CachedAllocator<Shape>{}, std::forward<Args>(args)...);
}

// Builds the Bullet volume of a collider at the given world scale.
std::shared_ptr<btCollisionShape> BuildShape(const ColliderShape& s, glm::vec3 scale, float& minExtent) {
    const glm::vec3 a = glm::abs(scale);
    constexpr float kMin = 1e-3f;
    switch (s.kind) {
        case ColliderShape::Kind::Sphere: {
            const float r = std::max(kMin, std::abs(Finite(s.radius, 0.5f)) * std::max({a.x, a.y, a.z}));
            minExtent = 2.f * r;
            return MakeShape<btSphereShape>(r);
        }
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(s.direction, 0, 2);
            const float along = a[axis];
            const float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
            const float r = std::max(kMin, std::abs(Finite(s.radius, 0.5f)) * across);
            const float h = std::abs(Finite(s.height, 2.f)) * along;
            const float cylinder = std::max(0.f, h - 2.f * r);
            minExtent = 2.f * r;
            if (axis == 0) return MakeShape<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return MakeShape<btCapsuleShapeZ>(r, cylinder);
            return MakeShape<btCapsuleShape>(r, cylinder);
        }
        case ColliderShape::Kind::Box:
        default: {
            glm::vec3 half = glm::abs(glm::vec3(Finite(s.size.x, 1.f), Finite(s.size.y, 1.f), Finite(s.size.z, 1.f))) *
                             a * 0.5f;
            half = glm::max(half, glm::vec3(kMin));
            const float smallest = std::min({half.x, half.y, half.z});
            minExtent = 2.f * smallest;
            auto box = MakeShape<btBoxShape>(Bt(half));
            // The margin lies inside the box: keep it smaller than a thin slab's half thickness.
            box->setMargin(std::min(0.04f, 0.5f * smallest));
            return box;
        }
    }
}

// The physics engine allocates and frees small blocks as volumes move in its trees and pairs come
// and go, many every step. Blocks it frees are kept by size and handed out again, so a running scene
// stops asking the heap once it has met its largest moment. The memory stays with the process.
class BulletBlocks {
public:
    static void Install() {
        static const bool installed = (btAlignedAllocSetCustom(&Allocate, &Free), true);
        (void)installed;
    }

private:
    static constexpr size_t kHeader = 16;  // keeps the block's alignment; holds its size class
    static constexpr size_t kStep = 16;
    static constexpr size_t kClasses = 64;  // blocks up to 1 KiB are kept; larger go to the heap
    static constexpr size_t kLarge = kClasses;
    struct FreeBlock {
        FreeBlock* next;
    };

    static std::mutex& Mutex() {
        static std::mutex m;
        return m;
    }
    static FreeBlock** Lists() {
        static FreeBlock* lists[kClasses] = {};
        return lists;
    }

    static void* Allocate(size_t size) {
        const size_t cls = size == 0 ? 0 : (size - 1) / kStep;
        if (cls >= kClasses) return Tag(std::malloc(kHeader + size), kLarge);
        {
            const std::lock_guard lock(Mutex());
            FreeBlock*& head = Lists()[cls];
            if (FreeBlock* b = head) {
                head = b->next;
                return Tag(b, cls);
            }
        }
        return Tag(std::malloc(kHeader + (cls + 1) * kStep), cls);
    }

    static void Free(void* p) {
        if (!p) return;
        auto* block = static_cast<unsigned char*>(p) - kHeader;
        size_t cls = 0;
        std::memcpy(&cls, block, sizeof cls);
        if (cls == kLarge) {
            std::free(block);
            return;
        }
        const std::lock_guard lock(Mutex());
        auto* b = reinterpret_cast<FreeBlock*>(block);
        b->next = Lists()[cls];
        Lists()[cls] = b;
    }

    static void* Tag(void* block, size_t cls) {
        if (!block) return nullptr;
        std::memcpy(block, &cls, sizeof cls);
        return static_cast<unsigned char*>(block) + kHeader;
    }
};

struct BulletBlocksFirst {
    BulletBlocksFirst() { BulletBlocks::Install(); }
};

// The collision configuration makes its pools of contacts and pair handlers whole at the start
// (4096 of each by default: over 4 MB, every page written). A scene meets far fewer at once; past
// the pools the dispatcher takes blocks from the keeper above, which holds them for reuse, so the
// pools only need to be large enough for the usual moment.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

// The block keeper comes first: it must be in place before the physics engine's first allocation.
struct PhysicsSystem::Impl : BulletBlocksFirst {
    btDefaultCollisionConfiguration config{SmallPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    btSphereShape placeholder{0.5f};  // the shape of a body without solid colliders (it pairs with nothing)
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    detail::ColliderById byId;
    detail::BodyByObject bodyByObject;
    // Records of removed colliders and bodies, kept for the next ones added: objects taken out of
    // play and put back (a pool's) come and go every few frames, and should not ask the heap.
    std::vector<std::unique_ptr<ColliderRecord>> spareColliders;
    std::vector<std::unique_ptr<BodyRecord>> spareBodies;
    std::uint32_t nextId = 1;

    std::vector<std::uint64_t> overlaps;  // sorted
    std::vector<std::uint64_t> current;
    struct Event {
        std::uint64_t key;
        bool enter;
    };
    std::vector<Event> events;
    bool profiling = false;
    Timings timings;

    Impl() {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // New pairs of moved volumes are found once per step, in the step, rather than by one tree
        // query per moved volume: a turning tower moves hundreds of them every step.
        broadphase.m_deferedcollide = true;
        // Bounds stretched a little ahead of motion: a volume that moves each step is not re-sorted each step.
        broadphase.m_prediction = 0.25f;
        world.setGravity(btVector3(0, 0, 0));  // each body carries its own
        // Probes of colliders without a body are kept asleep and their bounds updated by hand when
        // they move, so a still scene costs no bound updates.
        world.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        for (auto& b : bodies) {
            if (b->inWorld) world.removeRigidBody(b->body.get());
            b->rb->SetRecord(nullptr);
        }
        for (auto& c : colliders) {
            if (c->inWorld) world.removeCollisionObject(&c->probe);
            c->collider->SetRecord(nullptr);
        }
    }

    // --- Attachment of colliders to bodies

    BodyRecord* FindBody(const Transform& t) const {
        auto it = bodyByObject.find(&t.gameObject());
        return it == bodyByObject.end() ? nullptr : it->second;
    }

    BodyRecord* Resolve(ColliderRecord& r) {
        r.chain.clear();
        const Transform& self = r.collider->transform();
        BodyRecord* found = bodyByObject.empty() ? nullptr : FindBody(self);
        for (const Transform* p = self.parent(); p; p = p->parent()) {
            r.chain.push_back(p);
            if (!found && !bodyByObject.empty()) found = FindBody(*p);
        }
        return found;
    }

    static bool ChainUnchanged(const ColliderRecord& r) {
        size_t i = 0;
        for (const Transform* p = r.collider->transform().parent(); p; p = p->parent(), ++i)
            if (i >= r.chain.size() || r.chain[i] != p) return false;
        return i == r.chain.size();
    }

    static void Detach(ColliderRecord& r) {
        if (!r.body) return;
        std::erase(r.body->attached, &r);
        r.body->shapeDirty = true;
        r.body = nullptr;
        r.needsReadd = true;
    }

    static void Attach(ColliderRecord& r, BodyRecord* b) {
        r.body = b;
        r.needsReadd = true;
        if (b) {
            b->attached.push_back(&r);
            b->shapeDirty = true;
        }
    }

    // Walked in place: bodies come and go with every drop.
    static void MarkSubtreeForResolve(GameObject& root) {
        root.ForEachComponent<Collider>([](Collider& c) {
            if (ColliderRecord* r = c.record()) r->attachDirty = true;
        });
        for (Transform* child : root.transform().children()) MarkSubtreeForResolve(child->gameObject());
    }

    void DropPairs(std::uint32_t id) {
        std::erase_if(overlaps, [id](std::uint64_t k) {
            return static_cast<std::uint32_t>(k >> 32) == id || static_cast<std::uint32_t>(k) == id;
        });
    }

    // --- Per-step synchronisation, transforms to world

    void SyncBodyPose(BodyRecord& b) {
        const Transform& t = b.rb->transform();
        const unsigned v = t.version();
        if (b.placed && v == b.writtenVersion) return;
        const btTransform pose = BodyPose(t);
        b.motion.pose = pose;  // kinematic bodies are read from here by the step
        if (b.body && !b.kinematic) {
            b.body->setWorldTransform(pose);
            b.body->setInterpolationWorldTransform(pose);
        }
        b.writtenVersion = v;
        b.placed = true;
    }

    void RemoveProbe(ColliderRecord& r) {
        if (!r.inWorld) return;
        world.removeCollisionObject(&r.probe);
        r.inWorld = false;
    }

    void AddProbe(ColliderRecord& r) {
        const bool response = StaticSolid(r);
        int flags = response ? 0 : btCollisionObject::CF_NO_CONTACT_RESPONSE;
        flags |= r.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        r.probe.setCollisionFlags(flags);
        r.probe.setUserIndex(detail::kProbe);
        r.probe.setUserPointer(&r);
        world.addCollisionObject(&r.probe, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        r.probe.forceActivationState(r.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        r.inWorld = true;
        r.needsReadd = false;
    }

    void SyncCollider(ColliderRecord& r) {
        Collider& c = *r.collider;
        const Transform& t = c.transform();
        const unsigned v = t.version();
        const bool moved = !r.placed || v != r.version;
        if (moved && !r.attachDirty && !ChainUnchanged(r)) r.attachDirty = true;
        if (r.attachDirty) {
            r.attachDirty = false;
            BodyRecord* nb = Resolve(r);
            if (nb != r.body) {
                Detach(r);
                Attach(r, nb);
            }
        }
        if (c.isTrigger != r.trigger) {
            r.trigger = c.isTrigger;
            r.needsReadd = true;
            if (r.body) r.body->shapeDirty = true;
        }
        const ColliderShape s = c.shape();
        const bool havePose = moved || !r.shape;
        WorldPose wp;
        if (havePose) wp = ColliderWorldPose(c);
        const glm::vec3 scale = havePose ? glm::abs(wp.scale) : r.builtScale;
        if (!r.shape || !(s == r.builtShape) || ScaleDiffers(scale, r.builtScale)) {
            r.shape = BuildShape(s, scale, r.minExtent);
            r.builtShape = s;
            r.builtScale = scale;
            r.probe.setCollisionShape(r.shape.get());
            r.needsReadd = true;  // cached pair algorithms belong to the old volume
            if (r.body) r.body->shapeDirty = true;
        }
        if (moved || r.needsReadd || !r.inWorld) {
            const btTransform pose = havePose ? wp.pose : ColliderPose(c);
            r.probe.setWorldTransform(pose);
            r.version = v;
            r.placed = true;
            if (r.body && !r.trigger) {
                const btTransform local = r.body->motion.pose.inverse() * pose;
                if (!SamePose(local, r.local, 1e-5f)) {
                    r.local = local;
                    BodyRecord& b = *r.body;
                    if (b.direct)
                        b.shapeDirty = true;  // off the body's origin now: it needs the compound
                    else if (!b.shapeDirty && b.compound && r.childIndex >= 0 &&
                             r.childIndex < b.compound->getNumChildShapes())
                        b.compound->updateChildTransform(r.childIndex, local);
                }
            }
            if (r.inWorld && !r.needsReadd && !r.body) world.updateSingleAabb(&r.probe);
        }
        if (r.needsReadd) RemoveProbe(r);
        if (!r.inWorld) AddProbe(r);
    }

    void BuildBody(BodyRecord& b) {
        Rigidbody& rb = *b.rb;
        const bool wantKinematic = rb.isKinematic;
        if (b.body && !b.shapeDirty && wantKinematic == b.kinematic) return;
        if (b.body && b.inWorld && !b.kinematic)
            rb.StoreVelocities(Glm(b.body->getLinearVelocity()), Glm(b.body->getAngularVelocity()));
        if (b.inWorld) {
            world.removeRigidBody(b.body.get());
            b.inWorld = false;
        }
        if (b.shapeDirty || !b.body) {
            b.compound = std::make_unique<btCompoundShape>(false);
            b.parts.clear();
            b.minSolidExtent = 0.f;
            for (ColliderRecord* r : b.attached) {
                r->childIndex = -1;
                if (r->trigger || !r->shape) continue;
                r->childIndex = b.compound->getNumChildShapes();
                b.compound->addChildShape(r->local, r->shape.get());
                b.parts.push_back(r->shape);
                b.minSolidExtent = b.minSolidExtent == 0.f ? r->minExtent : std::min(b.minSolidExtent, r->minExtent);
            }
            b.hasSolids = b.compound->getNumChildShapes() > 0;
            b.direct = nullptr;
            if (b.parts.size() == 1)
                for (ColliderRecord* r : b.attached)
                    if (r->childIndex == 0 && SamePose(r->local, btTransform::getIdentity(), 1e-6f)) b.direct = r->shape.get();
            b.shapeDirty = false;
        }
        btCollisionShape* shape = !b.hasSolids ? static_cast<btCollisionShape*>(&placeholder)
                                  : b.direct   ? b.direct
                                               : static_cast<btCollisionShape*>(b.compound.get());
        if (!b.body) {
            btRigidBody::btRigidBodyConstructionInfo ci(0.f, &b.motion, shape, btVector3(0, 0, 0));
            b.body = std::make_unique<btRigidBody>(ci);
            b.body->setUserIndex(detail::kBody);
            b.body->setUserPointer(&b);
            b.body->setSleepingThresholds(0.f, 0.f);
        } else {
            b.body->setCollisionShape(shape);
        }
        // Continuous collision keeps fast bodies from passing through solid volumes.
        b.body->setCcdMotionThreshold(b.hasSolids ? 0.5f * b.minSolidExtent : 0.f);
        b.body->setCcdSweptSphereRadius(b.hasSolids ? 0.4f * b.minSolidExtent : 0.f);
        b.kinematic = wantKinematic;
        ApplyMass(b);
        int flags = b.body->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.body->setCollisionFlags(flags);
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setWorldTransform(b.motion.pose);
        b.body->setInterpolationWorldTransform(b.motion.pose);
        world.addRigidBody(b.body.get());
        b.body->forceActivationState(DISABLE_DEACTIVATION);
        b.inWorld = true;
        // Settings are applied anew after every (re)insertion.
        b.gravity = glm::vec3(std::numeric_limits<float>::quiet_NaN());
        b.drag = b.angularDrag = -1.f;
        b.constraintsApplied = false;
        if (b.kinematic) {
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
        } else {
            b.body->setLinearVelocity(Bt(rb.Masked(rb.storedVelocity(), false)));
            b.body->setAngularVelocity(Bt(rb.Masked(rb.storedAngularVelocity(), true)));
        }
    }

    void ApplyMass(BodyRecord& b) {
        const float mass = b.kinematic ? 0.f : b.rb->EffectiveMass();
        btVector3 inertia(0, 0, 0);
        if (mass > 0.f) b.body->getCollisionShape()->calculateLocalInertia(mass, inertia);
        b.body->setMassProps(mass, inertia);
        b.body->updateInertiaTensor();
        b.mass = b.rb->EffectiveMass();
    }

    void ApplySettings(BodyRecord& b) {
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        if (!b.kinematic && rb.EffectiveMass() != b.mass) {
            const int flags = body.getCollisionFlags();
            ApplyMass(b);
            body.setCollisionFlags(flags);  // setMassProps would mark a massless body static
        }
        const glm::vec3 g = rb.useGravity && !b.kinematic ? Physics::gravity() : glm::vec3(0.f);
        if (!(g == b.gravity)) {
            body.setGravity(Bt(g));
            b.gravity = g;
        }
        if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
            const float dt = Time::fixedDeltaTime();
            body.setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
            b.drag = rb.drag;
            b.angularDrag = rb.angularDrag;
        }
        if (!b.constraintsApplied || rb.constraints != b.constraints) {
            body.setLinearFactor(Bt(AxisFactors(rb.constraints, false)));
            body.setAngularFactor(Bt(AxisFactors(rb.constraints, true)));
            b.constraints = rb.constraints;
            b.constraintsApplied = true;
            if (!b.kinematic) {
                body.setLinearVelocity(Bt(rb.Masked(Glm(body.getLinearVelocity()), false)));
                body.setAngularVelocity(Bt(rb.Masked(Glm(body.getAngularVelocity()), true)));
            }
        }
        const glm::vec3 force = rb.TakePendingForce(rb.EffectiveMass());
        if (!b.kinematic && force != glm::vec3(0.f)) body.applyCentralForce(Bt(force));
    }

    // --- After the step, world to transforms

    // Sweeps a fast collider's volume over its motion in this step, recording trigger pairs it crossed.
    struct SweepCallback : btCollisionWorld::ConvexResultCallback {
        const ColliderRecord* self = nullptr;
        std::vector<std::uint64_t>* out = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex() != detail::kProbe) return false;
            const ColliderRecord* other = ProbeOf(o);
            return other != self && EventPair(*self, *other);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool) override {
            out->push_back(PairKey(self->id, ProbeOf(hit.m_hitCollisionObject)->id));
            return m_closestHitFraction;  // keep collecting every volume along the way
        }
    };

    void PlaceAfterStep(BodyRecord& b, std::vector<std::uint64_t>& sweptPairs) {
        Transform& t = b.rb->transform();
        const btTransform& w = b.body->getWorldTransform();
        const btTransform& before = b.stepStart;
        const btVector3 o = w.getOrigin(), o0 = before.getOrigin();
        const bool posChanged = o.x() != o0.x() || o.y() != o0.y() || o.z() != o0.z();
        const bool rotChanged = !(w.getRotation() == before.getRotation());
        Rigidbody& rb = *b.rb;
        // Frozen axes keep no velocity, so nothing drifts along them.
        const glm::vec3 v = Glm(b.body->getLinearVelocity());
        const glm::vec3 vm = rb.Masked(v, false);
        if (!(vm == v)) b.body->setLinearVelocity(Bt(vm));
        const glm::vec3 av = Glm(b.body->getAngularVelocity());
        const glm::vec3 avm = rb.Masked(av, true);
        if (!(avm == av)) b.body->setAngularVelocity(Bt(avm));
        if (!posChanged && !rotChanged) return;
        if (posChanged) t.SetPosition(Glm(w.getOrigin()));
        if (rotChanged) t.SetRotation(glm::normalize(Glm(w.getRotation())));
        b.writtenVersion = t.version();
        for (ColliderRecord* r : b.attached) {
            if (!r->inWorld) continue;
            const btTransform from = r->probe.getWorldTransform();
            const btTransform to = ColliderPose(*r->collider);
            const float moved = (to.getOrigin() - from.getOrigin()).length();
            if (moved > 0.5f * r->minExtent) {
                SweepCallback cb;
                cb.self = r;
                cb.out = &sweptPairs;
                world.convexSweepTest(static_cast<const btConvexShape*>(r->shape.get()), from, to, cb, 0.f);
            }
            r->probe.setWorldTransform(to);
            r->version = r->collider->transform().version();
        }
    }

    // --- Trigger pairs

    void CollectOverlaps() {
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (a->getUserIndex() != detail::kProbe || b->getUserIndex() != detail::kProbe) continue;
            const ColliderRecord& ra = *ProbeOf(a);
            const ColliderRecord& rb = *ProbeOf(b);
            if (!EventPair(ra, rb)) continue;
            for (int j = 0; j < m->getNumContacts(); ++j)
                if (m->getContactPoint(j).getDistance() <= 0.f) {
                    current.push_back(PairKey(ra.id, rb.id));
                    break;
                }
        }
        std::sort(current.begin(), current.end());
        current.erase(std::unique(current.begin(), current.end()), current.end());
    }

    void DiffOverlaps() {
        events.clear();
        size_t i = 0, j = 0;
        while (i < overlaps.size() || j < current.size()) {
            if (j == current.size() || (i < overlaps.size() && overlaps[i] < current[j])) {
                events.push_back({overlaps[i++], false});
            } else if (i == overlaps.size() || current[j] < overlaps[i]) {
                events.push_back({current[j++], true});
            } else {
                ++i;
                ++j;
            }
        }
        overlaps.swap(current);
        current.clear();
    }

    static void Deliver(GameObject* target, Collider& other, bool enter) {
        if (!target) return;
        const auto& comps = target->components();
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (!c->isActiveAndEnabled()) continue;
            if (enter)
                c->OnTriggerEnter(other);
            else
                c->OnTriggerExit(other);
        }
    }

    // Exits first, so that a component sees one stay end before another begins.
    void DispatchEvents() {
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < events.size(); ++i)
                if (events[i].enter == (pass == 1)) DispatchEvent(events[i]);
        events.clear();
    }

    void DispatchEvent(const Event e) {
        {
            auto ia = byId.find(static_cast<std::uint32_t>(e.key >> 32));
            auto ib = byId.find(static_cast<std::uint32_t>(e.key));
            // A collider disabled by an earlier callback of this step reports nothing more.
            if (ia == byId.end() || ib == byId.end()) return;
            ColliderRecord& ra = *ia->second;
            ColliderRecord& rb = *ib->second;
            Collider& ca = *ra.collider;
            Collider& cb = *rb.collider;
            GameObject* objA = &ca.gameObject();
            GameObject* objB = &cb.gameObject();
            GameObject* bodyA = ra.body ? &ra.body->rb->gameObject() : nullptr;
            GameObject* bodyB = rb.body ? &rb.body->rb->gameObject() : nullptr;
            if (bodyA == objA) bodyA = nullptr;
            if (bodyB == objB) bodyB = nullptr;
            Deliver(objA, cb, e.enter);
            Deliver(bodyA, cb, e.enter);
            Deliver(objB, ca, e.enter);
            Deliver(bodyB, ca, e.enter);
        }
    }
};

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {
    // Trigger callbacks run game code while the engine walks its systems; the effects they start
    // (particles, clips, shakes) must not add a system to that walk, so those exist from now on.
    if (Engine* e = Engine::TryGet()) {
        e->GetSystem<AnimationSystem>();
        e->GetSystem<ParticleSimulation>();
        e->GetSystem<ShakeSystem>();
    }
}
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::AddCollider(Collider& collider) {
    if (collider.record()) return;
    Impl& m = *impl_;
    std::unique_ptr<ColliderRecord> rec;
    if (!m.spareColliders.empty()) {
        // One whose volume fits, if there is one: it is not rebuilt.
        const ColliderShape want = collider.shape();
        size_t pick = m.spareColliders.size() - 1;
        for (size_t i = m.spareColliders.size(); i-- > 0;)
            if (m.spareColliders[i]->shape && m.spareColliders[i]->builtShape == want) {
                pick = i;
                break;
            }
        rec = std::move(m.spareColliders[pick]);
        m.spareColliders[pick] = std::move(m.spareColliders.back());
        m.spareColliders.pop_back();
    } else {
        rec = std::make_unique<ColliderRecord>();
    }
    rec->collider = &collider;
    rec->id = m.nextId++;
    rec->index = m.colliders.size();
    if (rec->spareEntry) {
        rec->spareEntry.key() = rec->id;
        rec->spareEntry.mapped() = rec.get();
        m.byId.insert(std::move(rec->spareEntry));
        rec->spareEntry = {};
    } else {
        m.byId[rec->id] = rec.get();
    }
    collider.SetRecord(rec.get());
    m.colliders.push_back(std::move(rec));
}

void PhysicsSystem::RemoveCollider(Collider& collider) {
    ColliderRecord* r = collider.record();
    if (!r) return;
    Impl& m = *impl_;
    m.RemoveProbe(*r);
    Impl::Detach(*r);
    m.DropPairs(r->id);
    collider.SetRecord(nullptr);
    const size_t idx = r->index;
    std::unique_ptr<ColliderRecord> owned = std::move(m.colliders[idx]);
    if (idx != m.colliders.size() - 1) {
        m.colliders[idx] = std::move(m.colliders.back());
        m.colliders[idx]->index = idx;
    }
    m.colliders.pop_back();
    owned->spareEntry = m.byId.extract(r->id);
    owned->Retire();
    m.spareColliders.push_back(std::move(owned));
}

void PhysicsSystem::AddBody(Rigidbody& body) {
    if (body.record()) return;
    Impl& m = *impl_;
    GameObject& go = body.gameObject();
    if (m.bodyByObject.count(&go)) {
        Log::Error("Object '" + go.name + "' has more than one rigid body; only the first moves it");
        return;
    }
    std::unique_ptr<BodyRecord> rec;
    if (!m.spareBodies.empty()) {
        rec = std::move(m.spareBodies.back());
        m.spareBodies.pop_back();
    } else {
        rec = std::make_unique<BodyRecord>();
    }
    rec->rb = &body;
    rec->id = m.nextId++;
    rec->index = m.bodies.size();
    if (rec->spareEntry) {
        rec->spareEntry.key() = &go;
        rec->spareEntry.mapped() = rec.get();
        m.bodyByObject.insert(std::move(rec->spareEntry));
        rec->spareEntry = {};
    } else {
        m.bodyByObject[&go] = rec.get();
    }
    body.SetRecord(rec.get());
    m.bodies.push_back(std::move(rec));
    m.MarkSubtreeForResolve(go);
}

void PhysicsSystem::RemoveBody(Rigidbody& body) {
    BodyRecord* b = body.record();
    if (!b) return;
    Impl& m = *impl_;
    if (b->body && b->inWorld) {
        if (!b->kinematic) body.StoreVelocities(Glm(b->body->getLinearVelocity()), Glm(b->body->getAngularVelocity()));
        m.world.removeRigidBody(b->body.get());
        b->inWorld = false;
    }
    // Its colliders fall to the next body up, or to none; their pairs end or go on by the rules.
    for (ColliderRecord* r : b->attached) {
        r->body = nullptr;
        r->attachDirty = true;
        r->needsReadd = true;
    }
    b->attached.clear();
    body.SetRecord(nullptr);
    const size_t idx = b->index;
    std::unique_ptr<BodyRecord> owned = std::move(m.bodies[idx]);
    if (idx != m.bodies.size() - 1) {
        m.bodies[idx] = std::move(m.bodies.back());
        m.bodies[idx]->index = idx;
    }
    m.bodies.pop_back();
    owned->spareEntry = m.bodyByObject.extract(&body.gameObject());
    owned->Retire();
    m.spareBodies.push_back(std::move(owned));
    m.MarkSubtreeForResolve(body.gameObject());
}

void PhysicsSystem::FixedStep(float dt) {
    Impl& m = *impl_;
    using Clock = std::chrono::steady_clock;
    auto lap = [&m, last = m.profiling ? Clock::now() : Clock::time_point{}](std::int64_t& into) mutable {
        if (!m.profiling) return;
        const auto now = Clock::now();
        into = std::chrono::duration_cast<std::chrono::nanoseconds>(now - last).count();
        last = now;
    };
    for (auto& b : m.bodies) m.SyncBodyPose(*b);
    for (auto& c : m.colliders) m.SyncCollider(*c);
    for (auto& b : m.bodies) {
        m.BuildBody(*b);
        m.ApplySettings(*b);
        b->stepStart = b->body->getWorldTransform();
    }
    lap(m.timings.syncNanos);

    m.world.stepSimulation(dt, 0, dt);
    lap(m.timings.worldNanos);

    for (auto& b : m.bodies)
        if (b->inWorld && !b->kinematic) m.PlaceAfterStep(*b, m.current);
    lap(m.timings.placeNanos);
    m.CollectOverlaps();
    m.DiffOverlaps();
    lap(m.timings.scanNanos);
    m.timings.manifolds = m.dispatcher.getNumManifolds();
    m.DispatchEvents();
}

void PhysicsSystem::SetProfiling(bool on) { impl_->profiling = on; }
const PhysicsSystem::Timings& PhysicsSystem::lastTimings() const { return impl_->timings; }

bool PhysicsSystem::IsSimulated(const BodyRecord& r) { return r.body && r.inWorld && !r.kinematic; }
glm::vec3 PhysicsSystem::LinearVelocity(const BodyRecord& r) { return Glm(r.body->getLinearVelocity()); }
glm::vec3 PhysicsSystem::AngularVelocity(const BodyRecord& r) { return Glm(r.body->getAngularVelocity()); }

void PhysicsSystem::SetLinearVelocity(BodyRecord& r, glm::vec3 v) {
    r.body->setLinearVelocity(Bt(v));
    r.body->activate(true);
}

void PhysicsSystem::SetAngularVelocity(BodyRecord& r, glm::vec3 w) {
    r.body->setAngularVelocity(Bt(w));
    r.body->activate(true);
}

Rigidbody* PhysicsSystem::AttachedBody(const ColliderRecord& r) { return r.body ? r.body->rb : nullptr; }

int PhysicsSystem::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsSystem::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsSystem::overlapCount() const { return static_cast<int>(impl_->overlaps.size()); }

}  // namespace rt
