// Meshes made in code: the basic solids, a quad and a plane, and the curved slab of a platform
// around a tower. Sizes follow the usual unit conventions (a 1 m box, a sphere of diameter 1, a
// cylinder and a capsule 2 m tall); every solid is centred on the origin. Faceted (flat normals)
// unless `smooth` is asked for.
#pragma once

#include "runtime/render/Mesh.h"

#include <glm/vec3.hpp>

#include <string>

namespace rt {

class Primitives {
public:
    static MeshPtr Box(glm::vec3 size = glm::vec3(1.f));
    static MeshPtr Sphere(float radius = 0.5f, int segments = 16, int rings = 10, bool smooth = false);
    // `hole` > 0 leaves a hole of that radius in both ends (where something fills the cylinder, the
    // ends' middles are never seen).
    static MeshPtr Cylinder(float radius = 0.5f, float height = 2.f, int segments = 16, bool smooth = false,
                            float hole = 0.f);
    static MeshPtr Capsule(float radius = 0.5f, float height = 2.f, int segments = 16, int capRings = 4,
                           bool smooth = false);
    // Base circle at -height/2, apex at +height/2.
    static MeshPtr Cone(float radius = 0.5f, float height = 1.f, int segments = 16, bool smooth = false);
    // In the xy plane, facing -z (towards a camera that looks along +z).
    static MeshPtr Quad(float width = 1.f, float height = 1.f);
    // In the xz plane, facing +y.
    static MeshPtr Plane(float width = 10.f, float depth = 10.f);
    // A piece of a ring about the y axis: radii from the axis, `height` centred on y = 0, an arc of
    // `arcDegrees` centred on +z (a positive angle turns +z toward +x). An inner radius of 0 gives a
    // wedge, an arc of 360 a full ring without end faces. `segments` 0 picks one per 10 degrees.
    static MeshPtr CurvedSlab(float innerRadius, float outerRadius, float height, float arcDegrees,
                              int segments = 0, bool smooth = false);
};

}  // namespace rt
