// Audio sources as heard through the loopback renderer: length, loop, stop, pitch, pan, gains,
// positional attenuation, one-shots, the silent output and the WAV recording.
#include "AudioTestKit.h"

#include "runtime/audio/AudioListener.h"
#include "runtime/audio/AudioMixerGroup.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

using namespace audiotest;

class AudioSourceTest : public LoopbackTest {
protected:
    rt::AudioSource* MakeSource(rt::AudioClipPtr clip, glm::vec3 at = {0, 0, 0}) {
        auto* go = rt::GameObject::Create("Emitter");
        go->transform().SetPosition(at);
        auto* s = go->AddComponent<rt::AudioSource>();
        s->clip = std::move(clip);
        s->Play();
        return s;
    }
};

TEST_F(AudioSourceTest, SoundsForItsLengthThenFallsSilent) {
    rt::AudioSource* s = MakeSource(Tone("t", 0.25f));
    s->Stop();
    EXPECT_LT(StepAndMeasure(5), kSilent) << "not played";
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(StepAndMeasure(14), kAudible);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 14.f / 60.f, 1e-3f);
    engine.Step();
    EXPECT_FALSE(s->isPlaying()) << "15 frames reach 0.25 s";
    EXPECT_LT(StepAndMeasure(10), kSilent);
}

TEST_F(AudioSourceTest, LoopPlaysOnUntilStoppedAndPlayRestarts) {
    rt::AudioSource* s = MakeSource(Tone("t", 0.1f));
    s->loop = true;
    EXPECT_GT(StepAndMeasure(60), kAudible);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(s->time(), 0.1f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_LT(StepAndMeasure(5), kSilent);
    s->Play();
    EXPECT_GT(StepAndMeasure(5), kAudible);
}

TEST_F(AudioSourceTest, DisablingOrDeactivatingSilences) {
    rt::AudioSource* s = MakeSource(Tone("t", 2.f));
    EXPECT_GT(StepAndMeasure(3), kAudible);
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_LT(StepAndMeasure(3), kSilent);
    s->Play();
    EXPECT_FALSE(s->isPlaying()) << "a disabled source does not play";
    s->SetEnabled(true);
    s->Play();
    EXPECT_GT(StepAndMeasure(3), kAudible);
    s->gameObject().SetActive(false);
    EXPECT_LT(StepAndMeasure(3), kSilent);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAClone) {
    auto proto = rt::GameObject::CreatePrototype("Proto");
    auto* s = proto->AddComponent<rt::AudioSource>();
    s->clip = Tone("t", 1.f);
    EXPECT_LT(StepAndMeasure(3), kSilent) << "a template is silent";
    rt::GameObject* copy = rt::Instantiate(*proto);
    EXPECT_TRUE(copy->GetComponent<rt::AudioSource>()->isPlaying());
    EXPECT_GT(StepAndMeasure(3), kAudible);
}

TEST_F(AudioSourceTest, SettingsShapeWhatIsHeard) {
    const rt::AudioClipPtr tone = Tone("t", 2.f, 441.f);
    rt::AudioSource* ref = MakeSource(tone);
    const double base = StepAndMeasure(10);
    const double baseLeft = Rms(out(), frame() - 10, frame(), 0);
    const double baseCrossings = Crossings(out(), frame() - 10, frame());
    ref->Stop();
    engine.Step();

    auto half = std::make_shared<rt::AudioMixerGroup>();
    half->volume = 0.5f;
    struct Case {
        const char* what;
        std::function<void(rt::AudioSource&)> set;
        double levelRatio, leftRatio, rightRatio, pitchRatio;
    };
    const Case cases[] = {
        {"volume 0.5", [](rt::AudioSource& s) { s.volume = 0.5f; }, 0.5, 0.5, 0.5, 1},
        {"mixer group at 0.5", [&](rt::AudioSource& s) { s.outputAudioMixerGroup = half; }, 0.5, 0.5, 0.5, 1},
        {"muted", [](rt::AudioSource& s) { s.mute = true; }, 0, 0, 0, -1},
        {"pitch 2", [](rt::AudioSource& s) { s.pitch = 2.f; }, 1, 1, 1, 2},
        {"full left", [](rt::AudioSource& s) { s.panStereo = -1.f; }, -1, 1.6, 0, 1},
        {"full right", [](rt::AudioSource& s) { s.panStereo = 1.f; }, -1, 0, 1.6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::AudioSource* s = MakeSource(tone);
        c.set(*s);
        const double level = StepAndMeasure(10);
        const double left = Rms(out(), frame() - 10, frame(), 0);
        const double right = Rms(out(), frame() - 10, frame(), 1);
        if (c.levelRatio >= 0) {
            EXPECT_NEAR(level / base, c.levelRatio, 0.03);
        }
        EXPECT_NEAR(left / baseLeft, c.leftRatio, c.leftRatio > 1 ? 0.15 : 0.03);
        EXPECT_NEAR(right / baseLeft, c.rightRatio, c.rightRatio > 1 ? 0.15 : 0.03);
        if (c.pitchRatio > 0) {
            EXPECT_NEAR(Crossings(out(), frame() - 10, frame()) / baseCrossings, c.pitchRatio, 0.03);
        }
        rt::Destroy(&s->gameObject());
        engine.Step();
    }
}

TEST_F(AudioSourceTest, PositionalSoundFollowsTheListener) {
    auto* ears = rt::GameObject::Create("Camera");
    ears->AddComponent<rt::AudioListener>();
    const rt::AudioClipPtr tone = Tone("t", 5.f);
    rt::AudioSource* s = MakeSource(tone, {2, 0, 0});
    s->spatialBlend = 1.f;
    StepAndMeasure(2);
    const double nearLeft = StepAndMeasure(5, 0), nearRight = Rms(out(), frame() - 5, frame(), 1);
    EXPECT_GT(nearRight, 3 * nearLeft) << "a source to the listener's right is heard on the right";

    s->transform().SetPosition({8, 0, 0});
    StepAndMeasure(1);
    const double farRight = StepAndMeasure(5, 1);
    EXPECT_NEAR(nearRight / farRight, 4.0, 0.4) << "level falls as minDistance / distance";

    // Turning the listener half round puts the source on its left.
    ears->transform().SetRotation(glm::angleAxis(glm::radians(180.f), glm::vec3(0, 1, 0)));
    StepAndMeasure(1);
    const double turnedLeft = StepAndMeasure(5, 0);
    EXPECT_GT(turnedLeft, 3 * Rms(out(), frame() - 5, frame(), 1));

    // A two-dimensional sound ignores where it is.
    s->spatialBlend = 0.f;
    StepAndMeasure(1);
    const double left = StepAndMeasure(5, 0), right = Rms(out(), frame() - 5, frame(), 1);
    EXPECT_NEAR(left, right, 1e-3);
}

TEST_F(AudioSourceTest, OneShotPlaysOverTheSourceWithoutTouchingItsClip) {
    rt::AudioSource* s = MakeSource(nullptr);
    EXPECT_FALSE(s->isPlaying()) << "nothing to play";
    s->PlayOneShot(Tone("shot", 0.2f), 1.f);
    EXPECT_EQ(s->clip, nullptr);
    EXPECT_GT(StepAndMeasure(12), kAudible);
    EXPECT_LT(StepAndMeasure(10), kSilent) << "over after 0.2 s";
    s->PlayOneShot(Tone("shot", 1.f), 1.f);
    StepAndMeasure(2);
    s->Stop();
    EXPECT_LT(StepAndMeasure(5), kSilent) << "Stop ends one-shots too";
}

TEST_F(AudioSourceTest, SoundsPlayOnWhileGameTimeStands) {
    rt::AudioSource* s = MakeSource(Tone("t", 0.5f));
    rt::Time::SetTimeScale(0.f);
    EXPECT_GT(StepAndMeasure(20), kAudible);
    engine.StepFrames(10);
    EXPECT_FALSE(s->isPlaying()) << "playback runs on real time";
    rt::Time::SetTimeScale(1.f);
}

TEST_F(AudioSourceTest, SilentOutputStillTracksPlayback) {
    audio->Open(rt::AudioOutputMode::None);
    rt::AudioSource* s = MakeSource(Tone("t", 1.f));
    EXPECT_TRUE(s->isPlaying());
    engine.StepFrames(30);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    engine.StepFrames(30);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(out().empty());
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(AudioSourceTest, RecordsTheRunToA16BitWavFileTheSameEveryTime) {
    auto record = [&](const std::string& path) {
        EXPECT_TRUE(audio->Open(rt::AudioOutputMode::Loopback, path));
        rt::AudioSource* s = MakeSource(Tone("t", 0.2f, 300.f));
        s->panStereo = -0.5f;
        engine.StepFrames(30);
        audio->Open(rt::AudioOutputMode::None);  // closes the file
        rt::Destroy(&s->gameObject());
        engine.Step();
        return ReadAll(path);
    };
    const std::string a = record(::testing::TempDir() + "quendral_run_a.wav");
    const std::string b = record(::testing::TempDir() + "quendral_run_b.wav");
    ASSERT_EQ(a.size(), 44u + 30u * kFramesPer60 * 4u) << "30 frames of 16-bit stereo after the header";
    EXPECT_EQ(a.compare(0, 4, "RIFF"), 0);
    EXPECT_EQ(a.compare(8, 8, "WAVEfmt "), 0);
    auto u16 = [&](size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(a[at])) | static_cast<unsigned>(static_cast<unsigned char>(a[at + 1])) << 8; };
    EXPECT_EQ(u16(20), 1u) << "PCM";
    EXPECT_EQ(u16(22), 2u) << "stereo";
    EXPECT_EQ(u16(34), 16u) << "16 bits";
    EXPECT_TRUE(a == b) << "rendering is deterministic";
    std::remove((::testing::TempDir() + "quendral_run_a.wav").c_str());
    std::remove((::testing::TempDir() + "quendral_run_b.wav").c_str());
}

}  // namespace
