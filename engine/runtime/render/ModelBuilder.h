// Turns a model description into child objects with mesh renderers, so that animation and game
// code can find the parts by name ("Body/Head").
#pragma once

#include "runtime/render/ModelDesc.h"

namespace rt {

class GameObject;

class ModelBuilder {
public:
    // Adds the parts under `root` (a live object or a template prototype). Parts whose parent is
    // unknown are logged and placed under the root. Returns the number of parts built.
    static int Build(const ModelDesc& model, GameObject& root);
};

}  // namespace rt
