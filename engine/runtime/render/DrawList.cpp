// Per-frame draw lists.
#include "runtime/render/DrawList.h"

namespace rt {

std::vector<Quad2D>& DrawList::Interface() {
    static std::vector<Quad2D> list;
    return list;
}

std::vector<Quad2D>& DrawList::Overlay() {
    static std::vector<Quad2D> list;
    return list;
}

std::vector<Billboard>& DrawList::Billboards() {
    static std::vector<Billboard> list;
    return list;
}

void DrawList::ClearAll() {
    Interface().clear();
    Overlay().clear();
    Billboards().clear();
}

}  // namespace rt
