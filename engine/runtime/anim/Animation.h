// Clip animation of an object and its children: named clip states with time, speed, weight, layer,
// wrap mode and blend mode; play, stop, cross-fade and blend; evaluated once a frame after the
// timed sequences.
//
// Blending: layers are weighed from the highest down; within a layer the weights of normal clips
// share out what the layers above left (scaled down when they add up to more than 1), and what is
// left at the bottom goes to the pose the parts had when first animated. Additive clips add their
// change from their own first frame, times their weight, on top. A part no playing clip animates is
// not written, so code may move it freely.
#pragma once

#include "runtime/anim/AnimationClip.h"
#include "runtime/scene/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Renderer;

enum class AnimationBlendMode { Blend, Additive };

// The playback state of one clip on one Animation. Code may set its fields at any time.
class AnimationState {
public:
    float time = 0.f;  // seconds into the clip
    float speed = 1.f;  // negative plays backward, starting from the end
    float weight = 0.f;
    int layer = 0;
    WrapMode wrapMode = WrapMode::Once;
    AnimationBlendMode blendMode = AnimationBlendMode::Blend;
    bool enabled = false;  // playing

    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }
    float length() const { return clip_->length(); }
    float normalizedTime() const { return length() > 0.f ? time / length() : 0.f; }

private:
    friend class Animation;
    struct Binding {
        std::uint16_t target;
        std::uint8_t group;      // 0 position, 1 rotation (Euler), 2 scale, 3 colour
        std::uint8_t component;  // x y z (w)
        const AnimationCurve* curve;
    };
    struct GroupUse {
        std::uint16_t target;
        std::uint8_t group;
        std::uint16_t first, count;  // its bindings
        glm::vec4 mask;             // 1 for each component the clip animates (all four for rotation)
        glm::vec4 reference;        // the value at the clip's start, for additive blending
        glm::quat referenceRot;     // the same as a rotation
    };

    std::string name_;
    AnimationClipPtr clip_;
    float fadeTarget_ = 0.f;
    float fadeSpeed_ = 0.f;
    bool fading_ = false;
    bool stopWhenFaded_ = false;
    bool ended_ = false;
    float sampleTime_ = 0.f;
    bool bound_ = false;
    std::vector<Binding> bindings_;
    std::vector<GroupUse> groups_;
};

class Animation : public Component {
public:
    std::string clip;                // the default clip
    // Clip assets by name (the default clip need not be listed); "name=asset" plays an asset under
    // another name.
    std::vector<std::string> clips;
    bool playAutomatically = true;   // plays the default clip whenever the component is enabled
    WrapMode wrapMode = WrapMode::Default;  // for clips whose own mode is Default
    bool useUnscaledTime = false;    // runs on while the game is paused

    Animation() = default;
    // A copy takes the settings and the clips, not the playback state.
    Animation(const Animation& other);
    ~Animation() override;

    // Plays a clip at full weight and stops the others of its layer. A clip already playing is not
    // rewound. False (and a log line) when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    // Fades a clip in over `seconds` and the others of its layer out, stopping them when faded.
    void CrossFade(std::string_view name, float seconds = 0.3f);
    // Fades one clip's weight toward `targetWeight`, leaving the others be.
    void Blend(std::string_view name, float targetWeight = 1.f, float seconds = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    // The state of a clip, or null when there is none of that name.
    AnimationState* State(std::string_view name);
    const AnimationState* State(std::string_view name) const;
    // Adds a clip under `name` (its own name when empty); replaces a clip of that name.
    void AddClip(AnimationClipPtr clip, std::string name = "");
    int GetClipCount() const;

    void OnEnable() override;
    void OnDisable() override;

    // The animation system's step: advances time and fades, writes the pose, ends finished clips.
    void Tick(float dt);
    int systemIndex = -1;

private:
    // Per part and group: what the layers gave so far, per component (rotation uses x only).
    struct Acc {
        glm::vec4 blend{0.f};
        glm::vec4 weight{0.f};
        glm::vec4 remaining{1.f};
        glm::vec4 layerSum{0.f};
        glm::vec4 add{0.f};
        glm::vec4 touched{0.f};
        glm::quat addRot{1.f, 0.f, 0.f, 0.f};
        glm::quat firstRot{1.f, 0.f, 0.f, 0.f};
        bool any = false;
        bool hasRot = false;
    };
    struct Target {
        std::string path;
        Ref<GameObject> object;
        Ref<Renderer> renderer;
        glm::vec4 rest[4];  // position, Euler rotation, scale, colour when first animated
        glm::quat restRot{1.f, 0.f, 0.f, 0.f};
        glm::quat lastRot{0.f, 0.f, 0.f, 0.f};
        glm::quat writtenRot{0.f, 0.f, 0.f, 0.f};
        Acc acc[4];
    };

    void EnsureStates() const;
    AnimationState* Find(std::string_view name, bool logMissing);
    void StartState(AnimationState& s);
    void StopState(AnimationState& s);
    void Bind(AnimationState& s);
    int TargetIndex(const std::string& path);
    glm::vec4 SampleGroup(const AnimationState& s, const AnimationState::GroupUse& g, float t) const;
    void Evaluate();
    void Write(Target& target, int group, const Acc& acc, Transform& transform);
    void Warn(std::string_view what, std::string_view name);

    mutable std::vector<std::unique_ptr<AnimationState>> states_;
    mutable bool resolved_ = false;
    std::vector<std::pair<std::string, AnimationClipPtr>> added_;
    std::vector<Target> targets_;
    std::vector<AnimationState*> active_;  // scratch, kept to avoid allocating per frame
    std::vector<std::string> warned_;
};

}  // namespace rt
