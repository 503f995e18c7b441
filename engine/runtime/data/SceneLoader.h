// The game's scene source: scenes from content/scenes/<name>.json and the scene index from
// content/scenes/index.json, with templates from content/templates/ shared through TemplateStore.
//
// The files are JSON with // and /* */ comments. A scene is {"objects": [object, ...]}; a template
// file is one object (named after the file unless it names itself); the index is ["Splash", ...].
// An object:
//   {"name": "Tower", "tag": "Player", "layer": 0, "active": true,
//    "position": [0, 1, 0], "rotation": [0, 90, 0] or {"x","y","z","w"}, "scale": [1, 1, 1] or 2,
//    "components": [{"type": "RegisteredName", "enabled": true, "field": value, ...}],
//                   (a field named "type" goes in "fields": {"type": "Cost", ...} beside the entry's type)
//    "children": [object, ...],
//    "template": "Platform",                      // built from content/templates/Platform.json first
//    "overrides": {"Child/Path#TypeName": {"field": value}, "Child": {"active": false, "children": [object, ...]},
//                  "#TypeName": {...} for a component of the root itself}}
// Field values: true/false; integers; numbers; texts; vectors [x, y(, z(, w))]; colours [r, g, b(, a)]
// in 0..1 or "#rrggbb(aa)"; rotations as Euler degrees or a quaternion; enum member names or values;
// structs as {"field": value}; lists as arrays; events as [{"target": ref, "component": "Type",
// "method": "Name", "arg": value}]; references as text or null:
//   "/Root/Child" from the file's roots, "Child/Grandchild", "." or "../Sibling" from the object that
//   holds the field, "path#TypeName" (or "#TypeName" on itself) for a component, and
//   "@templates/Platform" (optionally "#TypeName") for a template to clone.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/scene/Engine.h"

namespace rt {

class SceneLoader : public SceneSource {
public:
    // Reads from `contentDir`, or, when empty, from ContentPath::DefaultDir() (the QUENDRAL_CONTENT
    // environment variable, otherwise the build's content folder).
    explicit SceneLoader(std::string contentDir = {});

    std::unique_ptr<SceneData> Load(std::string_view name, std::string& error) override;
    // The index's name at `index`; nullopt (and a log line if the index file is bad) otherwise.
    std::optional<std::string> NameOfIndex(int index) const override;

    const std::string& contentDir() const { return contentDir_; }

private:
    std::string contentDir_;
};

}  // namespace rt
