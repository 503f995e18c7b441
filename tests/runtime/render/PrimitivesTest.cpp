// Generated meshes: closed and outward-facing solids with the volumes they should enclose, unit
// normals that agree with the winding, the slab's extent, and parametric mesh names.
#include "runtime/log/Log.h"
#include "runtime/render/Assets.h"
#include "runtime/render/Primitives.h"
#include "runtime/scene/Engine.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <map>
#include <tuple>

namespace {

// Builds generated shapes and checks them as geometry, not against stored vertex lists. The
// helpers walk a finished mesh's index list three at a time: one pairs up directed edges to show
// the surface is closed, one sums signed tetrahedra into a volume, and one compares vertex normals
// with the winding. The volume is only meaningful for a closed surface, so the solids go through
// the edge check too. The later tests cover what these helpers can't see: texture coordinates,
// vertex sharing, bounds, and meshes built from a text recipe.
constexpr float kPi = 3.14159265358979f;

// Positions welded on a fine grid so that seams count as shared edges.
std::tuple<long, long, long> Key(glm::vec3 p) {
    // Rounds to steps of 0.0001, so 0.50001 and 0.5 both become 5000 and small float differences
    // between duplicated seam vertices vanish.
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Every directed edge once, each with its reverse: closed, and every face wound the same way.
bool ClosedAndConsistent(const rt::Mesh& m, std::string& why) {
    std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
    for (size_t t = 0; t < m.indices.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            const auto a = Key(m.vertices[m.indices[t + k]].position);
            const auto b = Key(m.vertices[m.indices[t + (k + 1) % 3]].position);
            // An edge whose ends weld to one key has no direction to pair up, so it is not
            // counted.
            if (a == b) continue;
            ++edges[{a, b}];
        }
    for (const auto& [e, n] : edges) {
        // Two neighbours wound alike cross their shared edge in opposite directions. A count of 2
        // therefore means a flipped neighbour or a doubled face.
        if (n != 1) {
            why = "a directed edge is used " + std::to_string(n) + " times";
            return false;
        }
        if (!edges.count({e.second, e.first})) {
            why = "an edge has no neighbour across it (a hole)";
            return false;
        }
    }
    // A mesh without indices also gets here and passes; the volume check is what rejects it among
    // the solids.
    return true;
}

// Positive and equal to the enclosed volume only when every face points outwards.
float SignedVolume(const rt::Mesh& m) {
    double v = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                        c = m.vertices[m.indices[t + 2]].position;
        // Signed volume of the tetrahedron from the origin to this triangle. In a centred 1 x 2 x
        // 3 box an x face has area 6 at distance 0.5 and adds 6 * 0.5 / 3 = 1; the other faces
        // also add 1 each, giving 6.
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

// Returns void because the fatal ASSERT macros need it. A failure leaves this helper only, so the
// calling test carries on with its next check.
void ExpectNormalsAgreeWithWinding(const rt::Mesh& m) {
    for (const rt::Vertex& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const rt::Vertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &c = m.vertices[m.indices[t + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // A sliver's cross product is too short to give a reliable direction.
        if (glm::length(face) < 1e-9f) continue;
        // Asks only for the same side, not for equality, because smooth normals lean away from the
        // face they belong to.
        for (const rt::Vertex* v : {&a, &b, &c}) ASSERT_GT(glm::dot(face, v->normal), 0.f) << m.name << " triangle " << t / 3;
    }
}

// Area of a regular polygon with its corners at radius r, as one triangle per side: 12 sides at r
// = 0.5 give 0.5 * 12 * 0.25 * sin(30°) = 0.75.
float PolygonArea(float r, int sides) { return 0.5f * static_cast<float>(sides) * r * r * std::sin(2.f * kPi / static_cast<float>(sides)); }

struct SolidCase {
    const char* label;
    rt::MeshPtr mesh;
    float volume;
    // Tight where the expected volume is that of the faceted mesh itself, loose where it is that
    // of the ideal round shape: 24 sides alone cost a circle about 1.1% of its area.
    float tolerance;  // relative
};

TEST(Primitives, SolidsAreClosedOutwardAndEncloseTheirVolume) {
    const float slabArc = glm::radians(60.f);
    // The slab's six segments span 10 degrees each, and each cross-section is an outer triangle
    // minus an inner one: 0.5 * 6 * (9 - 4) * sin(10°) * 0.4 is about 1.042. The capsule's 2 is
    // its overall height, leaving a straight part of 2 - 2 * 0.5 = 1 between the half spheres.
    const SolidCase cases[] = {
        {"box", rt::Primitives::Box({1.f, 2.f, 3.f}), 6.f, 1e-4f},
        {"sphere flat", rt::Primitives::Sphere(0.5f, 24, 16), 4.f / 3.f * kPi * 0.125f, 0.04f},
        {"sphere smooth", rt::Primitives::Sphere(1.f, 24, 16, true), 4.f / 3.f * kPi, 0.04f},
        {"cylinder", rt::Primitives::Cylinder(0.5f, 2.f, 12), PolygonArea(0.5f, 12) * 2.f, 1e-4f},
        {"cylinder smooth", rt::Primitives::Cylinder(1.f, 1.f, 8, true), PolygonArea(1.f, 8), 1e-4f},
        {"cone", rt::Primitives::Cone(0.5f, 1.f, 10), PolygonArea(0.5f, 10) / 3.f, 1e-4f},
        {"capsule", rt::Primitives::Capsule(0.5f, 2.f, 24, 8),
         kPi * 0.25f * 1.f + 4.f / 3.f * kPi * 0.125f, 0.04f},
        {"slab", rt::Primitives::CurvedSlab(2.f, 3.f, 0.4f, 60.f, 6),
         0.5f * 6.f * (9.f - 4.f) * std::sin(slabArc / 6.f) * 0.4f, 1e-4f},
        {"slab wedge", rt::Primitives::CurvedSlab(0.f, 1.f, 1.f, 90.f, 3),
         0.5f * 3.f * std::sin(glm::radians(30.f)), 1e-4f},
        {"slab ring", rt::Primitives::CurvedSlab(1.f, 2.f, 1.f, 360.f, 16),
         PolygonArea(2.f, 16) - PolygonArea(1.f, 16), 1e-4f},
    };
    for (const SolidCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::string why;
        EXPECT_TRUE(ClosedAndConsistent(*c.mesh, why)) << why;
        EXPECT_NEAR(SignedVolume(*c.mesh), c.volume, c.volume * c.tolerance);
        ExpectNormalsAgreeWithWinding(*c.mesh);
    }
}

// Where something fills a cylinder (the wall inside the tower's trim band), its ends are rings:
// only the band's rim is drawn, and it shows the texture as the whole end did.
TEST(Primitives, ACylinderWithAHoleHasRingsForEnds) {
    const rt::MeshPtr whole = rt::Primitives::Cylinder(2.f, 1.f, 16, true);
    const rt::MeshPtr ring = rt::Primitives::Cylinder(2.f, 1.f, 16, true, 1.5f);
    auto topArea = [](const rt::Mesh& m) {
        float area = 0.f;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const rt::Vertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &c = m.vertices[m.indices[t + 2]];
            // Keeps only the upper end: side normals have y near 0 and the lower end's point down.
            if (a.normal.y < 0.99f || b.normal.y < 0.99f || c.normal.y < 0.99f) continue;
            area += 0.5f * glm::length(glm::cross(b.position - a.position, c.position - a.position));
        }
        return area;
    };
    EXPECT_NEAR(topArea(*whole), PolygonArea(2.f, 16), 1e-3f);
    // 16 sides give about 12.246 for the whole end and 6.888 for the hole, so the ring keeps about
    // 5.358.
    EXPECT_NEAR(topArea(*ring), PolygonArea(2.f, 16) - PolygonArea(1.5f, 16), 1e-3f);
    // A place on an end has the whole end's texture coordinates there (the disc's centre at 0.5,
    // its rim 0.5 away).
    for (const rt::Mesh* m : {whole.get(), ring.get()})
        for (const rt::Vertex& v : m->vertices) {
            if (std::abs(v.normal.y) < 0.99f) continue;
            if (m == ring.get()) {
                // Also rules out a leftover centre vertex, which would lie at radius 0.
                EXPECT_GE(glm::length(glm::vec2(v.position.x, v.position.z)), 1.5f - 1e-4f);
            }
            // The factor is 0.5 / radius 2. The hole's edge at x = 1.5 must map to 0.875; a ring
            // textured by its own width would give something else.
            EXPECT_NEAR(v.uv.x, 0.5f + 0.25f * v.position.x, 1e-5f);
            EXPECT_NEAR(v.uv.y, 0.5f + 0.25f * v.position.z, 1e-5f);
        }
    ExpectNormalsAgreeWithWinding(*ring);
}

TEST(Primitives, FlatMeshesHaveFaceNormalsAndOwnVertices) {
    const rt::MeshPtr box = rt::Primitives::Box();
    // Six faces with four corners each: a corner is not shared between faces, since each face
    // needs its own normal there.
    EXPECT_EQ(box->vertices.size(), 24u);
    EXPECT_EQ(box->triangleCount(), 12);
    const rt::MeshPtr sphere = rt::Primitives::Sphere(0.5f, 8, 4);
    // Three vertices per triangle, and none of the collapsed pole triangles.
    EXPECT_EQ(sphere->vertices.size(), sphere->indices.size());
    // The two pole rows have one triangle per sector and the two middle rows have two: 8 * (1 + 2
    // + 2 + 1) = 48.
    EXPECT_EQ(sphere->triangleCount(), 8 * 2 * (4 - 1));
    for (size_t t = 0; t < sphere->indices.size(); t += 3)
        EXPECT_EQ(sphere->vertices[t].normal, sphere->vertices[t + 2].normal);
    const rt::MeshPtr smooth = rt::Primitives::Sphere(0.5f, 8, 4, true);
    // Fewer vertices than indices shows that triangles share them, which smooth shading allows.
    EXPECT_LT(smooth->vertices.size(), smooth->indices.size());
    for (const rt::Vertex& v : smooth->vertices) EXPECT_NEAR(glm::dot(v.normal, glm::normalize(v.position)), 1.f, 1e-4f);
}

TEST(Primitives, QuadAndPlaneFaceTheirDocumentedWays) {
    const rt::MeshPtr quad = rt::Primitives::Quad(2.f, 1.f);
    for (const rt::Vertex& v : quad->vertices) {
        EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
        // Not mirrored for a viewer on -z: u grows with x, v with y.
        EXPECT_FLOAT_EQ(v.uv.x, v.position.x > 0 ? 1.f : 0.f);
        EXPECT_FLOAT_EQ(v.uv.y, v.position.y > 0 ? 1.f : 0.f);
    }
    EXPECT_EQ(quad->boundsMax, glm::vec3(1.f, 0.5f, 0.f));
    ExpectNormalsAgreeWithWinding(*quad);
    const rt::MeshPtr plane = rt::Primitives::Plane(4.f, 2.f);
    for (const rt::Vertex& v : plane->vertices) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
    ExpectNormalsAgreeWithWinding(*plane);
}

TEST(Primitives, SlabStaysWithinItsRingArcAndHeight) {
    const float inner = 2.f, outer = 3.2f, height = 0.5f, arc = 90.f;
    const rt::MeshPtr slab = rt::Primitives::CurvedSlab(inner, outer, height, arc, 6);
    for (const rt::Vertex& v : slab->vertices) {
        const float r = std::hypot(v.position.x, v.position.z);
        // Holds for vertices only: the straight inner chords between them dip below the inner
        // radius.
        EXPECT_GE(r, inner - 1e-4f);
        EXPECT_LE(r, outer + 1e-4f);
        EXPECT_LE(std::abs(v.position.y), height * 0.5f + 1e-5f);
        // Centred on +z: a positive angle turns toward +x.
        EXPECT_LE(std::abs(glm::degrees(std::atan2(v.position.x, v.position.z))), arc * 0.5f + 1e-3f);
    }
    const float s = std::sin(glm::radians(45.f)), c = std::cos(glm::radians(45.f));
    EXPECT_NEAR(slab->boundsMin.x, -outer * s, 1e-4f);
    EXPECT_NEAR(slab->boundsMax.x, outer * s, 1e-4f);
    // The lowest z is at the inner corners of the arc's ends, 2 * cos(45°) = 1.414, not at the
    // inner radius itself.
    EXPECT_NEAR(slab->boundsMin.z, inner * c, 1e-4f);
    // Reaches the full outer radius because six segments of 15 degrees put a vertex exactly on +z.
    // With five, the middle chord's ends would stop at 3.2 * cos(9°), about 3.161.
    EXPECT_NEAR(slab->boundsMax.z, outer, 1e-4f);
    EXPECT_NEAR(slab->boundsMax.y - slab->boundsMin.y, height, 1e-5f);
}

TEST(Primitives, ParametricMeshNamesBuildAndAreShared) {
    rt::Engine engine;
    const rt::MeshPtr a = rt::Assets::GetMesh("slab(inner=2, outer=3, height=0.4, arc=40)");
    ASSERT_TRUE(a);
    EXPECT_NEAR(a->boundsMax.z, 3.f, 1e-4f);
    EXPECT_NEAR(a->boundsMax.y, 0.2f, 1e-5f);
    // Compares pointers, so the second request must return the same mesh and not an equal rebuild.
    EXPECT_EQ(rt::Assets::GetMesh("slab(inner=2, outer=3, height=0.4, arc=40)"), a);
    const rt::MeshPtr box = rt::Assets::GetMesh("box(x=2, y=1, z=4)");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->boundsMax, glm::vec3(1.f, 0.5f, 2.f));
    EXPECT_TRUE(rt::Assets::GetMesh("sphere"));

    // Starts after the good names, so only the failing ones below are counted.
    rt::LogCapture log;
    // In order: unknown shape, empty value, non-numeric value, missing bracket, unknown parameter,
    // repeated parameter, and a number too large for a float.
    for (const char* bad : {"pyramid", "box(size=)", "box(size=big)", "slab(inner=2, outer=3", "sphere(radius=1, colour=2)",
                            "box(x=1, x=2)", "cone(radius=1e999)"}) {
        EXPECT_FALSE(rt::Assets::GetMesh(bad)) << bad;
        EXPECT_FALSE(rt::Assets::GetMesh(bad)) << bad;
    }
    // Each bad name is reported once, however often it is asked for.
    EXPECT_EQ(log.Lines().size(), 7u);
}

}  // namespace
