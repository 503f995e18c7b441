// Keyframe curve evaluation.
#include "runtime/anim/AnimationCurve.h"

#include <algorithm>

namespace rt {

// Finds the pair of keys around a time by binary search and blends them, and can derive the
// tangents that the cubic blend uses. Both methods rely on the keys being sorted by time and
// neither checks it. Tangents are stored in the keys, so SmoothTangents has to run again after an
// edit if they are to follow it.
float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.f;
    if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The first key later than t: with keys at 0, 1 and 3 and t = 1, next is the key at 3 and u is
    // 0, which gives exactly the value of the key at 1.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float span = k1.time - k0.time;
    if (span <= 0.f) return k1.value;
    const float u = (t - k0.time) / span;
    switch (interpolation) {
        case CurveInterpolation::Constant: return k0.value;
        case CurveInterpolation::Linear: return k0.value + (k1.value - k0.value) * u;
        case CurveInterpolation::Hermite:
        default: {
            const float u2 = u * u, u3 = u2 * u;
            const float h00 = 2.f * u3 - 3.f * u2 + 1.f;
            const float h10 = u3 - 2.f * u2 + u;
            const float h01 = -2.f * u3 + 3.f * u2;
            const float h11 = u3 - u2;
            // Tangents are slopes per unit of time while u runs from 0 to 1, so each is scaled by
            // span.
            return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
        }
    }
}

void AnimationCurve::SmoothTangents() {
    const size_t n = keys.size();
    if (n < 2) return;
    auto slope = [this](size_t a, size_t b) {
        const float dt = keys[b].time - keys[a].time;
        return dt > 0.f ? (keys[b].value - keys[a].value) / dt : 0.f;
    };
    for (size_t i = 0; i < n; ++i) {
        const float s = i == 0 ? slope(0, 1) : i == n - 1 ? slope(n - 2, n - 1) : slope(i - 1, i + 1);
        keys[i].inTangent = keys[i].outTangent = s;
    }
}

}  // namespace rt
