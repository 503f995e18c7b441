// Mesh generators. Faces wind counter-clockwise about their outward normal on raw coordinates.
#include "runtime/render/Primitives.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace rt {
namespace {

// Generates simple solids and flat shapes as meshes. A generator adds vertices and triangles to a
// Builder and ends with Done, which returns the finished mesh; sphere and capsule share LatLong,
// cylinder and cone share Disc. Angles around the y axis start at +z and grow towards +x, and the
// triangle orders below rely on that. Where a generator takes `smooth`, false sends the mesh
// through MakeFlat, which replaces the shared normals with face normals.
constexpr float kPi = 3.14159265358979f;

// Holds the mesh under construction. Vertices are only added, so an index returned by V stays
// valid until Done, where MakeFlat may renumber them.
class Builder {
public:
    explicit Builder(std::string name) : mesh_(std::make_shared<Mesh>()) { mesh_->name = std::move(name); }

    std::uint32_t V(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        mesh_->vertices.push_back({p, n, uv});
        return static_cast<std::uint32_t>(mesh_->vertices.size() - 1);
    }
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { mesh_->indices.insert(mesh_->indices.end(), {a, b, c}); }
    // Corners in counter-clockwise order about the outward normal.
    void QuadIdx(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // A flat quad from four corners (counter-clockwise about the outward normal).
    void FlatQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 uvA, glm::vec2 uvB, glm::vec2 uvC,
                  glm::vec2 uvD) {
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        // C++ does not fix the order in which the four V calls run, but each returns the index of
        // its own vertex, so the winding holds either way.
        QuadIdx(V(a, n, uvA), V(b, n, uvB), V(c, n, uvC), V(d, n, uvD));
    }

    MeshPtr Done(bool flat) {
        // Flattening comes before the bounds because it replaces the vertex list and can drop
        // triangles.
        if (flat) mesh_->MakeFlat();
        mesh_->RecalculateBounds();
        mesh_->MarkChanged();
        return mesh_;
    }

private:
    MeshPtr mesh_;
};

glm::vec3 Around(float radius, float angle, float y) { return {radius * std::sin(angle), y, radius * std::cos(angle)}; }
glm::vec3 Radial(float angle) { return {std::sin(angle), 0.f, std::cos(angle)}; }

// Latitude-longitude rings: `lat[i]` angles from -pi/2 up to pi/2, `yOffset[i]` moves ring i.
void LatLong(Builder& b, float radius, int segments, const std::vector<float>& lat, const std::vector<float>& yOffset) {
    const int rows = static_cast<int>(lat.size());
    std::vector<std::uint32_t> idx;
    idx.reserve(static_cast<size_t>(rows * (segments + 1)));
    for (int i = 0; i < rows; ++i) {
        const float t = lat[static_cast<size_t>(i)];
        // There is one column more than there are segments: the first and last share a position
        // but have u = 1 and u = 0, so the texture does not run backwards across the seam.
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const glm::vec3 n{std::cos(t) * std::sin(phi), std::sin(t), std::cos(t) * std::cos(phi)};
            idx.push_back(b.V(n * radius + glm::vec3(0.f, yOffset[static_cast<size_t>(i)], 0.f), n,
                              {1.f - static_cast<float>(j) / static_cast<float>(segments),
                               static_cast<float>(i) / static_cast<float>(rows - 1)}));
        }
    }
    auto at = [&](int i, int j) { return idx[static_cast<size_t>(i * (segments + 1) + j)]; };
    for (int i = 0; i + 1 < rows; ++i) {
        for (int j = 0; j < segments; ++j) {
            // Skip the triangles that collapse into a pole.
            if (i != 0) b.Tri(at(i, j), at(i, j + 1), at(i + 1, j + 1));
            // With 8 segments and 5 rows, the bottom and top bands give 8 triangles each and the
            // two between them 16 each, 48 in all.
            if (i + 2 != rows) b.Tri(at(i, j), at(i + 1, j + 1), at(i + 1, j));
        }
    }
}

// A disc at height y facing up (+y) or down; with a hole, a ring from `hole` out to `radius`. The
// texture lies across it as on the whole disc.
void Disc(Builder& b, float radius, float y, int segments, bool up, float hole = 0.f) {
    const glm::vec3 n{0.f, up ? 1.f : -1.f, 0.f};
    auto corner = [&](float r, float phi) {
        // At the rim f is 0.5, the edge of the texture; a hole of 1 in a radius of 2 gives 0.25,
        // halfway to it.
        const float f = 0.5f * r / radius;
        return b.V(Around(r, phi, y), n, {0.5f + f * std::sin(phi), 0.5f + f * std::cos(phi)});
    };
    std::vector<std::uint32_t> outer, inner;
    for (int j = 0; j <= segments; ++j) {
        const float phi = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        outer.push_back(corner(radius, phi));
        if (hole > 0.f) inner.push_back(corner(hole, phi));
    }
    const std::uint32_t centre = hole > 0.f ? 0 : b.V({0.f, y, 0.f}, n, {0.5f, 0.5f});
    for (size_t j = 0; j < static_cast<size_t>(segments); ++j) {
        // Swapping the two ends for a disc facing down reverses the winding, so its front is
        // below.
        const std::uint32_t o0 = up ? outer[j] : outer[j + 1], o1 = up ? outer[j + 1] : outer[j];
        if (hole <= 0.f) {
            b.Tri(centre, o0, o1);
            continue;
        }
        const std::uint32_t i0 = up ? inner[j] : inner[j + 1], i1 = up ? inner[j + 1] : inner[j];
        b.Tri(i0, o0, o1);
        b.Tri(i0, o1, i1);
    }
}

}  // namespace

MeshPtr Primitives::Box(glm::vec3 size) {
    Builder b("box");
    const glm::vec3 h = size * 0.5f;
    struct Face { glm::vec3 n, up; };
    const Face faces[] = {{{1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
                          {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}}};
    for (const Face& f : faces) {
        // "right" as seen from outside in the left-handed world, so textures are not mirrored.
        const glm::vec3 r = glm::cross(f.n, f.up);
        // Multiplying by h axis by axis puts the corners on the box: size (2, 4, 6) gives h = (1,
        // 2, 3), and corner(-1, -1) of the +x face is (1, -2, -3).
        auto corner = [&](float sr, float su) { return (f.n + r * sr + f.up * su) * h; };
        b.FlatQuad(corner(-1, -1), corner(-1, 1), corner(1, 1), corner(1, -1), {0, 0}, {0, 1}, {1, 1}, {1, 0});
    }
    return b.Done(false);
}

MeshPtr Primitives::Sphere(float radius, int segments, int rings, bool smooth) {
    segments = std::max(segments, 3);
    // Two rings give LatLong three rows, both poles and the equator; with only two rows it would
    // skip both triangles of each cell.
    rings = std::max(rings, 2);
    Builder b("sphere");
    std::vector<float> lat, off;
    for (int i = 0; i <= rings; ++i) {
        lat.push_back(-kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(rings));
        off.push_back(0.f);
    }
    LatLong(b, radius, segments, lat, off);
    return b.Done(!smooth);
}

MeshPtr Primitives::Capsule(float radius, float height, int segments, int capRings, bool smooth) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    // The height includes both caps: radius 0.5 and height 2 give half = 0.5, so the ends lie at
    // -1 and 1. A height below twice the radius gives a plain sphere, taller than asked.
    const float half = std::max(height * 0.5f - radius, 0.f);
    Builder b("capsule");
    std::vector<float> lat, off;
    for (int i = 0; i <= capRings; ++i) {
        lat.push_back(-kPi / 2 + kPi / 2 * static_cast<float>(i) / static_cast<float>(capRings));
        off.push_back(-half);
    }
    // Latitude 0 is listed twice, once at -half and once at half; the band between these two rows
    // is the straight side.
    for (int i = 0; i <= capRings; ++i) {
        lat.push_back(kPi / 2 * static_cast<float>(i) / static_cast<float>(capRings));
        off.push_back(half);
    }
    LatLong(b, radius, segments, lat, off);
    return b.Done(!smooth);
}

MeshPtr Primitives::Cylinder(float radius, float height, int segments, bool smooth, float hole) {
    segments = std::max(segments, 3);
    // Keeping the hole under the radius leaves a ring of some width: a hole of 1 in a radius of
    // 0.5 becomes 0.4995.
    hole = std::clamp(hole, 0.f, radius * 0.999f);
    Builder b("cylinder");
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    std::vector<std::uint32_t> lo, hi;
    for (int j = 0; j <= segments; ++j) {
        const float u = static_cast<float>(j) / static_cast<float>(segments);
        const float phi = 2.f * kPi * u;
        lo.push_back(b.V(Around(radius, phi, y0), Radial(phi), {1.f - u, 0.f}));
        hi.push_back(b.V(Around(radius, phi, y1), Radial(phi), {1.f - u, 1.f}));
    }
    for (size_t j = 0; j < static_cast<size_t>(segments); ++j) b.QuadIdx(lo[j], lo[j + 1], hi[j + 1], hi[j]);
    // The discs make their own rim vertices, since the side's normals point outward and theirs up
    // or down.
    Disc(b, radius, y1, segments, true, hole);
    Disc(b, radius, y0, segments, false, hole);
    return b.Done(!smooth);
}

MeshPtr Primitives::Cone(float radius, float height, int segments, bool smooth) {
    segments = std::max(segments, 3);
    Builder b("cone");
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    for (int j = 0; j < segments; ++j) {
        const float u0 = static_cast<float>(j) / static_cast<float>(segments);
        const float u1 = static_cast<float>(j + 1) / static_cast<float>(segments);
        const float p0 = 2.f * kPi * u0, p1 = 2.f * kPi * u1, pm = (p0 + p1) * 0.5f;
        // Perpendicular to the slanted side: radius 3 and height 4 give 0.8 outward and 0.6 up.
        auto slope = [&](float phi) { return glm::normalize(glm::vec3(height * std::sin(phi), radius, height * std::cos(phi))); };
        // The tip is a new vertex for each segment, with the normal and u of the segment's middle,
        // as one shared tip could hold only one of each.
        b.Tri(b.V(Around(radius, p0, y0), slope(p0), {1.f - u0, 0.f}), b.V(Around(radius, p1, y0), slope(p1), {1.f - u1, 0.f}),
              b.V({0.f, y1, 0.f}, slope(pm), {1.f - (u0 + u1) * 0.5f, 1.f}));
    }
    Disc(b, radius, y0, segments, false);
    return b.Done(!smooth);
}

MeshPtr Primitives::Quad(float width, float height) {
    Builder b("quad");
    const float x = width * 0.5f, y = height * 0.5f;
    // This corner order makes the front face -z, with u growing along +x.
    b.FlatQuad({-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0});
    return b.Done(false);
}

MeshPtr Primitives::Plane(float width, float depth) {
    Builder b("plane");
    const float x = width * 0.5f, z = depth * 0.5f;
    // The front faces +y; u grows along +x and v along +z.
    b.FlatQuad({-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, {0, 0}, {0, 1}, {1, 1}, {1, 0});
    return b.Done(false);
}

MeshPtr Primitives::CurvedSlab(float innerRadius, float outerRadius, float height, float arcDegrees, int segments,
                               bool smooth) {
    innerRadius = std::max(innerRadius, 0.f);
    outerRadius = std::max(outerRadius, innerRadius + 1e-3f);
    arcDegrees = std::clamp(arcDegrees, 0.1f, 360.f);
    const bool fullRing = arcDegrees >= 360.f;
    // One segment per started 10 degrees: an arc of 40 gives 4, and 45 gives 5.
    if (segments <= 0) segments = std::max(1, static_cast<int>(std::ceil(arcDegrees / 10.f)));
    // The arc is centred on +z: 40 degrees run from -20 to 20.
    const float a0 = glm::radians(-arcDegrees * 0.5f);
    const float a1 = glm::radians(arcDegrees * 0.5f);
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    const bool hollow = innerRadius > 0.f;
    Builder b("slab");

    auto angle = [&](int j) { return a0 + (a1 - a0) * static_cast<float>(j) / static_cast<float>(segments); };
    auto u = [&](int j) { return static_cast<float>(j) / static_cast<float>(segments); };
    // Top and bottom: rings of inner and outer corners.
    for (int side = 0; side < 2; ++side) {
        const bool top = side == 0;
        const float y = top ? y1 : y0;
        const glm::vec3 n{0.f, top ? 1.f : -1.f, 0.f};
        for (int j = 0; j < segments; ++j) {
            const float p = angle(j), q = angle(j + 1);
            const std::uint32_t o0 = b.V(Around(outerRadius, p, y), n, {u(j), 1.f});
            const std::uint32_t o1 = b.V(Around(outerRadius, q, y), n, {u(j + 1), 1.f});
            if (hollow) {
                const std::uint32_t i0 = b.V(Around(innerRadius, p, y), n, {u(j), 0.f});
                const std::uint32_t i1 = b.V(Around(innerRadius, q, y), n, {u(j + 1), 0.f});
                if (top) b.QuadIdx(i0, o0, o1, i1);
                else b.QuadIdx(i0, i1, o1, o0);
            } else {
                // Without an inner radius the cap is a fan, and each segment has its own centre
                // vertex so that u can follow the segment.
                const std::uint32_t c = b.V({0.f, y, 0.f}, n, {u(j), 0.f});
                if (top) b.Tri(c, o0, o1);
                else b.Tri(c, o1, o0);
            }
        }
    }
    // Outer and inner walls.
    for (int wall = 0; wall < (hollow ? 2 : 1); ++wall) {
        const bool outer = wall == 0;
        const float r = outer ? outerRadius : innerRadius;
        std::vector<std::uint32_t> lo, hi;
        for (int j = 0; j <= segments; ++j) {
            // The inner wall faces the axis, so its normal is turned round here and its winding
            // below.
            const glm::vec3 n = Radial(angle(j)) * (outer ? 1.f : -1.f);
            lo.push_back(b.V(Around(r, angle(j), y0), n, {u(j), 0.f}));
            hi.push_back(b.V(Around(r, angle(j), y1), n, {u(j), 1.f}));
        }
        for (size_t j = 0; j < static_cast<size_t>(segments); ++j) {
            if (outer) b.QuadIdx(lo[j], lo[j + 1], hi[j + 1], hi[j]);
            else b.QuadIdx(lo[j], hi[j], hi[j + 1], lo[j + 1]);
        }
    }
    // End faces of an open arc.
    if (!fullRing) {
        // A full ring closes on itself and has no ends. With an inner radius of 0 these faces
        // start at the axis.
        for (int end = 0; end < 2; ++end) {
            const float p = end == 0 ? a0 : a1;
            const glm::vec3 ib = Around(innerRadius, p, y0), it = Around(innerRadius, p, y1);
            const glm::vec3 ob = Around(outerRadius, p, y0), ot = Around(outerRadius, p, y1);
            if (end == 0) b.FlatQuad(ib, ob, ot, it, {0, 0}, {1, 0}, {1, 1}, {0, 1});
            else b.FlatQuad(ib, it, ot, ob, {0, 0}, {0, 1}, {1, 1}, {1, 0});
        }
    }
    return b.Done(!smooth);
}

}  // namespace rt
