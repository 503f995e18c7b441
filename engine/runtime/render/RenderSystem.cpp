// Assembling and drawing each frame.
#include "runtime/render/RenderSystem.h"

#include "runtime/platform/Screen.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/NullBackend.h"
#include "runtime/render/RenderSettings.h"
#include "runtime/scene/GameObject.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <array>

namespace rt {
namespace {

// Turns the registered scene objects into one RenderFrame and passes it to the backend. DrawWorld
// builds the frame, then draws the world and the interface quads; DrawOverlay reuses the size left
// in frame_, so it relies on DrawWorld having run before it. The lists hold raw pointers without
// owning them, so an object must be removed before it is destroyed. Cameras, lights and settings
// keep their order of registration, which decides the main one, while mesh renderers are moved
// about for quick removal.
glm::vec3 ToVec3(Color c) { return {c.r, c.g, c.b}; }

template <class T>
void EraseValue(std::vector<T*>& list, T* value) {
    if (auto it = std::find(list.begin(), list.end(), value); it != list.end()) list.erase(it);
}

// Planes (normal pointing inwards, offset) of the view volume, from the combined matrix.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    // glm indexes a matrix by column first, so a row is gathered across the four columns.
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    // A point is in view while each of its clip coordinates lies between -w and w. Row 3 plus row
    // 0 gives w + x, which is negative beyond the left plane; the others follow in the same way.
    std::array<glm::vec4, 6> p = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                  row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    // With normals of unit length the plane equation gives a distance in world units, which can be
    // compared with a radius.
    for (glm::vec4& plane : p) plane /= glm::length(glm::vec3(plane));
    return p;
}

bool SphereOutside(const std::array<glm::vec4, 6>& planes, glm::vec3 c, float r) {
    // One plane with the whole sphere behind it is enough to reject it: at radius 0.5 a distance
    // of -0.6 is outside, -0.4 is kept. A sphere near a corner may pass although it is out of
    // view, which costs a draw but hides nothing.
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return true;
    return false;
}

}  // namespace

RenderSystem::RenderSystem() : backend_(std::make_unique<NullBackend>()) {}
RenderSystem::~RenderSystem() = default;

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    // Keeps backend_ non-null, as the drawing methods and backend() dereference it without a
    // check.
    backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

void RenderSystem::DrawWorld() {
    if (!backend_->drawsFrames()) return;
    BuildFrame();
    backend_->DrawWorld(frame_);
    backend_->DrawQuads(DrawList::Interface(), frame_.width, frame_.height);
}

void RenderSystem::DrawOverlay() {
    if (backend_->drawsFrames()) backend_->DrawQuads(DrawList::Overlay(), frame_.width, frame_.height);
}

Camera* RenderSystem::mainCamera() const {
    // The first camera with the tag wins; without a tagged one, the camera registered first.
    for (Camera* c : cameras_)
        if (c->CompareTag("MainCamera")) return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

Light* RenderSystem::mainLight() const { return lights_.empty() ? nullptr : lights_.front(); }
RenderSettings* RenderSystem::settings() const { return settings_.empty() ? nullptr : settings_.front(); }

const RenderFrame& RenderSystem::BuildFrame() {
    static const RenderSettings kDefaults;
    RenderFrame& f = frame_;
    f.width = Screen::width();
    f.height = Screen::height();
    f.opaque.clear();
    f.transparent.clear();
    f.culled = 0;
    f.billboards = &DrawList::Billboards();

    const RenderSettings& s = settings() ? *settings() : kDefaults;
    f.clearColor = s.clearColor.ToVec4();
    f.ambient = ToVec3(s.ambientLight);
    // Fog needs a range of positive length, so an end at or before the start turns it off.
    f.fog = s.fog && s.fogEndDistance > s.fogStartDistance;
    f.fogColor = ToVec3(s.fogColor);
    f.fogStart = s.fogStartDistance;
    f.fogEnd = s.fogEndDistance;
    if (const Light* l = mainLight()) {
        f.lightDirection = glm::normalize(l->transform().forward());
        f.lightColor = ToVec3(l->color) * l->intensity;
    } else {
        // No light in the scene: a soft key light from above, behind the viewer's left shoulder.
        f.lightDirection = glm::normalize(glm::vec3(0.4f, -0.8f, 0.45f));
        f.lightColor = glm::vec3(0.8f);
    }

    Camera* cam = mainCamera();
    f.hasCamera = cam != nullptr;
    // The camera fields keep their earlier values here, so a reader must check hasCamera first.
    if (!cam) return f;
    const Transform& ct = cam->transform();
    f.view = cam->viewMatrix();
    f.projection = cam->projectionMatrix();
    f.viewProjection = f.projection * f.view;
    f.cameraPosition = ct.position();
    f.cameraRight = ct.right();
    f.cameraUp = ct.up();
    f.cameraForward = ct.forward();
    const auto planes = FrustumPlanes(f.viewProjection);

    for (MeshRenderer* r : renderers_) {
        const Mesh* mesh = r->mesh.get();
        if (!mesh || mesh->indices.empty()) continue;
        const Material* mat = r->DrawnMaterial();
        DrawItem item;
        item.model = r->transform().localToWorldMatrix();
        glm::mat3 linear(item.model);
        // The longest axis scales the radius, so the sphere still encloses an unevenly scaled
        // mesh: scales 1, 3 and 2 with radius 0.5 give 1.5.
        const float scale = std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
        const glm::vec3 center = glm::vec3(item.model * glm::vec4(mesh->boundsCenter(), 1.f));
        if (SphereOutside(planes, center, mesh->boundsRadius() * scale)) {
            ++f.culled;
            continue;
        }
        item.material = mat;
        item.farthest = glm::length(center - f.cameraPosition) + mesh->boundsRadius() * scale;
        // A stretched shape is drawn as the shape, stretched.
        item.mesh = &mesh->DrawnAs(item.stretch);
        // Culling above used the bounds of the renderer's own mesh. Scaling the columns equals
        // applying the stretch before the model, so the determinant and normals below match what
        // is drawn.
        if (item.mesh != mesh) {
            linear[0] *= item.stretch.x;
            linear[1] *= item.stretch.y;
            linear[2] *= item.stretch.z;
        }
        const float det = glm::determinant(linear);
        // An odd number of negative axes gives a negative determinant; two negative axes cancel
        // out and keep the winding.
        item.mirrored = det < 0.f;
        // The inverse transpose keeps normals perpendicular to unevenly scaled surfaces. A mesh
        // flattened to almost no volume has no usable inverse, so its plain matrix is taken.
        item.normalMatrix = std::abs(det) > 1e-12f ? glm::transpose(glm::inverse(linear)) : linear;
        item.color = mat->color.ToVec4() * r->color.ToVec4();
        item.depth = glm::dot(center - f.cameraPosition, f.cameraForward);
        // The combined size of both lists is a number unique to each item kept, which makes the
        // sort order complete.
        item.sequence = static_cast<unsigned>(f.opaque.size() + f.transparent.size());
        (mat->blend == Material::Blend::Opaque ? f.opaque : f.transparent).push_back(item);
    }
    // Opaque items sharing material, mesh and winding become neighbours (one instanced draw),
    // front to back among them so the depth test rejects hidden pixels early. Blending needs
    // back to front.
    std::sort(f.opaque.begin(), f.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        // Pointer order has no meaning of its own; it merely brings equal materials and meshes
        // together.
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
        return a.depth != b.depth ? a.depth < b.depth : a.sequence < b.sequence;
    });
    // (std::sort with a tie-break rather than stable_sort, which allocates each frame.)
    std::sort(f.transparent.begin(), f.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.sequence < b.sequence;
    });
    return f;
}

void RenderSystem::Add(MeshRenderer* r) {
    // An index of 0 or more marks a renderer already in the list, so a second Add does nothing.
    if (r->systemIndex >= 0) return;
    r->systemIndex = static_cast<int>(renderers_.size());
    renderers_.push_back(r);
}

void RenderSystem::Remove(MeshRenderer* r) {
    const int i = r->systemIndex;
    // The slot must really hold this renderer, otherwise the swap below would drop another one.
    if (i < 0 || i >= static_cast<int>(renderers_.size()) || renderers_[static_cast<size_t>(i)] != r) return;
    // The last renderer fills the gap and learns its new index: removing 1 of four moves 3 to 1.
    // If `r` is itself the last, it is written onto itself, which is why its index is reset at the
    // very end.
    renderers_[static_cast<size_t>(i)] = renderers_.back();
    renderers_[static_cast<size_t>(i)]->systemIndex = i;
    renderers_.pop_back();
    r->systemIndex = -1;
}

void RenderSystem::Add(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void RenderSystem::Remove(Camera* c) { EraseValue(cameras_, c); }
void RenderSystem::Add(Light* l) {
    if (std::find(lights_.begin(), lights_.end(), l) == lights_.end()) lights_.push_back(l);
}
void RenderSystem::Remove(Light* l) { EraseValue(lights_, l); }
void RenderSystem::Add(RenderSettings* s) {
    if (std::find(settings_.begin(), settings_.end(), s) == settings_.end()) settings_.push_back(s);
}
void RenderSystem::Remove(RenderSettings* s) { EraseValue(settings_, s); }

}  // namespace rt
