// Immediate-mode drawing for OnGUI: textures over the screen, in front of the world and the
// interface canvases. Rectangles are in window pixels with the origin at the LOWER left (as mouse
// positions and touches), so (0, 0, Screen::width(), Screen::height()) covers the window.
// Depth orders the calls of one frame: lower depth draws in front; equal depths keep call order.
#pragma once

#include "runtime/render/Texture.h"
#include "runtime/scene/Color.h"
#include "runtime/ui/Rect.h"

namespace rt {

class Gui {
public:
    // The texture stretched over `pixels`, multiplied by `color`. A null texture draws plain colour.
    static void DrawTexture(const Rect& pixels, const TexturePtr& texture, Color color = Color::White());
    static int depth();
    // Applies to the calls that follow, until changed again (it is not reset between frames).
    static void SetDepth(int depth);
};

}  // namespace rt
