// Per-frame lists of things to draw that any runtime module can fill: screen-space quads for the
// interface and the GUI overlay, and camera-facing quads (particles) in the world. They belong to
// the running engine, which empties them after each frame's drawing steps, drawn or not.
#pragma once

#include "runtime/render/Texture.h"
#include "runtime/scene/Color.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace rt {

struct Quad2D {
    glm::vec2 min{0.f};  // pixels, origin at the lower left of the window
    glm::vec2 max{0.f};
    glm::vec2 uvMin{0.f};
    glm::vec2 uvMax{1.f};
    Color color;
    TexturePtr texture;  // null: plain colour
};

struct Billboard {
    glm::vec3 position{0.f};  // world
    glm::vec2 size{1.f};
    float rotationDegrees = 0.f;
    Color color;
    TexturePtr texture;  // null: a soft round dot
    bool additive = false;
};

class DrawList {
public:
    // The interface canvas, drawn after the world.
    static std::vector<Quad2D>& Interface();
    // The GUI pass, drawn in front of everything (the full-screen fade).
    static std::vector<Quad2D>& Overlay();
    static std::vector<Billboard>& Billboards();
    // The engine's end of the drawing steps.
    static void ClearAll();
};

}  // namespace rt
