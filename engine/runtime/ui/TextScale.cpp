// The interface's text scale.
#include "runtime/ui/TextScale.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {
float g_factor = 1.f;
}

float TextScale::factor() { return g_factor; }
void TextScale::Set(float factor) { g_factor = std::isfinite(factor) ? std::clamp(factor, 0.5f, 3.f) : 1.f; }

}  // namespace rt
