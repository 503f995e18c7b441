// Per-frame draw lists, kept by the running engine.
#include "runtime/render/DrawList.h"

#include "runtime/scene/Engine.h"

namespace rt {
namespace {

// Holds three vectors in the running engine's module state; the accessors return them by
// reference, to be filled and read in place.
struct Lists {
    std::vector<Quad2D> interface;
    std::vector<Quad2D> overlay;
    std::vector<Billboard> billboards;
};

Lists& L() { return Engine::Get().ModuleState<Lists>(); }

}  // namespace

std::vector<Quad2D>& DrawList::Interface() { return L().interface; }
std::vector<Quad2D>& DrawList::Overlay() { return L().overlay; }
std::vector<Billboard>& DrawList::Billboards() { return L().billboards; }

void DrawList::ClearAll() {
    Lists& l = L();
    // clear() keeps each vector's capacity, so later frames can refill without allocating.
    l.interface.clear();
    l.overlay.clear();
    l.billboards.clear();
}

}  // namespace rt
