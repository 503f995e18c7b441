// A keyframe curve of one float over time: hermite (tangents per key), linear or stepped.
#pragma once

#include <vector>

namespace rt {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;   // slope arriving at the key (hermite)
    float outTangent = 0.f;  // slope leaving the key (hermite)
};

enum class CurveInterpolation { Hermite, Linear, Constant };

class AnimationCurve {
public:
    std::vector<Keyframe> keys;  // sorted by time
    CurveInterpolation interpolation = CurveInterpolation::Hermite;

    // The value at `time`; before the first key and after the last the end values hold.
    float Evaluate(float time) const;
    // Sets every key's tangents to the slope through its neighbours (one-sided at the ends), for
    // hermite curves authored as plain points.
    void SmoothTangents();
    float startTime() const { return keys.empty() ? 0.f : keys.front().time; }
    float endTime() const { return keys.empty() ? 0.f : keys.back().time; }
};

}  // namespace rt
