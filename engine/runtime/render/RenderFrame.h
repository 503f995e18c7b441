// What the render system hands the drawing backend each frame: the camera, light and fog, and the
// visible mesh draws (opaque grouped by material and mesh, front to back within a group;
// transparent back to front).
#pragma once

#include "runtime/render/DrawList.h"
#include "runtime/render/Material.h"
#include "runtime/render/Mesh.h"

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace rt {

struct DrawItem {
    const Mesh* mesh = nullptr;  // what is drawn: the renderer's mesh, or the shape it stretches
    const Material* material = nullptr;
    glm::mat4 model{1.f};
    glm::vec3 stretch{1.f};       // along the mesh's axes, before `model`
    glm::mat3 normalMatrix{1.f};  // of the stretch and the model together
    glm::vec4 color{1.f};  // material colour times the renderer's tint
    float depth = 0.f;     // along the camera's forward, of the bounds' centre
    float farthest = 0.f;  // from the camera to the far side of the bounds: nearer than the fog, no fog
    bool mirrored = false;  // negative scale: the winding flips
    unsigned sequence = 0;  // order of collection, to break ties the same way every frame
};

struct RenderFrame {
    int width = 0;
    int height = 0;
    glm::vec4 clearColor{0.f, 0.f, 0.f, 1.f};

    bool hasCamera = false;
    glm::mat4 view{1.f};
    glm::mat4 projection{1.f};
    glm::mat4 viewProjection{1.f};
    glm::vec3 cameraPosition{0.f};
    glm::vec3 cameraRight{1.f, 0.f, 0.f};  // world axes of the camera, for billboards
    glm::vec3 cameraUp{0.f, 1.f, 0.f};
    glm::vec3 cameraForward{0.f, 0.f, 1.f};

    glm::vec3 lightDirection{0.f, -1.f, 0.f};  // the way the light travels, unit length
    glm::vec3 lightColor{1.f};                 // colour times intensity
    glm::vec3 ambient{0.4f};
    bool fog = false;
    glm::vec3 fogColor{0.5f};
    float fogStart = 0.f;
    float fogEnd = 1.f;

    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
    const std::vector<Billboard>* billboards = nullptr;
    int culled = 0;  // renderers outside the view this frame
};

}  // namespace rt
