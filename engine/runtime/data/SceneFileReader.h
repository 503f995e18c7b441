// Reads one scene or template file into prototype object trees: objects and their placement,
// components made by registered type name, fields set through reflection, templates placed with
// overrides, and references resolved once the whole file is built.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace rt {

class GameObject;

class SceneFileReader {
public:
    // A scene file is {"objects": [object, ...]}; a template file is one object.
    enum class Kind { Scene, Template };

    // The roots of `contentDir`/`relativePath`, or false with one error text that names the file,
    // the object path and the field. Nothing is kept of a file that fails.
    static bool Read(const std::string& contentDir, const std::string& relativePath, Kind kind,
                     std::vector<std::unique_ptr<GameObject>>& roots, std::string& error);

    // A file holding a JSON list of scene names (the scene index).
    static bool ReadNameList(const std::string& contentDir, const std::string& relativePath,
                             std::vector<std::string>& names, std::string& error);
};

}  // namespace rt
