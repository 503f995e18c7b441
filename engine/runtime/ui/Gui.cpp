// Depth-ordered insertion into the overlay draw list.
#include "runtime/ui/Gui.h"

#include "runtime/render/DrawList.h"
#include "runtime/scene/Engine.h"
#include "runtime/time/Time.h"

#include <vector>

namespace rt {
namespace {
struct State {
    int depth = 0;
    // Depth of each overlay quad of this frame, index for index; quads others pushed count as 0.
    std::vector<int> depths;
    std::int64_t frame = -1;
};
State& S() { return Engine::Get().ModuleState<State>(); }
}  // namespace

int Gui::depth() { return S().depth; }
void Gui::SetDepth(int depth) { S().depth = depth; }

void Gui::DrawTexture(const Rect& pixels, const TexturePtr& texture, Color color) {
    State& s = S();
    auto& overlay = DrawList::Overlay();
    // The engine empties the overlay after each frame; a new frame or a shorter list starts afresh.
    if (s.frame != Time::frameCount() || overlay.size() < s.depths.size()) {
        s.depths.clear();
        s.frame = Time::frameCount();
    }
    s.depths.resize(overlay.size(), 0);

    // Behind every quad of lower depth, in front of those of higher or equal depth.
    size_t at = overlay.size();
    while (at > 0 && s.depths[at - 1] < s.depth) --at;

    Quad2D q;
    q.min = pixels.min();
    q.max = pixels.max();
    q.color = color;
    q.texture = texture;
    overlay.insert(overlay.begin() + static_cast<std::ptrdiff_t>(at), std::move(q));
    s.depths.insert(s.depths.begin() + static_cast<std::ptrdiff_t>(at), s.depth);
}

}  // namespace rt
