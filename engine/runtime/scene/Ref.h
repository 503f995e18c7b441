// Weak references to scene objects and components: they test false once the target is destroyed,
// so gameplay code never holds a pointer that can dangle.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "runtime/scene/BlockCache.h"

namespace rt {

namespace detail {
// Shared between an object and every reference to it; outlives the object.
struct Life {
    bool alive = true;
};

// A life that no reference holds any more, taken by the next object made on this thread instead
// of a new one: the engine sets it while it remakes a pooled copy's component in place.
inline thread_local std::shared_ptr<Life> t_spareLife;

inline std::shared_ptr<Life> MakeLife() { return std::allocate_shared<Life>(CachedAllocator<Life>{}); }

inline std::shared_ptr<Life> NewLife() {
    if (!t_spareLife) return MakeLife();
    std::shared_ptr<Life> life = std::move(t_spareLife);
    life->alive = true;
    return life;
}
}  // namespace detail

// Base of everything a reference can point at.
class Object {
public:
    Object() : life_(detail::NewLife()) {}
    // A copy is a new object with a life of its own.
    Object(const Object&) : life_(detail::NewLife()) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { life_->alive = false; }

    const std::shared_ptr<detail::Life>& LifeToken() const { return life_; }
    // True until destruction takes effect (the end of the frame in which it was asked for).
    bool IsAlive() const { return life_->alive; }

    // Engine bookkeeping (pools): an object put aside looks destroyed to every reference, and comes
    // back as a new object, which the references to the old one do not reach.
    void MarkDead() { life_->alive = false; }
    void Revive() {
        if (life_.use_count() == 1)
            life_->alive = true;
        else
            life_ = detail::MakeLife();
    }

private:
    std::shared_ptr<detail::Life> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), life_(target ? target->LifeToken() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferenced a reference whose target is gone");
        return p;
    }
    T& operator*() const { return *operator->(); }
    void reset() { *this = Ref(); }

    // Compares targets; two dead references are equal (both count as absent).
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

    // The raw pointer even if dead, for identity maps only (never dereference it).
    T* RawForIdentity() const { return ptr_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<detail::Life> life_;
};

}  // namespace rt
