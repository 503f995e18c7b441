// A composed model as data: named parts, each an optional mesh with a material and a local
// placement under another part (or the model's root). Filled in code or by the content loader.
#pragma once

#include "runtime/scene/Color.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace rt {

struct ModelPart {
    std::string name;
    std::string parent;    // another part's name; empty: the model's root
    std::string mesh;      // asset name or parametric mesh ("box", "cone(radius=0.2)"); empty: a joint only
    std::string material;  // asset name; empty: the default material
    Color color;           // tint on top of the material's colour
    glm::vec3 position{0.f};
    glm::vec3 rotation{0.f};  // Euler degrees
    glm::vec3 scale{1.f};
};

struct ModelDesc {
    std::string name;
    std::vector<ModelPart> parts;  // a parent is listed before its children
};

}  // namespace rt
