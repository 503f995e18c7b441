// Reflection of scene-set fields and callable methods, declared once per type:
//
//   static const bool registered = rt::RegisterComponent<PlayerEntity>("PlayerEntity")
//       .Field("JumpForce", &PlayerEntity::JumpForce)
//       .Field("m_Timer", &PlayerEntity::m_Timer)
//       .Method("Jump", &PlayerEntity::Jump)
//       .Done();
//
// The scene loader sets fields from data through it, cloning remaps references through it, and
// authored events call methods by name through it.
#pragma once

#include "runtime/scene/Color.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Event.h"
#include "runtime/scene/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace rt {

// Describes C++ types at run time, so that data can reach members by name. Registering a type adds
// a TypeInfo to TypeRegistry, and TypeBuilder fills it: a member pointer becomes a FieldInfo with
// an address function and a FieldType from detail::TypeOf, a method pointer becomes a wrapper that
// takes a MethodArg. To write a field, a caller finds the TypeInfo, calls `address` on the owner
// and picks the accessor that suits `kind`. Owners and values travel as void*, so the owner must
// really be of the described type.
class GameObject;

enum class FieldKind {
    Bool, Int, Float, String, Vec2, Vec3, Vec4, Color, Rotation, Enum, Struct, Array,
    ObjectRef,     // Ref<GameObject>: an object of the scene, or a template to clone
    ComponentRef,  // Ref<T> for a component type T
    Event,
    Asset,         // std::shared_ptr<A> of an asset type registered with RegisterAsset<A>, set by name
};

struct FieldType;

struct FieldInfo {
    std::string name;
    // Points at the static inside detail::TypeOf<M>: it is not owned here, and fields of the same
    // C++ type share it.
    const FieldType* type = nullptr;
    // Address of the field inside an owner (a Component* for components, the struct otherwise).
    std::function<void*(void*)> address;
};

// The function pointers stay null unless the kind uses them, so test `kind` before calling one.
struct FieldType {
    FieldKind kind{};
    // The field's own C++ type, except that a ComponentRef holds the component type it points at
    // and an Asset the asset type, without the Ref or shared_ptr around it.
    std::type_index cpp = typeid(void);
    // Enum: value of the C++ enum read and written as int.
    int (*getEnum)(const void*) = nullptr;
    void (*setEnum)(void*, int) = nullptr;
    // Array: std::vector<element>.
    const FieldType* element = nullptr;
    size_t (*arraySize)(const void*) = nullptr;
    void (*arrayResize)(void*, size_t) = nullptr;
    void* (*arrayAt)(void*, size_t) = nullptr;
    // ComponentRef: read, write, and whether a component is of the target type.
    Component* (*getComponent)(const void*) = nullptr;
    void (*setComponent)(void*, Component*) = nullptr;
    bool (*accepts)(const Component*) = nullptr;
    // Asset: stores a found asset (cpp is the asset type).
    void (*setAsset)(void*, std::shared_ptr<const void>) = nullptr;
};

using MethodArg = EventArg;

struct MethodInfo {
    std::string name;
    // Reads the member of the argument that matches the method's parameter, whatever the caller
    // filled in, so compare `argKind` before calling.
    std::function<void(Component&, const MethodArg&)> call;
    EventArg::Kind argKind = EventArg::Kind::None;
};

struct TypeInfo {
    std::string name;
    std::type_index cpp = typeid(void);
    bool isComponent = false;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // typeid(void) stands for no declared base.
    std::type_index base = typeid(void);
    std::vector<std::pair<std::string, int>> enumValues;  // enums only
    // Eight bits wide: a mask with a ninth callback needs a larger type here.
    std::uint8_t callbacks = 0;  // components only: CallbackMask bits the class overrides
    // Empty when the type is abstract or has no default constructor. Calling an empty
    // std::function throws std::bad_function_call, so test it first.
    std::function<std::unique_ptr<Component>()> create;
    // Empty when the type is abstract or cannot be copied; `cloneAt` is then null as well.
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    // The same copy made in `storage`, where a component of this type was destroyed (a pool's reuse).
    Component* (*cloneAt)(void* storage, const Component& original) = nullptr;
    // Asset types only: the asset of that name, or null.
    std::function<std::shared_ptr<const void>(std::string_view)> findAsset;

    // Fields and methods including those of registered base classes.
    std::vector<const FieldInfo*> AllFields() const;
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;
    const TypeInfo* Base() const;
};

class TypeRegistry {
public:
    // Throws std::logic_error when the name or the type is registered already.
    static TypeInfo& Add(std::string name, std::type_index cpp);
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index cpp);
    // typeid on a reference to a polymorphic class gives the dynamic type, so a PlayerEntity
    // passed as Component& finds the PlayerEntity entry.
    static const TypeInfo* Of(const Component& c) { return Find(std::type_index(typeid(c))); }
    static std::vector<const TypeInfo*> All();
};

namespace detail {

// Element and Target exist only in the matching specializations, so TypeOf names them only inside
// the branch that has tested `value`.
template <class T> struct IsVector : std::false_type {};
template <class E> struct IsVector<std::vector<E>> : std::true_type { using Element = E; };
template <class T> struct IsRef : std::false_type {};
template <class E> struct IsRef<Ref<E>> : std::true_type { using Target = E; };
template <class T> struct IsShared : std::false_type {};
template <class E> struct IsShared<std::shared_ptr<E>> : std::true_type { using Element = E; };

// Builds the descriptor on the first call and returns the same address from then on. Vectors
// recurse: std::vector<std::vector<int>> gives an Array whose element is an Array whose element is
// Int.
template <class M>
const FieldType* TypeOf() {
    static const FieldType type = [] {
        FieldType t;
        t.cpp = std::type_index(typeid(M));
        if constexpr (std::is_same_v<M, bool>) t.kind = FieldKind::Bool;
        else if constexpr (std::is_enum_v<M>) {
            t.kind = FieldKind::Enum;
            t.getEnum = [](const void* p) { return static_cast<int>(*static_cast<const M*>(p)); };
            t.setEnum = [](void* p, int v) { *static_cast<M*>(p) = static_cast<M>(v); };
        } else if constexpr (std::is_same_v<M, int>) t.kind = FieldKind::Int;
        else if constexpr (std::is_same_v<M, float>) t.kind = FieldKind::Float;
        else if constexpr (std::is_same_v<M, std::string>) t.kind = FieldKind::String;
        else if constexpr (std::is_same_v<M, glm::vec2>) t.kind = FieldKind::Vec2;
        else if constexpr (std::is_same_v<M, glm::vec3>) t.kind = FieldKind::Vec3;
        else if constexpr (std::is_same_v<M, glm::vec4>) t.kind = FieldKind::Vec4;
        else if constexpr (std::is_same_v<M, Color>) t.kind = FieldKind::Color;
        else if constexpr (std::is_same_v<M, glm::quat>) t.kind = FieldKind::Rotation;
        else if constexpr (std::is_same_v<M, Event>) t.kind = FieldKind::Event;
        else if constexpr (std::is_same_v<M, Ref<GameObject>>) t.kind = FieldKind::ObjectRef;
        else if constexpr (IsRef<M>::value) {
            using Target = typename IsRef<M>::Target;
            // Ref<GameObject> must be handled before this branch: GameObject is only declared in
            // this header, and is_base_of needs a complete class.
            static_assert(std::is_base_of_v<Component, Target>, "references point at objects or components");
            t.kind = FieldKind::ComponentRef;
            t.cpp = std::type_index(typeid(Target));
            t.getComponent = [](const void* p) -> Component* { return static_cast<const M*>(p)->get(); };
            // A null component, or one that is not a Target, leaves the reference empty because
            // the cast yields null. `accepts` tells a mismatch beforehand; it is false for null
            // too.
            t.setComponent = [](void* p, Component* c) {
                *static_cast<M*>(p) = M(c ? dynamic_cast<Target*>(c) : nullptr);
            };
            t.accepts = [](const Component* c) { return dynamic_cast<const Target*>(c) != nullptr; };
        } else if constexpr (IsShared<M>::value) {
            using A = typename IsShared<M>::Element;
            t.kind = FieldKind::Asset;
            // The same key that RegisterAsset<A> registers under, so looking up `cpp` leads to the
            // findAsset that serves this field.
            t.cpp = std::type_index(typeid(std::remove_const_t<A>));
            // The cast back from void is unchecked: the pointer must have started as this asset
            // type, as it does when it comes from the matching findAsset. Dropping const
            // afterwards lets both shared_ptr<A> and shared_ptr<const A> fields take it.
            t.setAsset = [](void* p, std::shared_ptr<const void> a) {
                *static_cast<M*>(p) = std::const_pointer_cast<A>(std::static_pointer_cast<const A>(a));
            };
        } else if constexpr (IsVector<M>::value) {
            using E = typename IsVector<M>::Element;
            t.kind = FieldKind::Array;
            t.element = TypeOf<E>();
            t.arraySize = [](const void* p) { return static_cast<const M*>(p)->size(); };
            t.arrayResize = [](void* p, size_t n) { static_cast<M*>(p)->resize(n); };
            // `i` must be below arraySize, and the address holds only until a resize reallocates
            // the vector. std::vector<bool> does not compile here, since its elements have no
            // address of their own.
            t.arrayAt = [](void* p, size_t i) -> void* { return &(*static_cast<M*>(p))[i]; };
        } else {
            static_assert(std::is_class_v<M>, "unsupported field type");
            // The fields of the struct are not described here; `cpp` is the key to the TypeInfo
            // that lists them.
            t.kind = FieldKind::Struct;  // registered with RegisterStruct<M>
        }
        return t;
    }();
    return &type;
}

// Decay removes const and reference, so a `const std::string&` parameter counts as String. T takes
// no part in the choice. The final assertion depends on First, so it fires only for an unsupported
// parameter type.
template <class T, class... A>
EventArg::Kind ArgKindOf() {
    if constexpr (sizeof...(A) == 0) return EventArg::Kind::None;
    else {
        using First = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
        if constexpr (std::is_same_v<First, bool>) return EventArg::Kind::Bool;
        else if constexpr (std::is_same_v<First, int>) return EventArg::Kind::Int;
        else if constexpr (std::is_same_v<First, float>) return EventArg::Kind::Float;
        else if constexpr (std::is_same_v<First, std::string>) return EventArg::Kind::String;
        else if constexpr (std::is_same_v<First, GameObject*>) return EventArg::Kind::Object;
        else static_assert(sizeof(First) == 0, "event methods take no argument or a bool, int, float, text or object");
    }
}

// Returns the parameter type as the method declares it, while the choice uses the decayed type.
// The last branch can assume an object because Method calls ArgKindOf first, which rejects the
// other types.
template <class A>
A ArgValue(const MethodArg& arg) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) return arg.b;
    else if constexpr (std::is_same_v<D, int>) return arg.i;
    else if constexpr (std::is_same_v<D, float>) return arg.f;
    else if constexpr (std::is_same_v<D, std::string>) return arg.s;
    else return arg.object.get();
}

}  // namespace detail

// Writes straight into a TypeInfo it does not own, so each call takes effect at once and the
// TypeInfo must stay in place for the whole chain.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(&info) {}

    // C is deduced apart from T because a pointer to an inherited member has the base class in its
    // type, even when written as &T::member.
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field belongs to another type");
        FieldInfo f;
        f.name = std::move(name);
        f.type = detail::TypeOf<M>();
        // A component's owner arrives as a Component* turned into void*, so it must go back
        // through Component* before the step to T*. With several base classes the Component part
        // may not lie at the start of T, and a direct cast would miss the field.
        if constexpr (std::is_base_of_v<Component, T>)
            f.address = [member](void* p) -> void* { return &(static_cast<T*>(static_cast<Component*>(p))->*member); };
        else
            f.address = [member](void* p) -> void* { return &(static_cast<T*>(p)->*member); };
        info_->fields.push_back(std::move(f));
        return *this;
    }

    // Accepts non-const methods of T or its bases and drops the return value. An overloaded name
    // needs a cast at the call to pick one.
    template <class C, class R, class... A>
    TypeBuilder& Method(std::string name, R (C::*method)(A...)) {
        static_assert(sizeof...(A) <= 1, "event methods take at most one argument");
        MethodInfo m;
        m.name = std::move(name);
        m.argKind = detail::ArgKindOf<T, A...>();
        m.call = [method](Component& c, const MethodArg& arg) {
            // Unchecked: the component passed in must be a T.
            auto& self = static_cast<T&>(c);
            if constexpr (sizeof...(A) == 0) (self.*method)();
            else (self.*method)(detail::ArgValue<A...>(arg));
        };
        info_->methods.push_back(std::move(m));
        return *this;
    }

    // Keeps only the type index, so B need not be registered yet. That matters because statics in
    // different source files have no fixed order of initialization.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_->base = std::type_index(typeid(B));
        return *this;
    }

    // The entries are already stored by now; the result merely gives a static variable something
    // to be initialized with, which is what runs the chain.
    bool Done() const { return true; }

private:
    TypeInfo* info_;
};

template <class T>
TypeBuilder<T> RegisterComponent(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo& info = TypeRegistry::Add(std::move(name), std::type_index(typeid(T)));
    info.isComponent = true;
    info.callbacks = detail::CallbackMaskOf<T>();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    // A component with a non-copyable member, such as a std::unique_ptr, still registers but gets
    // no copy functions.
    if constexpr (!std::is_abstract_v<T> && std::is_copy_constructible_v<T>) {
        // Copies as T exactly, so an object of a class derived from T would be sliced. Choose the
        // TypeInfo by dynamic type, as TypeRegistry::Of does.
        info.clone = [](const Component& c) { return std::unique_ptr<Component>(std::make_unique<T>(static_cast<const T&>(c))); };
        // `storage` must have the size and alignment of T. Use the returned pointer rather than
        // `storage`, as the two differ when Component is not at the start of T. The global
        // placement form passes over any operator new that T declares.
        info.cloneAt = [](void* storage, const Component& c) -> Component* {
            return ::new (storage) T(static_cast<const T&>(c));
        };
    }
    return TypeBuilder<T>(info);
}

// Gives Struct fields of type T their field list, found through the type index. `isComponent`
// stays false, and the owner handed to `address` is the struct itself.
template <class T>
TypeBuilder<T> RegisterStruct(std::string name) {
    return TypeBuilder<T>(TypeRegistry::Add(std::move(name), std::type_index(typeid(T))));
}

// An asset kind that scene data names by text (materials, textures, clips): `find` gives the asset
// of a name, or null when there is none.
template <class A>
bool RegisterAsset(std::string kindName, std::function<std::shared_ptr<const A>(std::string_view)> find) {
    // The wrapper turns shared_ptr<const A> into shared_ptr<const void>, which shares the same
    // ownership, so the asset is still released as an A.
    TypeRegistry::Add(std::move(kindName), std::type_index(typeid(A))).findAsset =
        [find = std::move(find)](std::string_view name) -> std::shared_ptr<const void> { return find(name); };
    return true;
}

// The numbers are those that getEnum and setEnum exchange, so each pair must hold the enumerator's
// value converted to int.
template <class E>
bool RegisterEnum(std::string name, std::vector<std::pair<std::string, int>> values) {
    static_assert(std::is_enum_v<E>);
    TypeRegistry::Add(std::move(name), std::type_index(typeid(E))).enumValues = std::move(values);
    return true;
}

}  // namespace rt
