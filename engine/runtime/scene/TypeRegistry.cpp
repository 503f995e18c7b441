// The registry of reflected types.
#include "runtime/scene/TypeRegistry.h"

#include <map>
#include <stdexcept>
#include <unordered_map>

namespace rt {
namespace {
// byName owns the entries and byType points at them. Each TypeInfo has its own heap allocation, so
// its address holds as the maps grow. The transparent std::less<> lets a string_view be looked up
// without building a string.
struct Registry {
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
// Built on first use, so registrations that run during static initialization find it ready
// whatever the order of the source files.
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

TypeInfo& TypeRegistry::Add(std::string name, std::type_index cpp) {
    Registry& r = R();
    // Scene data names types, so a name means one type and a type has one name; anything else is
    // a programming fault, refused before the registry changes (at start-up, where it is seen).
    if (auto it = r.byName.find(name); it != r.byName.end())
        throw std::logic_error(it->second->cpp == cpp ? "type '" + name + "' is registered twice"
                                                      : "type name '" + name + "' is taken by another type");
    if (auto it = r.byType.find(cpp); it != r.byType.end())
        throw std::logic_error("type '" + name + "' is registered already as '" + it->second->name + "'");
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cpp = cpp;
    // Taken before the pointer moves into the map; the move leaves the object where it is. The
    // caller receives an entry with only name and cpp set, to fill in.
    TypeInfo& added = *info;
    r.byName.emplace(std::move(name), std::move(info));
    r.byType[cpp] = &added;
    return added;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = R().byName.find(name);
    return it == R().byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index cpp) {
    auto it = R().byType.find(cpp);
    return it == R().byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    // Follows the map, so the types come out sorted by name.
    for (const auto& [n, t] : R().byName) out.push_back(t.get());
    return out;
}

// typeid(void) stands for "no base". A base that is not registered also gives nullptr and ends the
// chain there. The lookup is made on each call, so a base may be registered after its derived
// types.
const TypeInfo* TypeInfo::Base() const { return base == typeid(void) ? nullptr : TypeRegistry::Find(base); }

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    // Base fields come first, at every level of the chain.
    if (const TypeInfo* b = Base()) out = b->AllFields();
    for (const FieldInfo& f : fields) out.push_back(&f);
    return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    // A type's own fields are searched before its base's, so a derived field hides a base field of
    // the same name; FindMethod does likewise.
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    const TypeInfo* b = Base();
    return b ? b->FindField(n) : nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (const MethodInfo& m : methods)
        if (m.name == n) return &m;
    const TypeInfo* b = Base();
    return b ? b->FindMethod(n) : nullptr;
}

}  // namespace rt
