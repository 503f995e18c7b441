// A named clip asset: keyframe curves on an object's parts (position, Euler rotation and scale of
// the object or a child by path, and the colour of a renderer's material), with a wrap mode.
//
// Authored two ways: in code with AnimationClip::Builder, or as data (AnimationClipData, filled by
// the content loader through reflection) turned into a clip by FromData, which checks it.
#pragma once

#include "runtime/anim/AnimationCurve.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class WrapMode {
    Default,       // the clip's own mode, else the Animation's, else Once
    Once,          // stops at its end; the pose of its last frame stays
    Loop,          // starts over
    PingPong,      // back and forth
    ClampForever,  // holds its last frame and keeps playing
};

enum class AnimProperty {
    PositionX, PositionY, PositionZ,
    RotationX, RotationY, RotationZ,  // Euler angles in degrees, local
    ScaleX, ScaleY, ScaleZ,
    ColorR, ColorG, ColorB, ColorA,   // the renderer's own material colour
};

struct ClipCurve {
    std::string path;  // child path from the animated object ("" for itself, "Arm/Hand")
    AnimProperty property = AnimProperty::PositionX;
    AnimationCurve curve;
};

// --- Data form, as the content files hold it.
struct AnimationKeyData {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;
};

struct AnimationCurveData {
    std::string path;
    std::string property;                 // "position.x", "rotation.y", "scale.z", "color.a", ...
    std::string interpolation = "smooth";  // "smooth" (hermite through the points), "hermite", "linear", "constant"
    std::vector<AnimationKeyData> keys;
};

struct AnimationClipData {
    std::string name;
    std::string wrapMode = "default";  // "default", "once", "loop", "pingpong", "clampforever"
    float length = 0.f;                // 0: the last key's time
    std::vector<AnimationCurveData> curves;
};

class AnimationClip;
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

class AnimationClip {
public:
    std::string name;
    WrapMode wrapMode = WrapMode::Default;
    std::vector<ClipCurve> curves;

    float length() const { return length_; }

    class Builder {
    public:
        explicit Builder(std::string name);
        Builder& Wrap(WrapMode mode);
        // Longer than the last key (a pause at the end).
        Builder& Length(float seconds);
        // A curve from (time, value) points; smooth hermite unless told otherwise.
        Builder& Curve(std::string path, AnimProperty property, std::vector<std::pair<float, float>> points,
                       CurveInterpolation interpolation = CurveInterpolation::Hermite, bool smooth = true);
        Builder& Curve(std::string path, AnimProperty property, AnimationCurve curve);
        AnimationClipPtr Build();

    private:
        std::shared_ptr<AnimationClip> clip_;
        float length_ = 0.f;
    };

    // A checked clip from data, or null with `error` naming what is wrong.
    static AnimationClipPtr FromData(const AnimationClipData& data, std::string& error);
    static bool ParseProperty(std::string_view text, AnimProperty& out);
    static bool ParseWrapMode(std::string_view text, WrapMode& out);

    // The run's library of clip assets, by name (a later clip of a name replaces the earlier).
    static void Register(AnimationClipPtr clip);
    static AnimationClipPtr Find(std::string_view name);

private:
    float length_ = 0.f;
};

}  // namespace rt
