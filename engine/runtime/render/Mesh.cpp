// Mesh bounds, flat shading and appending.
#include "runtime/render/Mesh.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace rt {

// Works out the box around a mesh's vertices, rebuilds a mesh with one normal per face, and joins
// one mesh onto another. The radius is half the diagonal of the stored box, so it is right only
// after RecalculateBounds. Append refreshes the bounds itself, while MakeFlat leaves them to its
// caller. Both raise the version, which also ends a shape set earlier with SetShape.
float Mesh::boundsRadius() const { return glm::length(boundsMax - boundsMin) * 0.5f; }

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = glm::vec3(0.f);
        return;
    }
    boundsMin = boundsMax = vertices[0].position;
    for (const Vertex& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

void Mesh::MakeFlat() {
    std::vector<Vertex> flat;
    std::vector<std::uint32_t> flatIndices;
    flat.reserve(indices.size());
    flatIndices.reserve(indices.size());
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        Vertex a = vertices[indices[t]], b = vertices[indices[t + 1]], c = vertices[indices[t + 2]];
        const glm::vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
        const float len = glm::length(cross);
        if (len < 1e-12f) continue;  // degenerate (the poles of a sphere): nothing to see
        const glm::vec3 n = cross / len;
        a.normal = b.normal = c.normal = n;
        for (const Vertex& v : {a, b, c}) {
            flatIndices.push_back(static_cast<std::uint32_t>(flat.size()));
            flat.push_back(v);
        }
    }
    vertices = std::move(flat);
    indices = std::move(flatIndices);
    MarkChanged();
}

void Mesh::Append(const Mesh& other) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    // The other mesh's indices count from its own first vertex, so they are shifted: with 4
    // vertices here already, index 2 becomes 6.
    for (std::uint32_t i : other.indices) indices.push_back(base + i);
    RecalculateBounds();
    MarkChanged();
}

}  // namespace rt
