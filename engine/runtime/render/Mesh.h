// A triangle mesh kept on the CPU (made in code), uploaded by the GL backend on first use.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

struct Vertex {
    glm::vec3 position{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    glm::vec2 uv{0.f};
};

// Shared ownership lets the drawing backend notice when a mesh is gone and free its GPU copy.
class Mesh : public std::enable_shared_from_this<Mesh> {
public:
    std::string name;
    std::vector<Vertex> vertices;
    // Triangles, three indices each; outward faces wind counter-clockwise by the right-hand rule
    // on raw coordinates (the backend accounts for the left-handed world).
    std::vector<std::uint32_t> indices;
    glm::vec3 boundsMin{0.f};
    glm::vec3 boundsMax{0.f};

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    glm::vec3 boundsCenter() const { return (boundsMin + boundsMax) * 0.5f; }
    float boundsRadius() const;

    void RecalculateBounds();
    // Gives every triangle its own vertices with the face normal: the faceted low-poly look.
    void MakeFlat();
    // Appends another mesh (for composing shapes in code).
    void Append(const Mesh& other);

    // Bump after changing vertices or indices so the GPU copy is refreshed.
    void MarkChanged() { ++version; }
    unsigned version = 0;

    // This mesh is `shape` stretched by `shapeScale` along its axes, normals and all: it is drawn
    // as the shape, so that meshes of one kind and different sizes are drawn together. Stands
    // only while the mesh keeps the version it had when this was said (see DrawnAs).
    void SetShape(std::shared_ptr<const Mesh> unit, glm::vec3 scale) {
        shape_ = std::move(unit);
        shapeScale_ = scale;
        shapeVersion_ = version;
    }
    // The mesh to draw for this one and the stretch to apply to it (this mesh and 1 without a shape).
    const Mesh& DrawnAs(glm::vec3& scale) const {
        if (shape_ && shapeVersion_ == version) {
            scale = shapeScale_;
            return *shape_;
        }
        scale = glm::vec3(1.f);
        return *this;
    }

    // Owned by the drawing backend.
    mutable unsigned gpuId = 0;
    mutable unsigned gpuVersion = ~0u;

private:
    std::shared_ptr<const Mesh> shape_;
    glm::vec3 shapeScale_{1.f};
    unsigned shapeVersion_ = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace rt
