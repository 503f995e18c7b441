// Transform hierarchy with cached world matrices.
#include "runtime/scene/Transform.h"

#include "runtime/scene/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
// The threshold avoids dividing by a length near zero; such a quaternion becomes the identity (w
// is the first argument).
glm::quat Normalized(glm::quat q) {
    const float len = glm::length(q);
    return len > 1e-12f ? q / len : glm::quat(1, 0, 0, 0);
}
// Brings an angle into [0, 360): -90 becomes 270. The last test turns values just under a full
// turn into 0, and also catches a tiny negative angle that rounds to exactly 360 when 360 is
// added.
float Wrap360(float deg) {
    float d = std::fmod(deg, 360.f);
    if (d < 0) d += 360.f;
    if (d >= 360.f - 1e-4f) d = 0.f;
    return d;
}
}  // namespace

// Walks the whole subtree even where it is already dirty, because each version must change on
// every move, whether or not the matrix was read in between. It also keeps the rule that
// localToWorldMatrix needs: a dirty parent has no clean descendants.
void Transform::MarkDirty() {
    ++version_;
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

unsigned Transform::version() const { return version_; }

void Transform::SetLocalPosition(glm::vec3 p) { localPosition_ = p; MarkDirty(); }
void Transform::SetLocalRotation(glm::quat q) { localRotation_ = Normalized(q); MarkDirty(); }
void Transform::SetLocalScale(glm::vec3 s) { localScale_ = s; MarkDirty(); }

glm::mat4 Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Scale acts first, then rotation, then translation. The parent's call below refreshes any
        // stale ancestors on the way, so only dirty levels are rebuilt.
        glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.f), localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    // The fourth column of the matrix is its translation.
    return glm::vec3(localToWorldMatrix()[3]);
}

// Composed from the quaternions up the chain instead of being extracted from the world matrix, so
// scale never enters it.
glm::quat Transform::rotation() const {
    return parent_ ? Normalized(parent_->rotation() * localRotation_) : localRotation_;
}

// A per-axis product up the chain; rotations between the levels are not taken into account.
glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(glm::vec3 p) {
    // The w of 1 makes the parent's translation count, as a point needs; a direction would use 0.
    SetLocalPosition(parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.f)) : p);
}

void Transform::SetRotation(glm::quat q) {
    // World rotation is parent * local, so the local one is inverse(parent) * world.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(glm::vec3 p, glm::quat q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Translate(glm::vec3 delta, Space space) {
    // A Self delta is rotated but not scaled, so its length is in world units: (0, 0, 2) on an
    // unparented object turned 90 degrees about y moves it 2 along +x.
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space space) {
    const glm::quat q = FromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(glm::vec3 axis, float degrees, Space space) {
    // A zero axis cannot be normalized and would fill the rotation with NaN, so the call does
    // nothing.
    if (glm::length(axis) < 1e-12f) return;
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
    if (glm::length(axis) < 1e-12f) return;
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Rotates the offset from the pivot, then the orientation by the same turn. With the pivot at
    // the origin, 90 degrees about y takes (0, 0, 1) to (1, 0, 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
    const glm::vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (glm::length(dir) < 1e-6f) return;
    glm::vec3 f = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // An up hint parallel to forward gives a zero cross product, which cannot be normalized. World
    // y replaces it, or z when forward is itself nearly vertical: looking straight down with up
    // (0, 1, 0) ends with right at +x and up at +z.
    if (glm::length(glm::cross(up, f)) < 1e-6f) up = std::abs(f.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    // Columns x, y, z of the rotation are right, up and forward.
    const glm::vec3 r = glm::normalize(glm::cross(up, f));
    // Already of unit length, since f and r are perpendicular unit vectors.
    const glm::vec3 u = glm::cross(f, r);
    SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::vec3 Transform::TransformPoint(glm::vec3 p) const { return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.f)); }
glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.f));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* t = newParent; t; t = t->parent_)
        if (t == this) return;  // would make a cycle
    // World values are derived through parent_, so they must be read before the links change.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        // The fields are written directly, not through the setters, so the subtree is marked dirty
        // once, below, for all three.
        localPosition_ = parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(wp, 1.f)) : wp;
        localRotation_ = parent_ ? Normalized(glm::inverse(parent_->rotation()) * wr) : wr;
        if (parent_) {
            const glm::vec3 ps = parent_->lossyScale();
            // Divides out the parent's scale per axis: world 6 under a parent of 2 gives local 3.
            // On an axis where the parent's scale is 0 no local value could restore the world one,
            // so the world scale is stored as it is.
            localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                    ps.z != 0 ? ws.z / ps.z : ws.z);
        } else {
            localScale_ = ws;
        }
    }
    MarkDirty();
    // Comes last, so the owner sees the new parent, child lists and local values already in place.
    owner_->OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

// Each pass consumes one name and takes the first child that matches, without backtracking: with
// two children "A", "A/B" searches only the first. An empty path gives this transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject().name == name) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    // Only the order in the parent's list changes; no placement depends on it, so nothing is
    // marked dirty.
    std::erase(parent_->children_, this);
    parent_->children_.push_back(this);
}

void Transform::SetAsFirstSibling() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_->children_.insert(parent_->children_.begin(), this);
}

glm::quat Transform::FromEuler(glm::vec3 d) {
    const glm::quat qx = glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
    // The rightmost factor acts first, which gives the order z, x, y that ToEuler inverts.
    return Normalized(qy * qx * qz);
}

glm::vec3 Transform::ToEuler(glm::quat q) {
    // Inverse of R = Ry * Rx * Rz: m[2][1] (row 1, column 2) = -sin(x).
    const glm::mat3 m = glm::mat3_cast(Normalized(q));
    // Rounding can push the element slightly past 1, where asin would return NaN.
    const float sx = std::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sx), y, z;
    // The elements read here all carry a factor cos(x), which nears zero close to 90 degrees and
    // leaves atan2 with noise. As asin stays within 90 degrees of zero, the angles may differ from
    // those given to FromEuler for the same rotation: (120, 0, 0) comes back as (60, 180, 180).
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold all of the turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace rt
