// Clip animation: states, fades, wrap modes and the weighted pose written to the parts.
#include "runtime/anim/Animation.h"

#include "runtime/anim/AnimationSystem.h"
#include "runtime/log/Log.h"
#include "runtime/render/Renderer.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace rt {
namespace {

// Plays named clips on an object and its parts. Each clip becomes a state, made on first need, and
// the playback calls only change the states' flags, times, weights and fades. Tick then advances
// the enabled states, Evaluate mixes them layer by layer into per-part accumulators, and Write
// puts the result on transforms and materials. Starting a state binds its curves to numbered
// targets, whose rest values, taken when the part is first bound, fill in wherever the weights
// fall short of 1.
const bool registered =
    RegisterEnum<AnimationBlendMode>("AnimationBlendMode", {{"Blend", 0}, {"Additive", 1}}) &&
    RegisterComponent<Animation>("Animation")
        .Field("clip", &Animation::clip)
        .Field("clips", &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("wrapMode", &Animation::wrapMode)
        .Field("useUnscaledTime", &Animation::useUnscaledTime)
        .Method("Play", static_cast<bool (Animation::*)()>(&Animation::Play))
        .Method("Stop", static_cast<void (Animation::*)()>(&Animation::Stop))
        .Done();

// Float time sums over frames land a hair short of a clip's end; this much short counts as there.
constexpr float kEndEpsilon = 1e-4f;

// Indexes into a target's rest values and accumulators. The first three must keep this order,
// because Bind gets them by dividing the property number by 3.
constexpr int kPosition = 0, kRotation = 1, kScale = 2, kColor = 3;

glm::vec4 QuatToVec(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
// The glm constructor takes w first, while the vector form keeps it last.
glm::quat VecToQuat(glm::vec4 v) { return glm::quat(v.w, v.x, v.y, v.z); }

// The same rotation as Transform::FromEuler (z, then x, then y), skipping zero angles: most clips
// turn a part about one axis.
glm::quat EulerToQuat(glm::vec3 d) {
    // Angles are in degrees. Each later turn multiplies from the left, so z acts first and y last,
    // and three zeros give the identity.
    glm::quat q(1.f, 0.f, 0.f, 0.f);
    if (d.z != 0.f) q = glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
    if (d.x != 0.f) q = glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0)) * q;
    if (d.y != 0.f) q = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0)) * q;
    return q;
}

// Returns the target itself once it is within one step, so Tick can test for the end of a fade
// with ==. Going from 0.9 to 1 with a step of 0.2 gives exactly 1.
float MoveTowards(float from, float to, float step) {
    if (std::abs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

}  // namespace

// Copies the settings and the clips added in code, but not the states, targets or warnings. Those
// belong to the original's parts, so the copy builds its own on first use.
Animation::Animation(const Animation& other)
    : Component(other),
      clip(other.clip),
      clips(other.clips),
      playAutomatically(other.playAutomatically),
      wrapMode(other.wrapMode),
      useUnscaledTime(other.useUnscaledTime),
      added_(other.added_) {}

// A negative index means the component is in no system. The engine or its system may already be
// gone at this point, so both are looked up and tested.
Animation::~Animation() {
    if (systemIndex < 0) return;
    if (Engine* e = Engine::TryGet())
        if (AnimationSystem* s = e->FindSystem<AnimationSystem>()) s->Remove(*this);
}

// --- States

void Animation::EnsureStates() const {
    // The list is built once. Later changes to clips, clip or wrapMode do not reach states that
    // already exist.
    if (resolved_) return;
    resolved_ = true;
    auto make = [this](const std::string& n, AnimationClipPtr c) {
        auto s = std::make_unique<AnimationState>();
        s->name_ = n;
        s->clip_ = std::move(c);
        const WrapMode own = s->clip_->wrapMode;
        // The clip's own mode wins, then the component's, then Once. A clip set to Default on a
        // component set to Loop therefore loops.
        s->wrapMode = own != WrapMode::Default ? own : wrapMode != WrapMode::Default ? wrapMode : WrapMode::Once;
        states_.push_back(std::move(s));
    };
    auto has = [this](std::string_view n) {
        return std::any_of(states_.begin(), states_.end(), [n](const auto& s) { return s->name_ == n; });
    };
    // "name=asset" plays the clip asset under a name of this animation's own, so that two models
    // can each have a clip of the same name.
    auto addAsset = [&](const std::string& entry) {
        // "run=hero" gives a state called run that plays the asset hero, while plain "run" uses
        // one word for both. An empty name or one already taken is skipped without a warning,
        // which also covers an empty default clip.
        const size_t eq = entry.find('=');
        const std::string n = eq == std::string::npos ? entry : entry.substr(0, eq);
        const std::string asset = eq == std::string::npos ? entry : entry.substr(eq + 1);
        if (n.empty() || has(n)) return;
        if (AnimationClipPtr c = AnimationClip::Find(asset))
            make(n, std::move(c));
        else
            const_cast<Animation*>(this)->Warn("no clip asset named", asset);
    };
    // The listed clips first, so that a default clip named like an entry's own name is that entry.
    for (const std::string& n : clips) addAsset(n);
    addAsset(clip);
    for (const auto& [n, c] : added_)
        if (!has(n)) make(n, c);
}

// States are held by unique_ptr, so the pointer returned stays good when more states are added.
AnimationState* Animation::Find(std::string_view name, bool logMissing) {
    EnsureStates();
    for (auto& s : states_)
        if (s->name_ == name) return s.get();
    if (logMissing) Warn("no clip named", name);
    return nullptr;
}

AnimationState* Animation::State(std::string_view name) { return Find(name, false); }

const AnimationState* Animation::State(std::string_view name) const {
    EnsureStates();
    for (const auto& s : states_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

// A null clip is ignored, and an empty name means the clip's own. If the name is taken, the state
// object is kept and only its clip changes, so pointers to it stay valid and its speed, layer and
// wrap mode remain.
void Animation::AddClip(AnimationClipPtr c, std::string name) {
    if (!c) return;
    // The listed clips must become states before added_ grows, or the new clip would be picked up
    // by that first build as well.
    EnsureStates();
    if (name.empty()) name = c->name;
    std::erase_if(added_, [&](const auto& p) { return p.first == name; });
    added_.emplace_back(name, c);
    if (AnimationState* s = Find(name, false)) {
        StopState(*s);
        s->clip_ = std::move(c);
        // The bindings point into the old clip's curves. Clearing the flag makes StartState bind
        // again, and the stop above keeps Evaluate away from them until then.
        s->bound_ = false;
        return;
    }
    auto s = std::make_unique<AnimationState>();
    s->name_ = name;
    s->clip_ = std::move(c);
    const WrapMode own = s->clip_->wrapMode;
    s->wrapMode = own != WrapMode::Default ? own : wrapMode != WrapMode::Default ? wrapMode : WrapMode::Once;
    states_.push_back(std::move(s));
}

int Animation::GetClipCount() const {
    EnsureStates();
    return static_cast<int>(states_.size());
}

// A state with negative speed starts at the end of its clip: speed -1 and length 2 start at time
// 2. The weight is left to the caller, since Play wants 1 and a fade wants 0.
void Animation::StartState(AnimationState& s) {
    if (!s.bound_) Bind(s);
    s.enabled = true;
    s.ended_ = false;
    s.time = s.speed < 0.f ? s.length() : 0.f;
    s.sampleTime_ = s.time;
}

// Rewinds the state and clears its fade, but writes nothing to the parts, which keep their last
// pose.
void Animation::StopState(AnimationState& s) {
    s.enabled = false;
    s.ended_ = false;
    s.fading_ = false;
    s.stopWhenFaded_ = false;
    s.time = 0.f;
    s.weight = 0.f;
}

// --- Playback control

bool Animation::Play() {
    if (clip.empty()) {
        Warn("no default clip to play", "");
        return false;
    }
    return Play(clip);
}

bool Animation::Play(std::string_view name) {
    AnimationState* s = Find(name, true);
    if (!s) return false;
    // Only states in the same layer are stopped, so clips in other layers play on.
    for (auto& o : states_)
        if (o.get() != s && o->enabled && o->layer == s->layer) StopState(*o);
    // A state that is already enabled goes on from its present time, so calling Play every frame
    // does not restart the clip.
    if (!s->enabled) StartState(*s);
    s->weight = 1.f;
    s->fading_ = false;
    s->stopWhenFaded_ = false;
    return true;
}

void Animation::CrossFade(std::string_view name, float seconds) {
    // Written as a negated test so that NaN also takes the immediate path and never reaches the
    // division.
    if (!(seconds > 0.f)) {
        Play(name);
        return;
    }
    AnimationState* s = Find(name, true);
    if (!s) return;
    if (!s->enabled) {
        StartState(*s);
        s->weight = 0.f;
    }
    // Fades move at a fixed rate, so a cross-fade asked for again every frame still completes.
    s->fadeTarget_ = 1.f;
    // The rate is for a full change from 0 to 1. With 0.5 seconds it is 2 per second, so a state
    // already at weight 0.5 arrives after 0.25 seconds.
    s->fadeSpeed_ = 1.f / seconds;
    s->fading_ = s->weight != 1.f;
    s->stopWhenFaded_ = false;
    for (auto& o : states_) {
        if (o.get() == s || !o->enabled || o->layer != s->layer) continue;
        o->fadeTarget_ = 0.f;
        o->fadeSpeed_ = 1.f / seconds;
        o->fading_ = true;
        o->stopWhenFaded_ = true;
    }
}

void Animation::Blend(std::string_view name, float targetWeight, float seconds) {
    AnimationState* s = Find(name, true);
    if (!s) return;
    if (!s->enabled) {
        StartState(*s);
        s->weight = 0.f;
    }
    s->stopWhenFaded_ = false;
    if (!(seconds > 0.f)) {
        s->weight = targetWeight;
        s->fading_ = false;
        return;
    }
    s->fadeTarget_ = targetWeight;
    s->fadeSpeed_ = 1.f / seconds;
    s->fading_ = s->weight != targetWeight;
}

void Animation::Stop() {
    EnsureStates();
    for (auto& s : states_) StopState(*s);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = Find(name, false)) StopState(*s);
}

// Tells whether the state is enabled, which is also true at weight 0.
bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = State(name);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    EnsureStates();
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

void Animation::OnEnable() {
    Engine::Get().GetSystem<AnimationSystem>().Add(*this);
    if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::OnDisable() {
    if (AnimationSystem* s = Engine::Get().FindSystem<AnimationSystem>()) s->Remove(*this);
    // Stopping rewinds the states, so the default clip starts from its beginning when the
    // component is enabled again with playAutomatically set.
    Stop();
}

void Animation::Warn(std::string_view what, std::string_view name) {
    // Each pair of message and name is logged once per component, so a bad name asked for every
    // frame does not flood the log.
    const std::string key = std::string(what) + "|" + std::string(name);
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    std::string line = "Animation on '" + gameObject().name + "': " + std::string(what);
    if (!name.empty()) line += " '" + std::string(name) + "'";
    Log::Error(line);
}

// --- Binding clips to parts

int Animation::TargetIndex(const std::string& path) {
    // A part already known keeps its first rest values. Taking them again for a second clip would
    // record a pose that the first clip had already changed.
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].path == path && targets_[i].object) return static_cast<int>(i);
    Transform* t = path.empty() ? &transform() : transform().Find(path);
    if (!t) {
        Warn("no part at path", path);
        return -1;
    }
    Target tg;
    tg.path = path;
    tg.object = Ref<GameObject>(&t->gameObject());
    Renderer* r = t->gameObject().GetComponent<Renderer>();
    tg.renderer = Ref<Renderer>(r);
    tg.rest[kPosition] = glm::vec4(t->localPosition(), 0.f);
    // Rest angles are kept in degrees for SampleGroup, as rotation curves hold Euler angles. The
    // quaternion below is the same rest pose in the form Write blends with.
    tg.rest[kRotation] = glm::vec4(t->localEulerAngles(), 0.f);
    tg.rest[kScale] = glm::vec4(t->localScale(), 0.f);
    tg.rest[kColor] = r && r->sharedMaterial ? r->sharedMaterial->color.ToVec4() : glm::vec4(1.f);
    tg.restRot = t->localRotation();
    // A part found again after its object was replaced takes the old slot.
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].path == path) {
            // Bindings of other states store this index, so the replacement has to go in the same
            // slot. Its rest pose comes from the new object.
            targets_[i] = std::move(tg);
            return static_cast<int>(i);
        }
    targets_.push_back(std::move(tg));
    return static_cast<int>(targets_.size() - 1);
}

void Animation::Bind(AnimationState& s) {
    s.bindings_.clear();
    s.groups_.clear();
    for (const ClipCurve& cc : s.clip_->curves) {
        const int prop = static_cast<int>(cc.property);
        // Properties 0 to 8 are three groups of three, and those from 9 on are colour channels.
        // Property 4 gives rotation, component 1, and property 10 gives colour, component 1.
        const int group = prop < 9 ? prop / 3 : kColor;
        const int component = prop < 9 ? prop % 3 : prop - 9;
        const int ti = TargetIndex(cc.path);
        // Only the curve without a part is dropped, so the rest of the clip still plays.
        if (ti < 0) continue;
        if (group == kColor && !targets_[static_cast<size_t>(ti)].renderer) {
            Warn("no renderer to colour at path", cc.path);
            continue;
        }
        s.bindings_.push_back({static_cast<std::uint16_t>(ti), static_cast<std::uint8_t>(group),
                               static_cast<std::uint8_t>(component), &cc.curve});
    }
    // Sorting puts the components of one group next to each other, which the loop below needs to
    // cut the list into runs.
    std::sort(s.bindings_.begin(), s.bindings_.end(), [](const auto& a, const auto& b) {
        return std::tie(a.target, a.group, a.component) < std::tie(b.target, b.group, b.component);
    });
    for (size_t i = 0; i < s.bindings_.size();) {
        size_t j = i;
        while (j < s.bindings_.size() && s.bindings_[j].target == s.bindings_[i].target &&
               s.bindings_[j].group == s.bindings_[i].group)
            ++j;
        // For a clip that moves x and y of a part and scales its y, the runs are first 0 with
        // count 2, then first 2 with count 1.
        AnimationState::GroupUse g{s.bindings_[i].target, s.bindings_[i].group, static_cast<std::uint16_t>(i),
                                   static_cast<std::uint16_t>(j - i), glm::vec4(0.f), glm::vec4(0.f),
                                   glm::quat(1.f, 0.f, 0.f, 0.f)};
        if (g.group == kRotation)
            g.mask = glm::vec4(1.f);  // Euler angles make one rotation: a clip turning a part owns it whole
        else
            for (size_t k = i; k < j; ++k) g.mask[s.bindings_[k].component] = 1.f;
        // The value at time 0 is what an additive state measures its change from. The sampling
        // reads the group's first and count, so those must be set before this.
        g.reference = SampleGroup(s, g, 0.f);
        g.referenceRot = EulerToQuat(glm::vec3(g.reference));
        s.groups_.push_back(g);
        i = j;
    }
    s.bound_ = true;
}

// Starts from the rest values, so components without a curve keep them. A clip that turns only y
// leaves x and z at their rest angles.
glm::vec4 Animation::SampleGroup(const AnimationState& s, const AnimationState::GroupUse& g, float t) const {
    glm::vec4 v = targets_[g.target].rest[g.group];
    for (size_t k = g.first; k < static_cast<size_t>(g.first + g.count); ++k) {
        const AnimationState::Binding& b = s.bindings_[k];
        v[b.component] = b.curve->Evaluate(t);
    }
    return v;
}

// --- The frame

void Animation::Tick(float dt) {
    bool any = false;
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled) continue;
        if (s.fading_) {
            // Fades move before sampling, so this frame is already mixed with the new weight.
            s.weight = MoveTowards(s.weight, s.fadeTarget_, s.fadeSpeed_ * dt);
            if (s.weight == s.fadeTarget_) {
                s.fading_ = false;
                if (s.fadeTarget_ <= 0.f && s.stopWhenFaded_) {
                    // A state that has faded out takes no part in this frame, and if it was the
                    // last one nothing is written.
                    StopState(s);
                    continue;
                }
            }
        }
        s.time += dt * s.speed;
        const float len = s.length();
        switch (s.wrapMode) {
            case WrapMode::Loop:
                if (len > 0.f) {
                    // fmod keeps the sign, so a clip played backwards can go below zero: with
                    // length 1, a time of -0.2 becomes 0.8.
                    s.time = std::fmod(s.time, len);
                    if (s.time < 0.f) s.time += len;
                } else {
                    s.time = 0.f;
                }
                s.sampleTime_ = s.time;
                break;
            case WrapMode::PingPong: {
                if (len > 0.f) {
                    // The time itself is never wrapped, only the sampled time is folded. With
                    // length 2, time 3 gives p = 3 and samples at 4 - 3 = 1.
                    const float p = std::fmod(std::abs(s.time), 2.f * len);
                    s.sampleTime_ = p <= len ? p : 2.f * len - p;
                } else {
                    s.sampleTime_ = 0.f;
                }
                break;
            }
            // The state stays enabled and its time runs on, so the end pose is held until
            // something stops it.
            case WrapMode::ClampForever: s.sampleTime_ = std::clamp(s.time, 0.f, len); break;
            case WrapMode::Once:
            case WrapMode::Default:
            default:
                if (s.speed >= 0.f ? s.time >= len - kEndEpsilon : s.time <= kEndEpsilon) {
                    s.sampleTime_ = s.speed >= 0.f ? len : 0.f;
                    // Only marks the end. Stopping here would set the weight to 0 and Evaluate
                    // would skip the final frame.
                    s.ended_ = true;
                } else {
                    s.sampleTime_ = std::clamp(s.time, 0.f, len);
                }
                break;
        }
        any = true;
    }
    if (!any) return;
    Evaluate();
    // A clip played once shows its last frame, then stops; the pose stays.
    for (auto& sp : states_)
        if (sp->enabled && sp->ended_) StopState(*sp);
}

void Animation::Evaluate() {
    // A member reused from frame to frame, so its storage is kept. States at weight 0 are left out
    // although their time has moved on.
    active_.clear();
    for (auto& s : states_)
        if (s->enabled && s->weight > 0.f) active_.push_back(s.get());
    if (active_.empty()) return;
    // Higher layers come first, because each layer takes its share and leaves the remainder to
    // those below.
    std::sort(active_.begin(), active_.end(), [](const AnimationState* a, const AnimationState* b) {
        return a->layer > b->layer;
    });
    // Only the groups some playing clip animates are cleared, accumulated and written.
    for (const AnimationState* s : active_)
        for (const auto& g : s->groups_) targets_[g.target].acc[g.group] = Acc{};

    for (size_t i = 0; i < active_.size();) {
        size_t j = i;
        while (j < active_.size() && active_[j]->layer == active_[i]->layer) ++j;
        // The sums must be complete before a share is worked out. Two states at weight 1 give a
        // sum of 2 and get half each, while a single state at 0.3 gets 0.3 and leaves 0.7 for the
        // lower layers. Additive states are not counted and use up nothing.
        for (size_t k = i; k < j; ++k)
            if (active_[k]->blendMode == AnimationBlendMode::Blend)
                for (const auto& g : active_[k]->groups_)
                    targets_[g.target].acc[g.group].layerSum += active_[k]->weight * g.mask;
        for (size_t k = i; k < j; ++k) {
            const AnimationState& s = *active_[k];
            for (const auto& g : s.groups_) {
                Target& tg = targets_[g.target];
                Acc& a = tg.acc[g.group];
                const glm::vec4 v = SampleGroup(s, g, s.sampleTime_);
                if (s.blendMode == AnimationBlendMode::Blend) {
                    // Shares scale down when the layer's weights add up to more than 1.
                    const glm::vec4 f = a.remaining * g.mask * s.weight / glm::max(a.layerSum, glm::vec4(1.f));
                    // Layers above have used up the whole share, so the group is not even marked
                    // as touched.
                    if (f.x <= 0.f && f.y <= 0.f && f.z <= 0.f && f.w <= 0.f) continue;
                    if (g.group == kRotation) {
                        glm::quat q = EulerToQuat(glm::vec3(v));
                        if (!a.hasRot) {
                            a.firstRot = q;
                            a.hasRot = true;
                        } else if (glm::dot(q, a.firstRot) < 0.f) {
                            // q and -q are the same rotation, but adding them would cancel out.
                            // Each one is turned to the side of the first before it is summed.
                            q = -q;
                        }
                        // The mask of a rotation is all ones, so the four shares are equal and x
                        // stands for them all.
                        a.blend += f.x * QuatToVec(q);
                    } else {
                        a.blend += f * v;
                    }
                    a.weight += f;
                } else if (g.group == kRotation) {
                    // The turn away from the clip's time 0 pose, scaled by the weight: a 90 degree
                    // turn at weight 0.5 adds 45 degrees.
                    const glm::quat delta = EulerToQuat(glm::vec3(v)) * glm::inverse(g.referenceRot);
                    a.addRot = glm::slerp(glm::quat(1.f, 0.f, 0.f, 0.f), delta, s.weight) * a.addRot;
                } else {
                    // With a reference of 1, a value of 1.5 and weight 0.5, this adds 0.25. The
                    // mask keeps components without a curve at zero.
                    a.add += s.weight * g.mask * (v - g.reference);
                }
                a.touched = glm::max(a.touched, g.mask);
                a.any = true;
            }
        }
        for (size_t k = i; k < j; ++k)
            for (const auto& g : active_[k]->groups_) {
                Acc& a = targets_[g.target].acc[g.group];
                a.remaining *= glm::vec4(1.f) - glm::min(glm::vec4(1.f), a.layerSum);
                // Cleared at once, so a second state of this layer with the same group multiplies
                // by 1 instead of taking the share away twice. The next layer also needs to start
                // from zero.
                a.layerSum = glm::vec4(0.f);
            }
        i = j;
    }

    for (const AnimationState* st : active_)
        for (const auto& gu : st->groups_) {
            Target& tg = targets_[gu.target];
            Acc& a = tg.acc[gu.group];
            if (!a.any) continue;  // written already, or nothing to write
            a.any = false;
            // The part may have been destroyed since it was bound, in which case its result is
            // dropped.
            if (GameObject* go = tg.object.get()) Write(tg, gu.group, a, go->transform());
        }
}

// Turns one accumulator into a final value. Where the weights add up to less than 1, the rest pose
// makes up the difference: position 10 at weight 0.25 over a rest of 2 gives 2.5 + 1.5 = 4.
// Additive changes go on top.
void Animation::Write(Target& tg, int g, const Acc& a, Transform& tr) {
    if (g == kRotation) {
        glm::quat base = tg.restRot;
        if (a.weight.x >= 1.f - 1e-6f) {
            // Dividing by the weight removes the small error left when shares add up to nearly 1.
            base = glm::normalize(VecToQuat(a.blend / a.weight.x));
        } else if (a.weight.x > 0.f) {
            glm::quat r = tg.restRot;
            // The rest rotation must lie on the same side as the summed ones, for the same reason
            // as in Evaluate.
            if (a.hasRot && glm::dot(r, a.firstRot) < 0.f) r = -r;
            base = glm::normalize(VecToQuat(a.blend + (1.f - a.weight.x) * QuatToVec(r)));
        }
        const glm::quat q = glm::normalize(a.addRot * base);
        // Written only when it changed, so held poses do not disturb what follows transforms.
        if (!(q == tg.lastRot && tr.localRotation() == tg.writtenRot)) {
            tr.SetLocalRotation(q);
            tg.lastRot = q;
            // Read back from the transform instead of copied from q, so the next comparison is
            // with what it really holds. If something else turns the part meanwhile, the two
            // differ and the pose is written again.
            tg.writtenRot = tr.localRotation();
        }
        return;
    }
    glm::vec4 current(0.f);
    Renderer* r = g == kColor ? tg.renderer.get() : nullptr;
    if (g == kPosition) current = glm::vec4(tr.localPosition(), 0.f);
    else if (g == kScale) current = glm::vec4(tr.localScale(), 0.f);
    else if (r) current = r->material().color.ToVec4();
    else return;
    // Starting from the current value leaves components that no clip touched as other code set
    // them.
    glm::vec4 v = current;
    for (int c = 0; c < 4; ++c) {
        if (a.touched[c] == 0.f) continue;  // left as it is
        const float w = a.weight[c];
        const float blended = w >= 1.f - 1e-6f ? a.blend[c] / w : a.blend[c] + (1.f - w) * tg.rest[g][c];
        v[c] = blended + a.add[c];
    }
    // An unchanged value is not written, so a held pose causes no needless transform or material
    // updates.
    if (v == current) return;
    if (g == kPosition) tr.SetLocalPosition(glm::vec3(v));
    else if (g == kScale) tr.SetLocalScale(glm::vec3(v));
    else r->material().color = Color::FromVec4(v);
}

}  // namespace rt
