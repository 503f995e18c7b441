// Clip animation: wrap modes and their ends, backward play, cross-fades, layers, additive blending,
// colour curves, clips from data, and what a clip asks of the parts it names.
#include "runtime/anim/Animation.h"
#include "runtime/anim/AnimationSystem.h"
#include "runtime/log/Log.h"
#include "runtime/render/Renderer.h"
#include "runtime/scene/Engine.h"
#include "runtime/time/Time.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using rt::AnimProperty;
using rt::WrapMode;

rt::AnimationClipPtr Ramp(const std::string& name, AnimProperty prop, float from, float to, float length = 1.f,
                          const std::string& path = "") {
    return rt::AnimationClip::Builder(name)
        .Curve(path, prop, {{0.f, from}, {length, to}}, rt::CurveInterpolation::Linear)
        .Build();
}

rt::AnimationClipPtr Hold(const std::string& name, AnimProperty prop, float value, const std::string& path = "") {
    return rt::AnimationClip::Builder(name)
        .Curve(path, prop, {{0.f, value}, {1.f, value}}, rt::CurveInterpolation::Linear)
        .Wrap(WrapMode::Loop)
        .Build();
}

class AnimationTest : public ::testing::Test {
protected:
    rt::Engine engine;
    rt::GameObject* model = rt::GameObject::Create("Model");
    rt::Animation* anim = model->AddComponent<rt::Animation>();

    float X() const { return model->transform().localPosition().x; }
};

// The end of each wrap mode, forward and backward: a once clip stops at its end and leaves its last
// frame; clamp-forever holds it and keeps playing; loop and ping-pong go on.
TEST_F(AnimationTest, WrapModesAndTheirEnds) {
    struct Case {
        WrapMode mode;
        float speed;
        int frames;
        bool playing;
        float x;
    };
    const Case cases[] = {
        {WrapMode::Once, 1.f, 30, true, 5.f},          {WrapMode::Once, 1.f, 59, true, 59.f / 6.f},
        {WrapMode::Once, 1.f, 60, false, 10.f},        {WrapMode::Once, 1.f, 90, false, 10.f},
        {WrapMode::Once, 2.f, 30, false, 10.f},        {WrapMode::Once, -1.f, 1, true, 10.f - 1.f / 6.f},
        {WrapMode::Once, -1.f, 45, true, 2.5f},        {WrapMode::Once, -1.f, 60, false, 0.f},
        {WrapMode::ClampForever, 1.f, 90, true, 10.f}, {WrapMode::ClampForever, -1.f, 90, true, 0.f},
        {WrapMode::Loop, 1.f, 90, true, 5.f},          {WrapMode::Loop, -1.f, 75, true, 7.5f},
        {WrapMode::PingPong, 1.f, 90, true, 5.f},
    };
    anim->AddClip(Ramp("move", AnimProperty::PositionX, 0.f, 10.f));
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(static_cast<int>(c.mode)) + " speed " + std::to_string(c.speed) +
                     " frames " + std::to_string(c.frames));
        anim->Stop();
        rt::AnimationState* s = anim->State("move");
        ASSERT_NE(s, nullptr);
        s->wrapMode = c.mode;
        s->speed = c.speed;
        ASSERT_TRUE(anim->Play("move"));
        engine.StepFrames(c.frames);
        EXPECT_EQ(anim->IsPlaying("move"), c.playing);
        EXPECT_EQ(anim->isPlaying(), c.playing);
        EXPECT_NEAR(X(), c.x, 1e-3f);
    }
}

// Play does not rewind a clip that is playing; Stop rewinds; "no clip playing" is observable.
TEST_F(AnimationTest, PlayStopAndIsPlaying) {
    anim->AddClip(Ramp("a", AnimProperty::PositionX, 0.f, 10.f));
    anim->AddClip(Ramp("b", AnimProperty::PositionY, 0.f, 10.f));
    anim->State("b")->layer = 1;
    EXPECT_FALSE(anim->isPlaying());
    anim->Play("a");
    anim->Play("b");
    engine.StepFrames(30);
    anim->Play("a");
    EXPECT_NEAR(anim->State("a")->time, 0.5f, 1e-4f);
    EXPECT_TRUE(anim->IsPlaying("a") && anim->IsPlaying("b")) << "different layers play together";
    anim->Stop("a");
    EXPECT_FALSE(anim->IsPlaying("a"));
    EXPECT_EQ(anim->State("a")->time, 0.f);
    EXPECT_TRUE(anim->isPlaying());
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(anim->Play("missing"));
    EXPECT_FALSE(anim->IsPlaying("missing"));
}

// Playing a clip stops the others of its layer at once.
TEST_F(AnimationTest, PlayStopsTheLayer) {
    anim->AddClip(Hold("a", AnimProperty::PositionX, 1.f));
    anim->AddClip(Hold("b", AnimProperty::PositionX, 2.f));
    anim->Play("a");
    engine.Step();
    anim->Play("b");
    EXPECT_FALSE(anim->IsPlaying("a"));
    engine.Step();
    EXPECT_FLOAT_EQ(X(), 2.f);
}

// A cross-fade moves the weights linearly over its length, the pose blends with them, and the other
// clips of the layer stop when faded out; clips of other layers are untouched. Asked for again every
// frame, it still completes on time.
TEST_F(AnimationTest, CrossFadeWeightsAndStops) {
    for (bool everyFrame : {false, true}) {
        SCOPED_TRACE(everyFrame ? "asked every frame" : "asked once");
        rt::GameObject* go = rt::GameObject::Create("M");
        auto* a = go->AddComponent<rt::Animation>();
        a->AddClip(Hold("idle", AnimProperty::PositionX, 0.f));
        a->AddClip(Hold("run", AnimProperty::PositionX, 10.f));
        a->AddClip(Hold("wave", AnimProperty::PositionY, 3.f));
        a->State("wave")->layer = 1;
        a->Play("idle");
        a->Play("wave");
        engine.Step();
        a->CrossFade("run", 0.3f);
        for (int f = 0; f < 9; ++f) {
            if (everyFrame) a->CrossFade("run", 0.3f);
            engine.Step();
        }
        EXPECT_NEAR(a->State("run")->weight, 0.5f, 1e-4f);
        EXPECT_NEAR(a->State("idle")->weight, 0.5f, 1e-4f);
        EXPECT_NEAR(go->transform().localPosition().x, 5.f, 1e-3f);
        EXPECT_TRUE(a->IsPlaying("idle"));
        for (int f = 0; f < 9; ++f) {
            if (everyFrame) a->CrossFade("run", 0.3f);
            engine.Step();
        }
        EXPECT_FLOAT_EQ(a->State("run")->weight, 1.f);
        EXPECT_FALSE(a->IsPlaying("idle"));
        EXPECT_FLOAT_EQ(go->transform().localPosition().x, 10.f);
        EXPECT_TRUE(a->IsPlaying("wave"));
        EXPECT_FLOAT_EQ(a->State("wave")->weight, 1.f);
        EXPECT_FLOAT_EQ(go->transform().localPosition().y, 3.f);
    }
}

// Layers: a higher layer takes its weight first; the lower gets what is left; a part the higher
// layer does not animate stays fully with the lower; a pose under full weight is the clip's own.
TEST_F(AnimationTest, HigherLayersTakeTheirWeightFirst) {
    struct Case {
        float upperWeight;
        float x;
    };
    const Case cases[] = {{1.f, 10.f}, {0.25f, 0.25f * 10.f + 0.75f * 2.f}, {0.f, 2.f}};
    rt::AnimationClipPtr body = rt::AnimationClip::Builder("body")
                                    .Curve("", AnimProperty::PositionX, {{0.f, 2.f}, {1.f, 2.f}})
                                    .Curve("", AnimProperty::ScaleX, {{0.f, 3.f}, {1.f, 3.f}})
                                    .Wrap(WrapMode::Loop)
                                    .Build();
    anim->AddClip(body);
    anim->AddClip(Hold("arm", AnimProperty::PositionX, 10.f));
    anim->State("arm")->layer = 2;
    anim->Play("body");
    anim->Play("arm");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upperWeight);
        anim->State("arm")->weight = c.upperWeight;
        engine.Step();
        EXPECT_NEAR(X(), c.x, 1e-4f);
        EXPECT_FLOAT_EQ(model->transform().localScale().x, 3.f);
    }
}

// Within a layer, weights above 1 in total share out; below 1 the rest goes to the part's pose
// before animation.
TEST_F(AnimationTest, WeightsWithinALayer) {
    model->transform().SetLocalPosition({4, 0, 0});
    anim->AddClip(Hold("a", AnimProperty::PositionX, 0.f));
    anim->AddClip(Hold("b", AnimProperty::PositionX, 10.f));
    anim->Blend("a", 1.f, 0.f);
    anim->Blend("b", 1.f, 0.f);
    engine.Step();
    EXPECT_NEAR(X(), 5.f, 1e-4f);
    anim->Blend("a", 0.f, 0.f);
    anim->Blend("b", 0.5f, 0.f);
    model->transform().SetLocalPosition({X(), 0, 7});  // z: no clip animates it, code owns it
    engine.Step();
    EXPECT_NEAR(X(), 0.5f * 10.f + 0.5f * 4.f, 1e-4f);
    EXPECT_EQ(model->transform().localPosition().z, 7.f);
}

// Additive clips add their change from their own first frame, times their weight, to the blended
// pose, and to the part's own pose when nothing else animates it, without creeping frame by frame.
TEST_F(AnimationTest, AdditiveLayersAddTheirChange) {
    rt::GameObject* neck = rt::GameObject::Create("Neck", &model->transform());
    neck->transform().SetLocalPosition({1, 2, 3});
    anim->AddClip(Hold("turned", AnimProperty::RotationY, 30.f, "Neck"));
    anim->AddClip(Ramp("look", AnimProperty::RotationY, 0.f, 90.f, 1.f, "Neck"));
    anim->AddClip(Ramp("raise", AnimProperty::PositionY, 5.f, 7.f, 1.f, "Neck"));
    int layer = 1;
    for (const char* n : {"look", "raise"}) {
        rt::AnimationState* s = anim->State(n);
        s->layer = layer++;  // one clip per layer: playing a clip stops the others of its layer
        s->blendMode = rt::AnimationBlendMode::Additive;
        s->wrapMode = WrapMode::ClampForever;
    }
    anim->Play("turned");
    anim->Play("look");
    anim->Play("raise");
    engine.StepFrames(30);  // half way: look adds 45 degrees, raise adds 1
    EXPECT_NEAR(neck->transform().localEulerAngles().y, 75.f, 1e-2f);
    EXPECT_NEAR(neck->transform().localPosition().y, 3.f, 1e-4f);
    anim->State("look")->weight = 0.5f;
    engine.StepFrames(60);  // at the end, held: look adds 90 x 0.5
    EXPECT_NEAR(neck->transform().localEulerAngles().y, 75.f, 1e-2f);
    EXPECT_NEAR(neck->transform().localPosition().y, 4.f, 1e-4f);
    engine.StepFrames(60);
    EXPECT_NEAR(neck->transform().localPosition().y, 4.f, 1e-4f) << "no creeping";
    EXPECT_EQ(neck->transform().localPosition().x, 1.f);
}

// An additive clip played once backward (as a head pulled back in) runs from its end to its start.
TEST_F(AnimationTest, AdditiveOnceBackward) {
    anim->AddClip(Ramp("headout", AnimProperty::PositionZ, 0.f, 2.f));
    rt::AnimationState* s = anim->State("headout");
    s->blendMode = rt::AnimationBlendMode::Additive;
    s->speed = -1.f;
    anim->Play("headout");
    engine.StepFrames(15);
    EXPECT_NEAR(model->transform().localPosition().z, 1.5f, 1e-3f);
    engine.StepFrames(45);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(model->transform().localPosition().z, 0.f, 1e-4f);
}

// A colour curve drives the renderer's own material, leaving the shared one alone.
TEST_F(AnimationTest, ColourCurvesDriveTheRenderersMaterial) {
    auto shared = std::make_shared<rt::Material>();
    shared->color = rt::Color(1, 1, 1, 1);
    rt::GameObject* body = rt::GameObject::Create("Body", &model->transform());
    auto* r = body->AddComponent<rt::Renderer>();
    r->sharedMaterial = shared;
    anim->AddClip(Ramp("fade", AnimProperty::ColorA, 1.f, 0.f, 1.f, "Body"));
    anim->Play("fade");
    engine.StepFrames(30);
    EXPECT_NEAR(r->material().color.a, 0.5f, 1e-3f);
    EXPECT_EQ(r->material().color.r, 1.f);
    EXPECT_EQ(shared->color.a, 1.f);
}

// Game time drives clips (a pause halts them); an unscaled animation runs on.
TEST_F(AnimationTest, TimeScaleHaltsUnlessUnscaled) {
    anim->AddClip(Ramp("move", AnimProperty::PositionX, 0.f, 10.f));
    rt::GameObject* ui = rt::GameObject::Create("Icon");
    auto* icon = ui->AddComponent<rt::Animation>();
    icon->useUnscaledTime = true;
    icon->AddClip(Ramp("move", AnimProperty::PositionX, 0.f, 10.f));
    anim->Play("move");
    icon->Play("move");
    rt::Time::SetTimeScale(0.f);
    engine.StepFrames(30);
    EXPECT_EQ(X(), 0.f);
    EXPECT_NEAR(ui->transform().localPosition().x, 5.f, 1e-3f);
}

// Clips named in data come from the library, under a name of their own where the entry says
// "name=asset"; the default clip plays when enabled; a clone plays its own. Missing clips and
// parts are reported once and the rest still plays.
TEST_F(AnimationTest, ClipsByNameDefaultsAndClones) {
    rt::AnimationClip::Register(Ramp("Life", AnimProperty::ScaleY, 1.f, 0.f, 0.5f));
    rt::AnimationClip::Register(Ramp("Wiggle", AnimProperty::PositionX, 0.f, 1.f, 1.f, "Missing/Part"));
    rt::LogCapture logs;
    auto proto = rt::GameObject::CreatePrototype("Icon");
    auto* a = proto->AddComponent<rt::Animation>();
    a->clip = "Life";
    a->clips = {"Wiggle", "Nope", "Shrink=Life", "Grow=Gone"};
    rt::GameObject* icon = rt::Instantiate(*proto);
    auto* ia = icon->GetComponent<rt::Animation>();
    EXPECT_TRUE(ia->IsPlaying("Life"));
    EXPECT_EQ(ia->GetClipCount(), 3);
    EXPECT_TRUE(logs.Contains("no clip asset named 'Nope'"));
    EXPECT_TRUE(logs.Contains("no clip asset named 'Gone'"));
    ASSERT_NE(ia->State("Shrink"), nullptr);
    EXPECT_EQ(ia->State("Shrink")->clip().name, "Life");
    EXPECT_EQ(ia->State("Life=Shrink"), nullptr);
    // A default clip named like an entry's own name plays that entry.
    a->clip = "Shrink";
    a->clips = {"Shrink=Wiggle"};
    rt::GameObject* other = rt::Instantiate(*proto);
    EXPECT_TRUE(other->GetComponent<rt::Animation>()->IsPlaying("Shrink"));
    EXPECT_EQ(other->GetComponent<rt::Animation>()->State("Shrink")->clip().name, "Wiggle");
    rt::Destroy(other);
    ia->State("Wiggle")->layer = 1;
    ia->Play("Wiggle");
    ia->Play("Nope");
    ia->Play("Nope");
    EXPECT_TRUE(logs.Contains("no part at path 'Missing/Part'"));
    EXPECT_EQ(logs.CountErrors("Animation on 'Icon': no clip named 'Nope'"), 1);
    engine.StepFrames(30);
    EXPECT_FALSE(ia->IsPlaying("Life"));
    EXPECT_NEAR(icon->transform().localScale().y, 0.f, 1e-4f);
    EXPECT_EQ(icon->transform().localPosition(), glm::vec3(0.f));
    // Deactivated, an animation is not playing; active again, it plays its default clip anew.
    ia->Play("Life");
    icon->SetActive(false);
    EXPECT_FALSE(ia->isPlaying());
    icon->SetActive(true);
    EXPECT_TRUE(ia->IsPlaying("Life"));
    EXPECT_EQ(ia->State("Life")->time, 0.f);
}

// Clips from data: sound data builds the clip it describes; bad data is refused with a reason.
TEST(AnimationClipData, BuildsOrRefuses) {
    rt::AnimationClipData good;
    good.name = "bounce";
    good.wrapMode = "loop";
    good.curves.push_back({"Body", "position.y", "linear", {{0.f, 0.f}, {0.5f, 2.f}, {1.f, 0.f}}});
    good.curves.push_back({"", "rotation.z", "smooth", {{0.f, 0.f}, {1.f, 90.f}}});
    std::string error;
    rt::AnimationClipPtr clip = rt::AnimationClip::FromData(good, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->wrapMode, WrapMode::Loop);
    EXPECT_FLOAT_EQ(clip->length(), 1.f);
    EXPECT_FLOAT_EQ(clip->curves[0].curve.Evaluate(0.25f), 1.f);
    EXPECT_FLOAT_EQ(clip->curves[1].curve.Evaluate(0.5f), 45.f);

    struct Bad {
        const char* what;
        void (*spoil)(rt::AnimationClipData&);
        const char* message;
    };
    const Bad bads[] = {
        {"no name", [](rt::AnimationClipData& d) { d.name.clear(); }, "without a name"},
        {"wrap", [](rt::AnimationClipData& d) { d.wrapMode = "sometimes"; }, "unknown wrap mode 'sometimes'"},
        {"property", [](rt::AnimationClipData& d) { d.curves[0].property = "position.w"; }, "unknown property"},
        {"interpolation", [](rt::AnimationClipData& d) { d.curves[0].interpolation = "cubic"; }, "interpolation"},
        {"no keys", [](rt::AnimationClipData& d) { d.curves[1].keys.clear(); }, "no keys"},
        {"nan", [](rt::AnimationClipData& d) { d.curves[0].keys[1].value = std::nanf(""); }, "finite"},
        {"negative time", [](rt::AnimationClipData& d) { d.curves[0].keys[0].time = -1.f; }, "finite"},
    };
    for (const Bad& b : bads) {
        SCOPED_TRACE(b.what);
        rt::AnimationClipData d = good;
        b.spoil(d);
        error.clear();
        EXPECT_FALSE(rt::AnimationClip::FromData(d, error));
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
    }
}

// Hermite curves follow their tangents; smoothed points pass through every key.
TEST(AnimationCurveEval, HermiteAndSmooth) {
    rt::AnimationCurve c;
    c.keys = {{0.f, 0.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}};
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);     // flat tangents: ease in and out, symmetric
    EXPECT_LT(c.Evaluate(0.1f), 0.1f);
    c.keys = {{0.f, 0.f, 0.f, 1.f}, {1.f, 1.f, 1.f, 0.f}};
    EXPECT_NEAR(c.Evaluate(0.3f), 0.3f, 1e-6f);  // unit tangents on a unit ramp: a straight line
    c.keys = {{0.f, 0.f}, {1.f, 4.f}, {3.f, 0.f}};
    c.SmoothTangents();
    for (const auto& k : c.keys) EXPECT_FLOAT_EQ(c.Evaluate(k.time), k.value);
    EXPECT_FLOAT_EQ(c.Evaluate(-1.f), 0.f);
    EXPECT_FLOAT_EQ(c.Evaluate(9.f), 0.f);
}

}  // namespace
