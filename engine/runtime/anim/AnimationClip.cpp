// Clip assets: building in code, checking data, and the library of clips by name.
#include "runtime/anim/AnimationClip.h"

#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace rt {
namespace {

// Builds clips from code or from data and keeps them in a library by name. Both routes meet in the
// Builder: FromData checks each field, feeds the Builder and returns what Build gives, so the
// clip's length is worked out in one place. Neither route puts the clip in the library; Find sees
// it only after Register. The reflection entries below are made while static objects are
// initialised, as a side effect of setting this constant.
const bool registered =
    RegisterStruct<AnimationKeyData>("AnimationKey")
        .Field("time", &AnimationKeyData::time)
        .Field("value", &AnimationKeyData::value)
        .Field("inTangent", &AnimationKeyData::inTangent)
        .Field("outTangent", &AnimationKeyData::outTangent)
        .Done() &&
    RegisterStruct<AnimationCurveData>("AnimationCurve")
        .Field("path", &AnimationCurveData::path)
        .Field("property", &AnimationCurveData::property)
        .Field("interpolation", &AnimationCurveData::interpolation)
        .Field("keys", &AnimationCurveData::keys)
        .Done() &&
    RegisterStruct<AnimationClipData>("AnimationClip")
        .Field("name", &AnimationClipData::name)
        .Field("wrapMode", &AnimationClipData::wrapMode)
        .Field("length", &AnimationClipData::length)
        .Field("curves", &AnimationClipData::curves)
        .Done() &&
    RegisterEnum<WrapMode>("WrapMode",
                           {{"Default", 0}, {"Once", 1}, {"Loop", 2}, {"PingPong", 3}, {"ClampForever", 4}});

struct ClipLibrary {
    // The transparent comparator lets Find search with a string_view without building a
    // std::string.
    std::map<std::string, AnimationClipPtr, std::less<>> clips;
};

std::map<std::string, AnimationClipPtr, std::less<>>& Library() { return Engine::Get().ModuleState<ClipLibrary>().clips; }

// Starts from 0, so a clip without curves gets 0; curves ending at 0.8 and 1.5 give 1.5.
float LastKeyTime(const std::vector<ClipCurve>& curves) {
    float end = 0.f;
    for (const ClipCurve& c : curves) end = std::max(end, c.curve.endTime());
    return end;
}

}  // namespace

AnimationClip::Builder::Builder(std::string name) : clip_(std::make_shared<AnimationClip>()) {
    clip_->name = std::move(name);
}

AnimationClip::Builder& AnimationClip::Builder::Wrap(WrapMode mode) {
    clip_->wrapMode = mode;
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::Length(float seconds) {
    length_ = seconds;
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::Curve(std::string path, AnimProperty property,
                                                      std::vector<std::pair<float, float>> points,
                                                      CurveInterpolation interpolation, bool smooth) {
    AnimationCurve curve;
    curve.interpolation = interpolation;
    for (auto [t, v] : points) curve.keys.push_back({t, v, 0.f, 0.f});
    // Stable, so points sharing a time keep the order the caller gave them.
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    // The keys were made with zero tangents, and they stay zero when `smooth` is false. This runs
    // after the sort so that tangents are worked out over keys in time order.
    if (smooth && interpolation == CurveInterpolation::Hermite) curve.SmoothTangents();
    return Curve(std::move(path), property, std::move(curve));
}

// Stores the curve as given, without sorting or checking; the points overload and FromData both
// sort the keys before calling it. A second curve for the same path and property is added beside
// the first, not put in its place.
AnimationClip::Builder& AnimationClip::Builder::Curve(std::string path, AnimProperty property, AnimationCurve curve) {
    clip_->curves.push_back({std::move(path), property, std::move(curve)});
    return *this;
}

AnimationClipPtr AnimationClip::Builder::Build() {
    // The requested length can extend the clip but not cut keys off: with a last key at 1.5,
    // Length(2) gives 2 and Length(1) gives 1.5. The clip is handed out without a copy, so the
    // builder still shares it afterwards.
    clip_->length_ = std::max(length_, LastKeyTime(clip_->curves));
    return clip_;
}

// The match is exact and case-sensitive; `out` is left untouched when it fails.
bool AnimationClip::ParseProperty(std::string_view text, AnimProperty& out) {
    static const std::pair<std::string_view, AnimProperty> names[] = {
        {"position.x", AnimProperty::PositionX}, {"position.y", AnimProperty::PositionY},
        {"position.z", AnimProperty::PositionZ}, {"rotation.x", AnimProperty::RotationX},
        {"rotation.y", AnimProperty::RotationY}, {"rotation.z", AnimProperty::RotationZ},
        {"scale.x", AnimProperty::ScaleX},       {"scale.y", AnimProperty::ScaleY},
        {"scale.z", AnimProperty::ScaleZ},       {"color.r", AnimProperty::ColorR},
        {"color.g", AnimProperty::ColorG},       {"color.b", AnimProperty::ColorB},
        {"color.a", AnimProperty::ColorA},
    };
    for (auto [n, p] : names)
        if (n == text) {
            out = p;
            return true;
        }
    return false;
}

// Takes the lower-case spellings used in clip data, so "PingPong", as registered for reflection
// above, is not accepted here.
bool AnimationClip::ParseWrapMode(std::string_view text, WrapMode& out) {
    static const std::pair<std::string_view, WrapMode> names[] = {{"default", WrapMode::Default},
                                                                   {"once", WrapMode::Once},
                                                                   {"loop", WrapMode::Loop},
                                                                   {"pingpong", WrapMode::PingPong},
                                                                   {"clampforever", WrapMode::ClampForever}};
    for (auto [n, m] : names)
        if (n == text) {
            out = m;
            return true;
        }
    return false;
}

// Stops at the first problem and returns null; `error` is written only on failure, so callers
// should test the pointer.
AnimationClipPtr AnimationClip::FromData(const AnimationClipData& data, std::string& error) {
    auto fail = [&](const std::string& what) {
        error = "clip '" + data.name + "': " + what;
        return nullptr;
    };
    // Checked ahead of the rest because the messages from `fail` identify the clip by its name.
    if (data.name.empty()) {
        error = "clip without a name";
        return nullptr;
    }
    Builder b(data.name);
    WrapMode mode{};
    if (!ParseWrapMode(data.wrapMode, mode)) return fail("unknown wrap mode '" + data.wrapMode + "'");
    b.Wrap(mode);
    // The finite test is needed as well as the sign test, since NaN < 0 is false and would pass.
    if (!std::isfinite(data.length) || data.length < 0.f) return fail("length must be a number >= 0");
    b.Length(data.length);
    for (size_t i = 0; i < data.curves.size(); ++i) {
        const AnimationCurveData& cd = data.curves[i];
        const std::string where = "curve " + std::to_string(i) + " (" + cd.path + " " + cd.property + ")";
        AnimProperty prop{};
        if (!ParseProperty(cd.property, prop)) return fail(where + ": unknown property");
        AnimationCurve curve;
        bool smooth = false;
        // "smooth" leaves the curve's default interpolation in place and only marks it for tangent
        // calculation once all keys are in.
        if (cd.interpolation == "smooth") smooth = true;
        else if (cd.interpolation == "hermite") curve.interpolation = CurveInterpolation::Hermite;
        else if (cd.interpolation == "linear") curve.interpolation = CurveInterpolation::Linear;
        else if (cd.interpolation == "constant") curve.interpolation = CurveInterpolation::Constant;
        else return fail(where + ": unknown interpolation '" + cd.interpolation + "'");
        // A curve must have a key, yet a clip with no curves at all is accepted and takes its
        // length from the data alone.
        if (cd.keys.empty()) return fail(where + ": no keys");
        for (const AnimationKeyData& k : cd.keys) {
            if (!std::isfinite(k.time) || !std::isfinite(k.value) || !std::isfinite(k.inTangent) ||
                !std::isfinite(k.outTangent) || k.time < 0.f)
                return fail(where + ": a key is not a finite number at a time >= 0");
            curve.keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
        }
        // Data may list keys in any order; they have to be sorted before the tangents are
        // smoothed.
        std::stable_sort(curve.keys.begin(), curve.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
        if (smooth) curve.SmoothTangents();
        b.Curve(cd.path, prop, std::move(curve));
    }
    return b.Build();
}

void AnimationClip::Register(AnimationClipPtr clip) {
    if (!clip) return;
    // The name is read as the key before the assignment moves the pointer out of `clip`. Replacing
    // an entry drops only the library's share, so holders of the earlier clip keep it alive.
    Library()[clip->name] = std::move(clip);
}

AnimationClipPtr AnimationClip::Find(std::string_view name) {
    auto it = Library().find(name);
    return it == Library().end() ? nullptr : it->second;
}

}  // namespace rt
