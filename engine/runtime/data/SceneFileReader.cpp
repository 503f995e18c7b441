// Scene and template files: JSON to prototype trees through the reflection registry.
#include "runtime/data/SceneFileReader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "runtime/data/ContentPath.h"
#include "runtime/data/PrototypeCopy.h"
#include "runtime/data/TemplateStore.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Transform.h"
#include "runtime/scene/TypeRegistry.h"

namespace rt {
namespace {

using Json = nlohmann::json;

// Far beyond authored data; they bound every recursion that hostile input could drive.
constexpr size_t kMaxJsonDepth = 256;
// The root counts as 1. MakeObject also applies this to the levels that a placed template brings
// along.
constexpr int kMaxObjectDepth = 100;
// Components copied from a template count as well as those the file adds.
constexpr size_t kMaxComponentsPerObject = 64;
constexpr size_t kMaxShownText = 60;

// The refusal of a file: thrown where the fault is found, caught once in Read.
struct DataError {
    // The complete message, already starting with the file's display name, since Read hands it on
    // unchanged.
    std::string text;
};

// The limit leaves out the dots, so a text of 61 bytes comes back as 60 bytes and "...".
std::string Shorten(std::string s, size_t max = kMaxShownText) {
    if (s.size() > max) s = s.substr(0, max) + "...";
    return s;
}

// A value as error texts show it: short, never the whole of a large array or object.
std::string Describe(const Json& v) {
    // Arrays and objects are described by kind alone; only texts and numbers show their content.
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return v.get<bool>() ? "true" : "false";
        case Json::value_t::string:
            return "\"" + Shorten(v.get_ref<const std::string&>()) + "\"";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return v.dump();
        case Json::value_t::array:
            return v.empty() ? "an empty array" : "an array of " + std::to_string(v.size());
        case Json::value_t::object:
            return "an object";
        default:
            return "a value";
    }
}

// --- Parsing: the standard DOM, but duplicate keys and deep nesting are refused.

class StrictDom {
public:
    // Takes the parser's events one by one and builds the tree in the caller's root, which must
    // outlive this object. A handler that returns false stops the parse, and Problem then gives
    // the reason.
    explicit StrictDom(Json& root) : root_(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(Json::number_integer_t v) { return Put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(v); }
    bool string(Json::string_t& v) { return Put(std::move(v)); }
    bool binary(Json::binary_t&) { return false; }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(Json::string_t& k) {
        // Checked as soon as the key is read, because Place writes through parent[key_] and would
        // replace the first value without a word.
        if (stack_.back().value->contains(k)) {
            problem_ = "duplicate key '" + Shorten(k) + "' in " + Where();
            return false;
        }
        key_ = std::move(k);
        return true;
    }
    bool end_object() {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    // The parser calls this for faults in the text itself. Duplicate keys and deep nesting leave
    // syntax_ false, as their messages already carry a place in the tree.
    bool parse_error(std::size_t position, const std::string&, const Json::exception& e) {
        position_ = position;
        syntax_ = true;
        problem_ = e.what();
        return false;
    }

    // Why parsing stopped, with the line for syntax faults.
    std::string Problem(const std::string& text) const {
        // Without a syntax fault there is no position to turn into a line.
        if (!syntax_) return problem_;
        // The parser's position is one past the last character read, which may be the line break
        // after a bad token: step back to the token itself.
        size_t at = std::min(position_ > 0 ? position_ - 1 : 0, text.size());
        while (at > 0 && (at >= text.size() || std::isspace(static_cast<unsigned char>(text[at])))) --at;
        int line = 1, column = 1;
        for (size_t i = 0; i < at; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string why = problem_;
        // The library's message opens with an id in brackets and its own "parse error at line ...,
        // column ...:". Both are cut off, since the line and column counted above take their
        // place.
        if (size_t p = why.find("] "); why.rfind("[json.exception", 0) == 0 && p != std::string::npos)
            why.erase(0, p + 2);
        if (why.rfind("parse error", 0) == 0)
            if (size_t p = why.find(": "); p != std::string::npos) why.erase(0, p + 2);
        return "line " + std::to_string(line) + ", column " + std::to_string(column) +
               ": bad JSON: " + Shorten(why, 200);
    }

private:
    // An open container. The pointer leads into the tree under root_ and stays good while the
    // entry is on the stack: nothing is added to a parent array until its open child has been
    // closed, so the parent's storage does not move.
    struct Open_ {
        Json* value;
        std::string label;  // ".key" or "[index]" within the parent
    };

    // The first value becomes the root, a value in an array is appended, and one in an object goes
    // under the key read last. The address returned lets Open put a new container on the stack.
    Json* Place(Json v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& parent = *stack_.back().value;
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        Json& slot = parent[key_];
        slot = std::move(v);
        return &slot;
    }
    bool Put(Json v) {
        Place(std::move(v));
        return true;
    }
    bool Open(Json v) {
        // 256 containers may be open at once and the 257th is refused before it is placed. Later
        // code that recurses over the document relies on this bound.
        if (stack_.size() >= kMaxJsonDepth) {
            problem_ = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at " + Where();
            return false;
        }
        // Taken before the value is placed, when the array's size is still the index the value
        // will get: the third element is labelled "[2]".
        std::string label;
        if (!stack_.empty())
            label = stack_.back().value->is_array() ? "[" + std::to_string(stack_.back().value->size()) + "]"
                                                    : "." + Shorten(key_);
        Json* placed = Place(std::move(v));
        stack_.push_back({placed, std::move(label)});
        return true;
    }
    // Joins the labels of the open containers: "", ".objects", "[2]" and ".components" give
    // "objects[2].components". A long path keeps its last 60 characters, the part nearest the
    // fault.
    std::string Where() const {
        std::string path;
        for (const Open_& o : stack_) path += o.label;
        if (!path.empty() && path[0] == '.') path.erase(0, 1);
        if (path.size() > kMaxShownText) path = "..." + path.substr(path.size() - kMaxShownText);
        return path.empty() ? "the top level" : path;
    }

    Json& root_;
    std::vector<Open_> stack_;
    // One key is enough for all levels: its value is placed straight after it is read, before a
    // key of a nested object can replace it.
    std::string key_;
    std::string problem_;
    size_t position_ = 0;
    bool syntax_ = false;
};

// Reports faults by throwing DataError, so it has to be called inside a try block such as those of
// Read and ReadNameList.
Json ParseFile(const std::string& contentDir, const std::string& relativePath, const std::string& shown) {
    std::string text, error;
    // ReadText has already put the file's name into its error.
    if (!ContentPath::ReadText(contentDir, relativePath, text, error)) throw DataError{error};
    Json doc;
    StrictDom dom(doc);
    // The "true" after the format asks for the whole text to be used up, so anything but blanks
    // and comments after the top value is a fault.
    if (!Json::sax_parse(text, &dom, Json::input_format_t::json, true, /*ignore_comments=*/true))
        throw DataError{shown + ": " + dom.Problem(text)};
    return doc;
}

// Goes up the chain of base types and compares addresses, so `type` must be the registry's own
// entry and not a copy. A component whose type is not registered matches nothing.
bool IsA(const Component& c, const TypeInfo& type) {
    for (const TypeInfo* t = TypeRegistry::Of(c); t; t = t->Base())
        if (t == &type) return true;
    return false;
}

// Built from the object upwards into the form that absolute references use, such as "/Rig/Tower".
std::string PathOf(const GameObject& go) {
    std::string path = "/" + go.name;
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) path = "/" + t->gameObject().name + path;
    return path;
}

// Splits "a/b/c" into its parts; empty parts are kept so that callers can refuse them.
std::vector<std::string_view> SplitPath(std::string_view path) {
    // The parts are views into `path`, which must outlive them. "a//b" gives "a", "" and "b", and
    // an empty path gives one empty part, so the result has at least one entry.
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// How to reach a field from its component again: set late, after later writes may have moved it.
struct Step {
    // Field uses `field` and the others use `index`. CallTarget and CallArg end a path, since they
    // land on an object reference with nothing further inside.
    enum Kind : std::uint8_t { Field, Index, CallTarget, CallArg };
    Kind kind;
    const FieldInfo* field = nullptr;
    size_t index = 0;
};

// Where a value is written: for error texts and for references that wait for the whole file.
struct Site {
    // Relative reference paths and "#Type" start from this object.
    GameObject* holder = nullptr;
    Component* component = nullptr;  // null for an object's own fields (position, ...)
    std::string objectPath;          // "/Rig/Tower#ControllerManager"
    std::string field;               // "m_Timer.delayTime", "targets[2]"
    // Leads from the component to the value in order, for Navigate; stays empty for an object's
    // own fields, which hold no references.
    std::vector<Step> steps;
};

// A reference text kept until all objects exist. With both types null it may name any object;
// `type` asks for a component of the target, and `callType` for an object that carries such a
// component.
struct PendingRef {
    Site site;
    const FieldType* type = nullptr;     // a component reference's type; null: an object
    const TypeInfo* callType = nullptr;  // an event target: the component type it must carry
    // Used for the error text only; WriteCall has already checked that the method exists.
    std::string callMethod;
    std::string text;
};

// The keys MakeObject accepts. A key that is read there but not listed here would be refused as
// unknown, so the two have to change together.
bool IsObjectKey(std::string_view k) {
    for (std::string_view known : {"name", "tag", "active", "layer", "position", "rotation", "scale", "components",
                                   "children", "template", "overrides"})
        if (k == known) return true;
    return false;
}

// The keys ApplyPlacement reads. ApplyOverrides uses this list for entries without '#' and allows
// "children" beside it.
bool IsPlacementKey(std::string_view k) {
    for (std::string_view known : {"tag", "active", "layer", "position", "rotation", "scale"})
        if (k == known) return true;
    return false;
}

// Builds one file in two phases. BuildScene or BuildTemplate makes the objects and writes plain
// values at once, but puts references in pending_, because they may name objects further down the
// file. ResolveReferences then fills them in, and TakeRoots hands over the result. Any fault
// throws DataError, and the half-built objects go away with the Builder.
class Builder {
public:
    Builder(std::string contentDir, std::string relativePath)
        : contentDir_(std::move(contentDir)), shown_(ContentPath::Display(contentDir_, relativePath)) {}

    const std::string& shown() const { return shown_; }

    void BuildScene(const Json& doc) {
        if (!doc.is_object() || !doc.contains("objects"))
            throw DataError{shown_ + ": expected {\"objects\": [...]}, got " + Describe(doc)};
        for (const auto& [key, value] : doc.items())
            if (key != "objects") throw DataError{shown_ + ": unknown field '" + Shorten(key) + "'"};
        const Json& objects = doc["objects"];
        if (!objects.is_array())
            throw DataError{shown_ + ": field 'objects': expected an array, got " + Describe(objects)};
        // Roots start at depth 1 with an empty parent path, so their own paths come out as
        // "/Name".
        for (size_t i = 0; i < objects.size(); ++i)
            MakeObject(objects[i], nullptr, "", "objects[" + std::to_string(i) + "]", "GameObject", 1);
    }

    // The root is named after the file unless it names itself, even when it places another template.
    void BuildTemplate(const Json& doc, const std::string& fileName) {
        // The final true lets the file's name win over the name of a template placed at the root.
        MakeObject(doc, nullptr, "", "the root object", fileName, 1, true);
    }

    void ResolveReferences() {
        // A null slot means that a later write removed the place the reference was meant for; the
        // reference is then dropped without an error.
        for (const PendingRef& p : pending_)
            if (void* slot = Navigate(p.site)) Resolve(p, slot);
    }

    // Empties the Builder's list, so it comes last: relative and absolute paths are looked up
    // among these roots while references are resolved.
    std::vector<std::unique_ptr<GameObject>> TakeRoots() { return std::move(roots_); }

private:
    // Being noreturn, it lets functions such as ReadInt and ReadEnum end a branch here without
    // returning a value.
    [[noreturn]] void Fail(const std::string& objectPath, const std::string& message) const {
        // Paths as deep as hostile files make them would drown the message: keep their end.
        constexpr size_t kMaxPath = 160;
        const std::string path =
            objectPath.size() > kMaxPath ? "..." + objectPath.substr(objectPath.size() - kMaxPath) : objectPath;
        throw DataError{shown_ + ": " + path + ": " + message};
    }
    [[noreturn]] void Fail(const Site& s, const std::string& message) const {
        Fail(s.objectPath, "field '" + s.field + "': " + message);
    }

    // --- Objects

    GameObject* MakeObject(const Json& j, GameObject* parent, const std::string& parentPath, const std::string& slot,
                           const std::string& defaultName, int depth, bool defaultNameWins = false) {
        // Until the name is known, errors point at the place in the file, such as "/Rig:
        // children[2]".
        const std::string provisional = parent ? parentPath + ": " + slot : slot;
        // Checked before an object is made, which also bounds the recursion through "children".
        if (depth > kMaxObjectDepth) Fail(provisional, "objects nested deeper than " + std::to_string(kMaxObjectDepth));
        if (!j.is_object()) Fail(provisional, "expected an object, got " + Describe(j));

        std::string name;
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string() || it->get_ref<const std::string&>().empty())
                Fail(provisional, "field 'name': expected a non-empty text, got " + Describe(*it));
            name = it->get<std::string>();
            // A child named "A/B" could not be reached, because Walk and ApplyOverrides would
            // split it into two names.
            if (name.find_first_of("/#") != std::string::npos)
                Fail(provisional, "field 'name': '/' and '#' are kept for reference paths, got " + Describe(*it));
        }
        GameObject* tpl = nullptr;
        std::string tplName;
        if (auto it = j.find("template"); it != j.end()) {
            if (!it->is_string()) Fail(provisional, "field 'template': expected a template name, got " + Describe(*it));
            tplName = it->get<std::string>();
            // Loaded before the object is created, since an unnamed object may take its name from
            // the template's root.
            tpl = LoadTemplate(tplName, name.empty() ? provisional : parentPath + "/" + name, "field 'template'");
        }
        // The file's own "name" comes first, then the template root's name, then the default. For
        // the root of a template file the default, which is the file's name, goes before the
        // placed template's name.
        if (name.empty()) name = tpl && !defaultNameWins ? tpl->name : defaultName;
        const std::string path = parentPath + "/" + name;
        // Comes after the name is settled so that the error can give the object's full path.
        for (const auto& [key, value] : j.items())
            if (!IsObjectKey(key)) Fail(path, "unknown field '" + Shorten(key) + "'");

        // Not an owner: a child belongs to its parent and a root to roots_.
        GameObject* go = nullptr;
        if (parent) {
            go = parent->AddPrototypeChild(name);
        } else {
            roots_.push_back(GameObject::CreatePrototype(name));
            go = roots_.back().get();
        }
        if (tpl) {
            // The template's root takes the place of this object, hence the - 1. At depth 98 a
            // template of height 3 reaches 98 - 1 + 3 = 100 and passes; at depth 99 it reaches 101
            // and fails.
            if (depth - 1 + PrototypeCopy::Height(*tpl) > kMaxObjectDepth)
                Fail(path, "template '" + tplName + "': objects nested deeper than " + std::to_string(kMaxObjectDepth));
            std::string error;
            // The copy has to come before placement, components and children: it expects an empty
            // target, and the file's own values are meant to replace those of the template.
            if (!PrototypeCopy::Into(*tpl, *go, error)) Fail(path, "template '" + tplName + "': " + error);
        }
        ApplyPlacement(j, *go, path);
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) Fail(path, "field 'components': expected an array, got " + Describe(*it));
            // Entries add new components, even beside one of the same type from the template.
            // Changing a template's component takes an override.
            for (size_t i = 0; i < it->size(); ++i) AddComponent((*it)[i], *go, path, i);
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) Fail(path, "field 'children': expected an array, got " + Describe(*it));
            for (size_t i = 0; i < it->size(); ++i)
                MakeObject((*it)[i], go, path, "children[" + std::to_string(i) + "]", "GameObject", depth + 1);
        }
        // Applied last, so an override sees the finished object: the template's children and
        // components as well as those the file has just added.
        if (auto it = j.find("overrides"); it != j.end()) {
            if (!tpl) Fail(path, "field 'overrides': only an object placed from a template takes overrides");
            ApplyOverrides(*it, *go, path);
        }
        return go;
    }

    // tag, layer, active and the local placement; other keys are the caller's to check.
    void ApplyPlacement(const Json& j, GameObject& go, const std::string& path) {
        // Has no component and no steps, as these fields are written at once; it serves the error
        // texts.
        Site s{&go, nullptr, path, "", {}};
        if (auto it = j.find("tag"); it != j.end()) {
            s.field = "tag";
            if (!it->is_string() || it->get_ref<const std::string&>().empty())
                Fail(s, "expected a non-empty text, got " + Describe(*it));
            go.tag = it->get<std::string>();
        }
        if (auto it = j.find("layer"); it != j.end()) {
            s.field = "layer";
            const int layer = ReadInt(*it, s);
            if (layer < 0 || layer > 31) Fail(s, "expected a layer from 0 to 31, got " + Describe(*it));
            go.layer = layer;
        }
        if (auto it = j.find("active"); it != j.end()) {
            s.field = "active";
            go.SetActive(ReadBool(*it, s));
        }
        if (auto it = j.find("position"); it != j.end()) {
            s.field = "position";
            const auto f = ReadNumbers(*it, 3, s);
            go.transform().SetLocalPosition({f[0], f[1], f[2]});
        }
        if (auto it = j.find("rotation"); it != j.end()) {
            s.field = "rotation";
            go.transform().SetLocalRotation(ReadRotation(*it, s));
        }
        if (auto it = j.find("scale"); it != j.end()) {
            s.field = "scale";
            // A single number scales all axes alike: 2 means {2, 2, 2}.
            if (it->is_number()) {
                const float k = ReadFloat(*it, s);
                go.transform().SetLocalScale({k, k, k});
            } else {
                const auto f = ReadNumbers(*it, 3, s);
                go.transform().SetLocalScale({f[0], f[1], f[2]});
            }
        }
    }

    void AddComponent(const Json& j, GameObject& go, const std::string& path, size_t index) {
        const std::string slot = path + ": components[" + std::to_string(index) + "]";
        // With 60 components from a template, the fifth entry (index 4) finds 64 already there and
        // fails. An index below 64 shows that the list alone did not fill the object, so the
        // message mentions the template.
        if (go.components().size() >= kMaxComponentsPerObject)
            Fail(slot, "more than " + std::to_string(kMaxComponentsPerObject) + " components on one object" +
                           (index < kMaxComponentsPerObject ? ", with those of its template" : ""));
        if (!j.is_object()) Fail(slot, "expected an object with a \"type\", got " + Describe(j));
        auto it = j.find("type");
        if (it == j.end() || !it->is_string()) Fail(slot, "expected a \"type\" naming a component type");
        const std::string& typeName = it->get_ref<const std::string&>();
        const TypeInfo* info = TypeRegistry::Find(typeName);
        if (!info || !info->isComponent) Fail(slot, "unknown component type '" + Shorten(typeName) + "'");
        if (!info->create) Fail(slot, "component type '" + typeName + "' cannot be created from data");
        Component* c = go.AddComponent(info->create());
        SetFields(*c, *info, j, path + "#" + info->name, Keys::Entry);
    }

    // Where the keys come from: a component entry (with "type" and perhaps "fields"), the entry's
    // "fields" object, or an override.
    enum class Keys { Entry, Fields, Override };

    // Writes the fields that `fields` names and leaves the rest as they are: defaults for a new
    // component, the template's values for an override.
    void SetFields(Component& c, const TypeInfo& info, const Json& fields, const std::string& componentPath,
                   Keys keys) {
        if (!fields.is_object()) Fail(componentPath, "expected an object of fields, got " + Describe(fields));
        for (const auto& [key, value] : fields.items()) {
            if (keys == Keys::Entry && key == "type") continue;
            Site s{&c.gameObject(), &c, componentPath, key, {}};
            // Looked up before the special keys, so a component's own field called "enabled" or
            // "fields" is written as a field and loses the special meaning.
            const FieldInfo* f = info.FindField(key);
            if (!f && key == "enabled") {
                c.SetEnabled(ReadBool(value, s));
                continue;
            }
            // A field whose name the entry itself uses ("type") is written inside "fields".
            if (!f && key == "fields" && keys == Keys::Entry) {
                // Refused because the library walks keys in sorted order, so which of two values
                // won would not follow the file. "type" is exempt: outside it names the component,
                // inside it is a field.
                if (value.is_object())
                    for (const auto& [inner, v] : value.items())
                        if (inner != "type" && fields.contains(inner))
                            Fail(componentPath, "field '" + Shorten(inner) + "' given twice (also inside 'fields')");
                // Goes one level down and no further: with Keys::Fields a second "fields" is an
                // unknown field unless the component has one.
                SetFields(c, info, value, componentPath, Keys::Fields);
                continue;
            }
            if (!f) Fail(componentPath, "unknown field '" + Shorten(key) + "' of " + info.name);
            // An override may write a field this file already wrote (through a base type's name):
            // the last write wins, so earlier references waiting for that field are dropped.
            if (keys == Keys::Override)
                std::erase_if(pending_, [&](const PendingRef& p) {
                    // A component's steps begin with its top field, so everything waiting inside
                    // that field goes too: rewriting "targets" drops the references of
                    // "targets[0]" and "targets[2]".
                    return p.site.component == &c && !p.site.steps.empty() && p.site.steps.front().field == f;
                });
            s.steps.push_back({Step::Field, f, 0});
            Write(f->address(static_cast<void*>(&c)), *f->type, value, s);
        }
    }

    // A key names a place below the instance. "Arm/Hand" changes that object's placement or adds
    // children to it, "Arm/Hand#Grip" sets fields of its component, and with nothing before the
    // '#' the instance itself is meant.
    void ApplyOverrides(const Json& overrides, GameObject& instance, const std::string& path) {
        if (!overrides.is_object())
            Fail(path,
                 "field 'overrides': expected an object of \"Child/Path#Type\": {fields}, got " + Describe(overrides));
        for (const auto& [key, fields] : overrides.items()) {
            const std::string label = "override '" + Shorten(key) + "'";
            const size_t hash = key.find('#');
            // Without a '#' the length is npos and the whole key is the object path.
            const std::string_view objectPart = std::string_view(key).substr(0, hash);
            GameObject* target = &instance;
            if (!objectPart.empty()) {
                // Steps down one name at a time from the instance. Refusing ".." keeps an override
                // inside the object it belongs to.
                for (std::string_view part : SplitPath(objectPart)) {
                    if (part.empty() || part == "." || part == "..")
                        Fail(path, label + ": expected a path of child names from the template's root");
                    std::string why;
                    target = Child(target, part, why);
                    if (!target) Fail(path, label + ": " + why);
                }
            }
            if (hash == std::string::npos) {
                if (!fields.is_object()) Fail(path, label + ": expected an object of fields, got " + Describe(fields));
                for (const auto& [k, v] : fields.items())
                    if (!IsPlacementKey(k) && k != "children")
                        Fail(path, label + ": unknown field '" + Shorten(k) +
                                       "' (an object takes tag, active, layer, position, rotation, scale, children)");
                // Later errors name the object that is changed, which may lie far below the
                // instance.
                const std::string targetPath = PathOf(*target);
                ApplyPlacement(fields, *target, targetPath);
                // New children of one of the template's objects (platforms on a placed tower, say).
                if (auto it = fields.find("children"); it != fields.end()) {
                    if (!it->is_array()) Fail(targetPath, "field 'children': expected an array, got " + Describe(*it));
                    // Counts the target's own level up to the file's root, so the depth limit
                    // holds for added children as well: for "/Rig/Tower" this ends at 2 and its
                    // new children are made at depth 3.
                    int depth = 1;
                    for (const Transform* t = target->transform().parent(); t; t = t->parent()) ++depth;
                    for (size_t i = 0; i < it->size(); ++i)
                        MakeObject((*it)[i], target, targetPath, "children[" + std::to_string(i) + "]", "GameObject", depth + 1);
                }
                continue;
            }
            const std::string typeName = key.substr(hash + 1);
            const TypeInfo* want = TypeRegistry::Find(typeName);
            if (!want || !want->isComponent) Fail(path, label + ": unknown component type '" + Shorten(typeName) + "'");
            Component* component = nullptr;
            // Takes the first match in component order, and a derived type matches the name of its
            // base. A second component of the same type cannot be reached by an override.
            for (const auto& c : target->components())
                if (IsA(*c, *want)) {
                    component = c.get();
                    break;
                }
            if (!component) Fail(path, label + ": no " + want->name + " on '" + PathOf(*target) + "'");
            // Passes the component's actual type, not the one in the key, so an override that
            // names a base type can still set fields of the derived type.
            SetFields(*component, *TypeRegistry::Of(*component), fields, PathOf(*target) + "#" + want->name,
                      Keys::Override);
        }
    }

    // Returns the store's own tree, not a copy. MakeObject copies it before changing anything,
    // while a reference to "@templates/Name" points straight at it.
    GameObject* LoadTemplate(const std::string& name, const std::string& objectPath, const std::string& where) {
        std::string error;
        GameObject* t = TemplateStore::Instance().Get(contentDir_, name, error);
        if (!t) Fail(objectPath, where + ": template '" + Shorten(name) + "': " + error);
        return t;
    }

    // --- Field values

    void Write(void* addr, const FieldType& type, const Json& v, Site& s) {
        // `addr` must point at a value of exactly the C++ type that `type` describes, as the casts
        // below do not check it. Structs and arrays come back here for their parts. All kinds but
        // object and component references take their value at once; those wait in pending_, as do
        // the objects that event calls name.
        switch (type.kind) {
            case FieldKind::Bool:
                *static_cast<bool*>(addr) = ReadBool(v, s);
                break;
            case FieldKind::Int:
                *static_cast<int*>(addr) = ReadInt(v, s);
                break;
            case FieldKind::Float:
                *static_cast<float*>(addr) = ReadFloat(v, s);
                break;
            case FieldKind::String:
                if (!v.is_string()) Fail(s, "expected a text, got " + Describe(v));
                *static_cast<std::string*>(addr) = v.get<std::string>();
                break;
            case FieldKind::Vec2: {
                const auto f = ReadNumbers(v, 2, s);
                *static_cast<glm::vec2*>(addr) = {f[0], f[1]};
                break;
            }
            case FieldKind::Vec3: {
                const auto f = ReadNumbers(v, 3, s);
                *static_cast<glm::vec3*>(addr) = {f[0], f[1], f[2]};
                break;
            }
            case FieldKind::Vec4: {
                const auto f = ReadNumbers(v, 4, s);
                *static_cast<glm::vec4*>(addr) = {f[0], f[1], f[2], f[3]};
                break;
            }
            case FieldKind::Color:
                *static_cast<Color*>(addr) = ReadColor(v, s);
                break;
            case FieldKind::Rotation:
                *static_cast<glm::quat*>(addr) = ReadRotation(v, s);
                break;
            case FieldKind::Enum:
                // Goes through the type's own setter, because the enum's underlying size is not
                // known here.
                type.setEnum(addr, ReadEnum(v, type, s));
                break;
            case FieldKind::Struct:
                WriteStruct(addr, type, v, s);
                break;
            case FieldKind::Array:
                WriteArray(addr, type, v, s);
                break;
            case FieldKind::ObjectRef:
            case FieldKind::ComponentRef: {
                // Empty until resolved, so that a value copied from a template never survives a new text.
                if (type.kind == FieldKind::ObjectRef)
                    static_cast<Ref<GameObject>*>(addr)->reset();
                else
                    type.setComponent(addr, nullptr);
                // Null leaves the reference empty and queues nothing.
                if (v.is_null()) break;
                if (!v.is_string() || v.get_ref<const std::string&>().empty())
                    Fail(s, "expected a reference text or null, got " + Describe(v));
                // The site is copied, because the caller goes on to change the field text and
                // steps of `s` for the next value.
                PendingRef p{s, type.kind == FieldKind::ComponentRef ? &type : nullptr, nullptr, "",
                             v.get<std::string>()};
                pending_.push_back(std::move(p));
                break;
            }
            case FieldKind::Event:
                WriteEvent(*static_cast<Event*>(addr), v, s);
                break;
            case FieldKind::Asset: {
                const TypeInfo* kind = TypeRegistry::Find(type.cpp);
                if (!kind || !kind->findAsset) Fail(s, "this kind of asset cannot be named in data");
                if (v.is_null()) {
                    type.setAsset(addr, nullptr);
                    break;
                }
                if (!v.is_string()) Fail(s, "expected the name of a " + kind->name + ", got " + Describe(v));
                // Looked up straight away, unlike object references, so an asset must already be
                // in its registry when a file that names it is read.
                std::shared_ptr<const void> asset = kind->findAsset(v.get_ref<const std::string&>());
                if (!asset) Fail(s, "no " + kind->name + " named '" + Shorten(v.get<std::string>()) + "'");
                type.setAsset(addr, std::move(asset));
                break;
            }
        }
    }

    // Takes true and false only; 0, 1 and "true" are refused.
    bool ReadBool(const Json& v, const Site& s) const {
        if (!v.is_boolean()) Fail(s, "expected true or false, got " + Describe(v));
        return v.get<bool>();
    }

    int ReadInt(const Json& v, const Site& s) const {
        bool inRange = false;
        std::int64_t value = 0;
        // Tested first because the library counts unsigned numbers as integers too, and a value
        // above the signed 64-bit range would wrap if it were read as signed.
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            inRange = u <= static_cast<std::uint64_t>(INT_MAX);
            value = inRange ? static_cast<std::int64_t>(u) : 0;
        } else if (v.is_number_integer()) {
            value = v.get<std::int64_t>();
            inRange = value >= INT_MIN && value <= INT_MAX;
        } else if (v.is_number_float()) {
            const double d = v.get<double>();
            // A number written as 3.0 passes as 3, while 3.5 is refused instead of rounded.
            if (!std::isfinite(d) || d != std::floor(d)) Fail(s, "expected an integer, got " + Describe(v));
            // The range is settled before the cast, since converting a double that does not fit is
            // undefined behaviour.
            inRange = d >= INT_MIN && d <= INT_MAX;
            value = inRange ? static_cast<std::int64_t>(d) : 0;
        } else {
            Fail(s, "expected an integer, got " + Describe(v));
        }
        if (!inRange) Fail(s, "expected an integer from -2147483648 to 2147483647, got " + Describe(v));
        return static_cast<int>(value);
    }

    float ReadFloat(const Json& v, const Site& s) const {
        if (!v.is_number()) Fail(s, "expected a number, got " + Describe(v));
        const double d = v.get<double>();
        // The check is made on the double, before narrowing: 1e39 is a fine double but lies beyond
        // the largest float, about 3.4e38.
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX)
            Fail(s, "expected a number within float range, got " + Describe(v));
        return static_cast<float>(d);
    }

    // n may be at most 4. The result has four places whatever n is, and those past n stay 0.
    std::array<float, 4> ReadNumbers(const Json& v, size_t n, const Site& s) const {
        if (!v.is_array() || v.size() != n)
            Fail(s, "expected an array of " + std::to_string(n) + " numbers, got " + Describe(v));
        std::array<float, 4> out{};
        for (size_t i = 0; i < n; ++i) {
            if (!v[i].is_number())
                Fail(s, "expected an array of " + std::to_string(n) + " numbers, got " + Describe(v[i]) + " at " +
                            std::to_string(i));
            out[i] = ReadFloat(v[i], s);
        }
        return out;
    }

    // Alpha is 1 when the data leaves it out, in both the text and the array form.
    Color ReadColor(const Json& v, const Site& s) const {
        const std::string expected =
            "expected a colour [r, g, b], [r, g, b, a] (0 to 1) or \"#rrggbb\"/\"#rrggbbaa\", got ";
        if (v.is_string()) {
            const std::string& t = v.get_ref<const std::string&>();
            // Seven or nine characters are the '#' and three or four pairs of digits.
            if ((t.size() != 7 && t.size() != 9) || t[0] != '#') Fail(s, expected + Describe(v));
            float c[4] = {1.f, 1.f, 1.f, 1.f};
            // i stands on the first digit of a pair and k on the component it fills. In "#ff8000"
            // the pair "ff" gives 15 * 16 + 15 = 255 and so 1.0, and "80" gives 8 * 16 + 0 = 128
            // and so about 0.502.
            for (size_t i = 1, k = 0; i < t.size(); i += 2, ++k) {
                int byte = 0;
                for (size_t d = i; d < i + 2; ++d) {
                    // The cast to unsigned char matters: tolower is undefined for the negative
                    // values that bytes above 127 can have as a plain char.
                    const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(t[d])));
                    const int digit = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
                    if (digit < 0) Fail(s, expected + Describe(v));
                    byte = byte * 16 + digit;
                }
                c[k] = static_cast<float>(byte) / 255.f;
            }
            return {c[0], c[1], c[2], c[3]};
        }
        if (!v.is_array() || (v.size() != 3 && v.size() != 4)) Fail(s, expected + Describe(v));
        float c[4] = {1.f, 1.f, 1.f, 1.f};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) Fail(s, expected + Describe(v[i]) + " at " + std::to_string(i));
            const double d = v[i].get<double>();
            // Components counted to 255 are refused, not scaled, so [255, 0, 0] is an error.
            if (!(d >= 0.0 && d <= 1.0)) Fail(s, "colour components go from 0 to 1, got " + Describe(v[i]));
            c[i] = static_cast<float>(d);
        }
        return {c[0], c[1], c[2], c[3]};
    }

    // An array is read as Euler degrees and an object as a quaternion, which is brought to length
    // 1.
    glm::quat ReadRotation(const Json& v, const Site& s) const {
        if (v.is_array()) {
            const auto e = ReadNumbers(v, 3, s);
            return Transform::FromEuler({e[0], e[1], e[2]});
        }
        const std::string expected = "expected Euler degrees [x, y, z] or a quaternion {x, y, z, w}, got ";
        // Four keys here and the four lookups below together prove that there is no other key.
        if (!v.is_object() || v.size() != 4) Fail(s, expected + Describe(v));
        float q[4];
        const char* names[4] = {"x", "y", "z", "w"};
        for (int i = 0; i < 4; ++i) {
            auto it = v.find(names[i]);
            if (it == v.end()) Fail(s, expected + Describe(v));
            q[i] = ReadFloat(*it, s);
        }
        // glm's constructor takes w first, while q holds x, y, z, w.
        const glm::quat out(q[3], q[0], q[1], q[2]);
        const float length = glm::length(out);
        // Written as a negation so that NaN fails too. Very large components overflow the length
        // to infinity and are refused as well, since dividing by it would leave no rotation.
        if (!(length > 1e-6f) || !std::isfinite(length)) Fail(s, "a quaternion of length 0 is no rotation");
        return out / length;
    }

    // Takes a member's name or its number, and both must belong to a registered member, so a
    // combined value such as 3 from members 1 and 2 is refused.
    int ReadEnum(const Json& v, const FieldType& type, const Site& s) const {
        const TypeInfo* info = TypeRegistry::Find(type.cpp);
        if (!info || info->enumValues.empty()) Fail(s, "the field's enum type is not registered");
        // A lambda, so that the list of members is put together only when there is an error to
        // show.
        auto members = [&] {
            std::string list;
            for (const auto& [name, value] : info->enumValues) list += (list.empty() ? "" : ", ") + name;
            return " of " + info->name + " (" + list + ")";
        };
        if (v.is_string()) {
            for (const auto& [name, value] : info->enumValues)
                if (name == v.get_ref<const std::string&>()) return value;
            Fail(s, "unknown member " + Describe(v) + members());
        }
        if (!v.is_number()) Fail(s, "expected a member name or value" + members() + ", got " + Describe(v));
        const int value = ReadInt(v, s);
        for (const auto& [name, member] : info->enumValues)
            if (member == value) return value;
        Fail(s, std::to_string(value) + " is not a member" + members());
    }

    // Fields the data leaves out keep their present values, so an override can change one part of
    // a struct. Arrays differ: they are replaced whole.
    void WriteStruct(void* addr, const FieldType& type, const Json& v, Site& s) {
        const TypeInfo* info = TypeRegistry::Find(type.cpp);
        if (!info || info->isComponent) Fail(s, "the field's struct type is not registered");
        if (!v.is_object()) Fail(s, "expected an object of " + info->name + " fields, got " + Describe(v));
        // One Site serves the whole descent. Each field adds its name and a step and takes both
        // away again; after a Fail nothing needs restoring, as the exception ends the read.
        const size_t fieldLength = s.field.size();
        for (const auto& [key, value] : v.items()) {
            const FieldInfo* f = info->FindField(key);
            if (!f) Fail(s, "unknown field '" + Shorten(key) + "' of " + info->name);
            s.field += "." + key;
            s.steps.push_back({Step::Field, f, 0});
            Write(f->address(addr), *f->type, value, s);
            s.steps.pop_back();
            s.field.resize(fieldLength);
        }
    }

    // The data gives the whole list: writing [5] over three old elements leaves one. An empty
    // array clears the field.
    void WriteArray(void* addr, const FieldType& type, const Json& v, Site& s) {
        if (!v.is_array()) Fail(s, "expected an array, got " + Describe(v));
        // Emptied first: elements are built from their defaults, not from a template's old values.
        type.arrayResize(addr, 0);
        type.arrayResize(addr, v.size());
        const size_t fieldLength = s.field.size();
        for (size_t i = 0; i < v.size(); ++i) {
            // Gives error texts such as "targets[2]"; the step beside it leads Navigate to the
            // same element.
            s.field += "[" + std::to_string(i) + "]";
            s.steps.push_back({Step::Index, nullptr, i});
            Write(type.arrayAt(addr, i), *type.element, v[i], s);
            s.steps.pop_back();
            s.field.resize(fieldLength);
        }
    }

    void WriteEvent(Event& event, const Json& v, Site& s) {
        if (!v.is_array()) Fail(s, "expected a list of calls {target, component, method, arg}, got " + Describe(v));
        // Like an array, the list of calls is replaced whole, so an override has to repeat the
        // calls it wants to keep.
        event.calls.clear();
        event.calls.resize(v.size());
        const std::string field = s.field;
        for (size_t i = 0; i < v.size(); ++i) {
            // Each call works on its own copy of the site, so nothing has to be taken back from
            // `s` afterwards.
            Site call = s;
            call.field = field + "[" + std::to_string(i) + "]";
            WriteCall(event.calls[i], v[i], i, call);
        }
    }

    // Component type, method and argument are checked here, from the registry alone. Whether the
    // target really carries that component can be told only once all objects exist, so that check
    // waits for Resolve.
    void WriteCall(EventCall& call, const Json& c, size_t index, Site& s) {
        if (!c.is_object()) Fail(s, "expected a call {target, component, method, arg}, got " + Describe(c));
        for (const auto& [key, value] : c.items())
            if (key != "target" && key != "component" && key != "method" && key != "arg")
                Fail(s, "unknown field '" + Shorten(key) + "' of a call (target, component, method, arg)");
        // The references returned point into the document, which outlives this call. An empty text
        // counts as missing.
        auto text = [&](const char* key) -> const std::string& {
            auto it = c.find(key);
            if (it == c.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
                Fail(s, std::string("expected a call's '") + key + "' text, got " +
                            (it == c.end() ? std::string("nothing") : Describe(*it)));
            return it->get_ref<const std::string&>();
        };
        const std::string& target = text("target");
        const std::string& typeName = text("component");
        const std::string& methodName = text("method");
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->isComponent) Fail(s, "unknown component type '" + Shorten(typeName) + "'");
        const MethodInfo* method = type->FindMethod(methodName);
        if (!method) {
            std::string list;
            // Goes through the base types too, so the message lists inherited methods.
            for (const TypeInfo* t = type; t; t = t->Base())
                for (const MethodInfo& m : t->methods) list += (list.empty() ? "" : ", ") + m.name;
            Fail(s, type->name + " has no method '" + Shorten(methodName) + "'" +
                        (list.empty() ? " (it has none)" : " (it has " + list + ")"));
        }
        call.component = type->name;
        call.method = method->name;
        call.arg = EventArg{};
        // The kind tells which of the argument's values counts; the switch below fills that one
        // and leaves the others at their defaults.
        call.arg.kind = method->argKind;

        const std::string label = type->name + "." + method->name;
        auto argIt = c.find("arg");
        // A null argument is the same as none: fine for a method without one, an empty reference
        // for an object, and an error for the plain values.
        const Json* arg = argIt == c.end() || argIt->is_null() ? nullptr : &*argIt;
        Site argSite = s;
        argSite.field += ".arg";
        switch (method->argKind) {
            case EventArg::Kind::None:
                if (arg) Fail(argSite, label + " takes no argument, got " + Describe(*arg));
                break;
            case EventArg::Kind::Bool:
            case EventArg::Kind::Int:
            case EventArg::Kind::Float:
            case EventArg::Kind::String:
                if (!arg) Fail(argSite, label + " takes an argument, got nothing");
                if (method->argKind == EventArg::Kind::Bool) call.arg.b = ReadBool(*arg, argSite);
                if (method->argKind == EventArg::Kind::Int) call.arg.i = ReadInt(*arg, argSite);
                if (method->argKind == EventArg::Kind::Float) call.arg.f = ReadFloat(*arg, argSite);
                if (method->argKind == EventArg::Kind::String) {
                    if (!arg->is_string()) Fail(argSite, label + " takes a text, got " + Describe(*arg));
                    call.arg.s = arg->get<std::string>();
                }
                break;
            case EventArg::Kind::Object:
                // A method that takes an object may be called with none; the reference then stays
                // empty.
                if (!arg) break;
                if (!arg->is_string() || arg->get_ref<const std::string&>().empty())
                    Fail(argSite, label + " takes an object reference, got " + Describe(*arg));
                // `index` is the call's position in the event. The steps before it lead to the
                // event itself.
                argSite.steps.push_back({Step::CallArg, nullptr, index});
                // With both types null, any object will do, and a text with '#' is refused in
                // Resolve.
                pending_.push_back({std::move(argSite), nullptr, nullptr, "", arg->get<std::string>()});
                break;
        }
        Site targetSite = s;
        targetSite.field += ".target";
        targetSite.steps.push_back({Step::CallTarget, nullptr, index});
        // Passing `type` as the call type makes Resolve check that the object has this component.
        pending_.push_back({std::move(targetSite), nullptr, type, method->name, target});
    }

    // --- References

    // The one child of `parent` (or root of the file, for null) named `name`; null with `why`.
    GameObject* Child(GameObject* parent, std::string_view name, std::string& why) const {
        // Siblings may share a name, but a path that goes through that name is refused, as picking
        // one of them would be a guess. Hence all matches are counted and the first is returned
        // only when it is the sole one.
        GameObject* found = nullptr;
        int count = 0;
        auto consider = [&](GameObject& o) {
            if (o.name != name) return;
            if (!found) found = &o;
            ++count;
        };
        if (parent) {
            for (Transform* t : parent->transform().children()) consider(t->gameObject());
        } else {
            for (const auto& r : roots_) consider(*r);
        }
        const std::string where = parent ? "under '" + PathOf(*parent) + "'" : "among the file's roots";
        if (count == 0) why = "no object '" + Shorten(std::string(name)) + "' " + where;
        if (count > 1) why = std::to_string(count) + " objects named '" + std::string(name) + "' " + where;
        return count == 1 ? found : nullptr;
    }

    // Follows the steps again from the component instead of using an address saved while writing,
    // which a later resize could have made stale. `type` is kept alongside so that an Index step
    // can check it is inside an array that is still long enough.
    void* Navigate(const Site& s) const {
        void* addr = static_cast<void*>(s.component);
        const FieldType* type = nullptr;
        for (const Step& step : s.steps) {
            switch (step.kind) {
                case Step::Field:
                    addr = step.field->address(addr);
                    type = step.field->type;
                    break;
                case Step::Index:
                    // A later write of the same array may have shortened it; that write won.
                    if (!type || type->kind != FieldKind::Array || step.index >= type->arraySize(addr)) return nullptr;
                    addr = type->arrayAt(addr, step.index);
                    type = type->element;
                    break;
                case Step::CallTarget:
                case Step::CallArg: {
                    auto& calls = static_cast<Event*>(addr)->calls;
                    // The event may have been rewritten with fewer calls; the newer list stands
                    // and this reference is dropped.
                    if (step.index >= calls.size()) return nullptr;
                    addr = step.kind == Step::CallTarget ? static_cast<void*>(&calls[step.index].target)
                                                         : static_cast<void*>(&calls[step.index].arg.object);
                    // Nothing follows a call step, so there is no type to carry on with.
                    type = nullptr;
                    break;
                }
            }
        }
        return addr;
    }

    [[noreturn]] void FailRef(const PendingRef& p, const std::string& why) const {
        Fail(p.site, "reference '" + Shorten(p.text) + "': " + why);
    }

    void Resolve(const PendingRef& p, void* slot) {
        const Site& s = p.site;
        const std::string_view text = p.text;
        // "Arm/Hand#Grip" splits into the path "Arm/Hand" and the type "Grip"; without a '#' the
        // whole text is the path.
        const size_t hash = text.find('#');
        const std::string_view pathPart = text.substr(0, hash);
        const std::string_view typePart = hash == std::string_view::npos ? std::string_view() : text.substr(hash + 1);
        // Refuses "Arm#" and "Arm#A#B". A text without '#' passes and leaves the choice of
        // component to the field's type.
        if (hash != std::string_view::npos && (typePart.empty() || typePart.find('#') != std::string_view::npos))
            FailRef(p, "expected 'path#ComponentType'");
        // This holds for event targets too: their component is given by the call's own "component"
        // key.
        if (hash != std::string_view::npos && !p.type)
            FailRef(p, "'#" + std::string(typePart) + "' names a component, but the field takes an object");

        GameObject* target = nullptr;
        // A leading '@' is kept for templates. A child whose name starts with '@' can still be
        // reached as "./@Name".
        if (!pathPart.empty() && pathPart[0] == '@') {
            constexpr std::string_view prefix = "@templates/";
            if (pathPart.substr(0, prefix.size()) != prefix) FailRef(p, "expected '@templates/Name'");
            target = LoadTemplate(std::string(pathPart.substr(prefix.size())), s.objectPath, "field '" + s.field + "'");
        } else if (pathPart.empty()) {
            target = s.holder;  // "#Type": a component of the object itself
        } else {
            target = Walk(pathPart, p);
        }

        // `slot` holds a component reference here, whose exact type is known only to the field, so
        // its setter writes it. In all other cases the slot is a Ref<GameObject>.
        if (p.type) {
            p.type->setComponent(slot, PickComponent(*target, typePart, *p.type, p));
            return;
        }
        *static_cast<Ref<GameObject>*>(slot) = Ref<GameObject>(target);
        // Makes good the check WriteCall had to put off. The slot is already set at this point,
        // but a failure throws and the whole file is discarded.
        if (p.callType) {
            for (const auto& c : target->components())
                if (IsA(*c, *p.callType)) return;
            FailRef(p, "'" + PathOf(*target) + "' has no " + p.callType->name + " for method '" + p.callMethod + "'");
        }
    }

    // From "/Rig/Tower", "Gun" leads to "/Rig/Tower/Gun" and "../Base" to "/Rig/Base", while
    // "/Base" starts at the file's roots. The path must not be empty, which Resolve makes sure of.
    GameObject* Walk(std::string_view path, const PendingRef& p) const {
        GameObject* holder = p.site.holder;
        const bool absolute = path[0] == '/';
        std::vector<std::string_view> parts = SplitPath(absolute ? path.substr(1) : path);
        // Null stands for the level above the roots, and Child then searches the roots themselves.
        GameObject* at = absolute ? nullptr : holder;
        for (std::string_view part : parts) {
            // Catches "a//b", a trailing '/' and a lone "/".
            if (part.empty()) FailRef(p, "an empty name in the path");
            if (part == ".") {
                if (!at) FailRef(p, "'.' before the first name of an absolute path");
                continue;
            }
            if (part == "..") {
                // Both the level above the roots and a root itself have no parent, so neither
                // "/.." nor ".." from a root leads anywhere.
                Transform* up = at ? at->transform().parent() : nullptr;
                if (!up) FailRef(p, "'..' climbs above the file's roots");
                at = &up->gameObject();
                continue;
            }
            std::string why;
            at = Child(at, part, why);
            if (!at) FailRef(p, why);
        }
        // Not null: an absolute path has at least one part, and a part either finds an object or
        // throws.
        return at;
    }

    // Returns the first component that fits both the type named in the text, if there is one, and
    // the field. Throws when none does, so the result is not null.
    Component* PickComponent(GameObject& target, std::string_view typeName, const FieldType& field,
                             const PendingRef& p) const {
        const TypeInfo* want = nullptr;
        if (!typeName.empty()) {
            want = TypeRegistry::Find(typeName);
            if (!want || !want->isComponent)
                FailRef(p, "unknown component type '" + Shorten(std::string(typeName)) + "'");
        }
        // A type registered without its base still counts when it is the field's own type.
        auto named = [&](const Component& c) {
            return !want || IsA(c, *want) || (want->cpp == field.cpp && field.accepts(&c));
        };
        for (const auto& c : target.components())
            if (named(*c) && field.accepts(c.get())) return c.get();
        // From here on the search has failed and the rest only words the error. When the named
        // type is on the object but does not fit the field, the message says so instead of
        // claiming it is missing.
        const TypeInfo* fieldType = TypeRegistry::Find(field.cpp);
        const std::string fits = fieldType ? fieldType->name : std::string("the field's type");
        if (want) {
            for (const auto& c : target.components())
                if (named(*c)) FailRef(p, "the " + want->name + " on '" + PathOf(target) + "' is not a " + fits);
            FailRef(p, "no " + want->name + " on '" + PathOf(target) + "'");
        }
        FailRef(p, "no " + fits + " on '" + PathOf(target) + "'");
    }

    // Must stay declared before shown_: the constructor moves its argument in here, and shown_ is
    // then made from this member.
    std::string contentDir_;
    std::string shown_;
    // The file's top objects in file order, owned here until TakeRoots.
    std::vector<std::unique_ptr<GameObject>> roots_;
    // In the order written. The sites hold plain pointers to objects and components owned by
    // roots_.
    std::vector<PendingRef> pending_;
};

}  // namespace

// `roots` is replaced only on success; after a failure it still holds what the caller passed in,
// and `error` says why.
bool SceneFileReader::Read(const std::string& contentDir, const std::string& relativePath, Kind kind,
                           std::vector<std::unique_ptr<GameObject>>& roots, std::string& error) {
    Builder builder(contentDir, relativePath);
    try {
        const Json doc = ParseFile(contentDir, relativePath, builder.shown());
        if (kind == Kind::Scene) {
            builder.BuildScene(doc);
        } else {
            // Without a '/' find_last_of gives npos, and adding 1 wraps to 0, so the whole path is
            // kept. "templates/props/Lamp.json" gives "Lamp".
            std::string stem = relativePath.substr(relativePath.find_last_of('/') + 1);
            // The size check keeps a file called just ".json" from ending up with an empty name.
            if (stem.size() > 5 && stem.ends_with(".json")) stem.resize(stem.size() - 5);
            builder.BuildTemplate(doc, stem);
        }
        // Runs after the whole tree is built, so a reference may name an object that comes later
        // in the file.
        builder.ResolveReferences();
    } catch (const DataError& e) {
        error = e.text;
        return false;
    } catch (const std::exception& e) {
        // Catches what the JSON library or an allocation throws. Unlike DataError, such a message
        // lacks the file's name, so it is added here.
        error = builder.shown() + ": " + e.what();
        return false;
    }
    roots = builder.TakeRoots();
    return true;
}

// Checks that the entries are well-formed names, not that the scenes exist. Order and repeats are
// kept, and an empty list is accepted.
bool SceneFileReader::ReadNameList(const std::string& contentDir, const std::string& relativePath,
                                   std::vector<std::string>& names, std::string& error) {
    const std::string shown = ContentPath::Display(contentDir, relativePath);
    try {
        const Json doc = ParseFile(contentDir, relativePath, shown);
        if (!doc.is_array()) throw DataError{shown + ": expected a list of scene names, got " + Describe(doc)};
        // Filled apart from `names`, so a bad entry halfway leaves the caller's list as it was.
        std::vector<std::string> out;
        for (size_t i = 0; i < doc.size(); ++i) {
            if (!doc[i].is_string() || !ContentPath::IsSafeName(doc[i].get_ref<const std::string&>()))
                throw DataError{shown + ": entry " + std::to_string(i) + ": expected a scene name, got " +
                                Describe(doc[i])};
            out.push_back(doc[i].get<std::string>());
        }
        names = std::move(out);
        return true;
    } catch (const DataError& e) {
        error = e.text;
    } catch (const std::exception& e) {
        error = shown + ": " + e.what();
    }
    return false;
}

}  // namespace rt
