// Audio sources as heard through the loopback renderer: length, loop, stop, pitch, pan, gains,
// positional attenuation, one-shots, the silent output and the WAV recording.
#include "AudioTestKit.h"

#include "runtime/audio/AudioListener.h"
#include "runtime/audio/AudioMixerGroup.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/audio/Mixer.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using namespace audiotest;

// Plays generated tones through audio sources, steps the engine in sixtieths of a second and
// judges the result mainly from the samples the loopback output collects. Helpers hand back a
// source that has already been told to play; stepping renders it into out(), and frame() then
// marks the end of the window to measure, so a test steps first and looks back. The sounds of one
// test share one output, so a stopped sound's tail must run out before silence or the next sound
// is measured. The first group checks lengths, levels and positions, the second the jumps between
// neighbouring samples.
class AudioSourceTest : public LoopbackTest {
protected:
    // Play comes before the return, yet nothing is rendered until the next step, so settings a
    // test changes on the returned source still shape its first sample. A null clip is accepted
    // and leaves the source not playing.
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
    // MakeSource has already called Play; stopping before the first step means no sample of the
    // tone has been rendered.
    s->Stop();
    EXPECT_LT(StepAndMeasure(5), kSilent) << "not played";
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // 0.25 s is 15 frames of 1/60 s, so after 14 the source must still play and the single step
    // below is the one that ends it.
    EXPECT_GT(StepAndMeasure(14), kAudible);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 14.f / 60.f, 1e-3f);
    engine.Step();
    EXPECT_FALSE(s->isPlaying()) << "15 frames reach 0.25 s";
    LetStopFade();
    EXPECT_LT(StepAndMeasure(10), kSilent);
}

TEST_F(AudioSourceTest, AClipStillBeingMadeStartsFromItsBeginningOnceReady) {
    auto music = rt::AudioClip::CreatePending("Music", 44100, 1, true);
    rt::AudioSource* s = MakeSource(music);
    EXPECT_LT(StepAndMeasure(10), kSilent) << "nothing to hear yet";
    EXPECT_TRUE(s->isPlaying()) << "it waits rather than ends";
    EXPECT_EQ(s->time(), 0.f);
    EXPECT_EQ(music->frames(), 0u);
    // Made on another thread, as the bank's music is.
    const rt::AudioClipPtr tone = Tone("t", 0.25f);
    // Joining at once completes the fill before the next step, so the frames measured below are
    // sure to find samples.
    std::thread([&] { music->Fill(tone->pcm); }).join();
    EXPECT_GT(StepAndMeasure(6), kAudible);
    // Ten frames passed while waiting; had they counted, the time would be 16/60 s instead of 6/60
    // s.
    EXPECT_NEAR(s->time(), 6.f / 60.f, 1e-3f) << "from the start, not from when it was asked for";
}

TEST_F(AudioSourceTest, LoopPlaysOnUntilStoppedAndPlayRestarts) {
    rt::AudioSource* s = MakeSource(Tone("t", 0.1f));
    s->loop = true;
    // One second is ten passes of the 0.1 s clip, which is why the time checked below must have
    // wrapped to stay under 0.1.
    EXPECT_GT(StepAndMeasure(60), kAudible);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(s->time(), 0.1f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    LetStopFade();
    EXPECT_LT(StepAndMeasure(5), kSilent);
    s->Play();
    EXPECT_GT(StepAndMeasure(5), kAudible);
}

TEST_F(AudioSourceTest, DisablingOrDeactivatingSilences) {
    rt::AudioSource* s = MakeSource(Tone("t", 2.f));
    EXPECT_GT(StepAndMeasure(3), kAudible);
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    LetStopFade();
    EXPECT_LT(StepAndMeasure(3), kSilent);
    // Play on a disabled source must be refused, not merely unheard. The test calls Play again
    // after enabling, so it does not settle whether enabling alone would start the sound.
    s->Play();
    EXPECT_FALSE(s->isPlaying()) << "a disabled source does not play";
    s->SetEnabled(true);
    s->Play();
    EXPECT_GT(StepAndMeasure(3), kAudible);
    s->gameObject().SetActive(false);
    LetStopFade();
    EXPECT_LT(StepAndMeasure(3), kSilent);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAClone) {
    auto proto = rt::GameObject::CreatePrototype("Proto");
    auto* s = proto->AddComponent<rt::AudioSource>();
    s->clip = Tone("t", 1.f);
    EXPECT_LT(StepAndMeasure(3), kSilent) << "a template is silent";
    // Neither Play nor any start flag is set here, so the copy starts by the source's defaults.
    // The pointer s still belongs to the template, hence the lookup on the copy.
    rt::GameObject* copy = rt::Instantiate(*proto);
    EXPECT_TRUE(copy->GetComponent<rt::AudioSource>()->isPlaying());
    EXPECT_GT(StepAndMeasure(3), kAudible);
}

TEST_F(AudioSourceTest, SettingsShapeWhatIsHeard) {
    // Quiet enough that a full pan (3 dB up on its side) stays under the limiter's ceiling.
    const rt::AudioClipPtr tone = Tone("t", 2.f, 441.f, 0.5f);
    // The untouched source is measured first and each case is judged as a ratio to it, so no
    // absolute level is built into the table.
    rt::AudioSource* ref = MakeSource(tone);
    const double base = StepAndMeasure(10);
    const double baseLeft = Rms(out(), frame() - 10, frame(), 0);
    const double baseCrossings = Crossings(out(), frame() - 10, frame());
    ref->Stop();
    LetStopFade();

    auto half = std::make_shared<rt::AudioMixerGroup>();
    half->volume = 0.5f;
    // Ratios are relative to the untouched source. A negative level or pitch ratio skips that
    // check: the muted case has no wave whose crossings could be counted. A full pan keeps a level
    // ratio of 1 because sides of root 2 and 0 have the same mean square as sides of 1 and 1.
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
        // The pan keeps the power: a centred sound has the level of a full pan's side over root 2.
        {"full left", [](rt::AudioSource& s) { s.panStereo = -1.f; }, 1, std::sqrt(2.0), 0, 1},
        {"full right", [](rt::AudioSource& s) { s.panStereo = 1.f; }, 1, 0, std::sqrt(2.0), 1},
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
        EXPECT_NEAR(left / baseLeft, c.leftRatio, 0.03);
        // Divided by the left reference as well: a centred mono tone is equally loud on both
        // sides, so one reference serves both.
        EXPECT_NEAR(right / baseLeft, c.rightRatio, 0.03);
        if (c.pitchRatio > 0) {
            EXPECT_NEAR(Crossings(out(), frame() - 10, frame()) / baseCrossings, c.pitchRatio, 0.03);
        }
        // The object goes, a step runs and the tail fades before the next case; otherwise this
        // sound would be added to the next measurement.
        rt::Destroy(&s->gameObject());
        engine.Step();
        LetStopFade();
    }
}

TEST_F(AudioSourceTest, PositionalSoundFollowsTheListener) {
    auto* ears = rt::GameObject::Create("Camera");
    ears->AddComponent<rt::AudioListener>();
    const rt::AudioClipPtr tone = Tone("t", 5.f);
    rt::AudioSource* s = MakeSource(tone, {2, 0, 0});
    s->spatialBlend = 1.f;
    s->minDistance = 1.f;
    StepAndMeasure(2);
    // The first initialiser steps five frames and the second rereads those same frames for the
    // right side without stepping. Declarators are evaluated in order, so swapping them would
    // measure an older window.
    const double nearLeft = StepAndMeasure(5, 0), nearRight = Rms(out(), frame() - 5, frame(), 1);
    EXPECT_GT(nearRight, 3 * nearLeft) << "a source to the listener's right is heard on the right";

    s->transform().SetPosition({8, 0, 0});
    // The result is dropped on purpose: this frame takes the change of position, keeping it out of
    // the window measured next.
    StepAndMeasure(1);
    const double farRight = StepAndMeasure(5, 1);
    // With minDistance 1 the gains are 1/2 at distance 2 and 1/8 at distance 8, a ratio of 4.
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
    // Twelve frames are exactly the 0.2 s of the shot, so the whole window holds sound.
    EXPECT_GT(StepAndMeasure(12), kAudible);
    LetStopFade();
    EXPECT_LT(StepAndMeasure(10), kSilent) << "over after 0.2 s";
    // A full second this time, stopped after two frames, so the silence below comes from Stop and
    // not from the shot's own end.
    s->PlayOneShot(Tone("shot", 1.f), 1.f);
    StepAndMeasure(2);
    s->Stop();
    LetStopFade();
    EXPECT_LT(StepAndMeasure(5), kSilent) << "Stop ends one-shots too";
}

TEST_F(AudioSourceTest, SoundsPlayOnWhileGameTimeStands) {
    rt::AudioSource* s = MakeSource(Tone("t", 0.5f));
    rt::Time::SetTimeScale(0.f);
    EXPECT_GT(StepAndMeasure(20), kAudible);
    // With the 20 frames above this makes 30, the clip's whole 0.5 s, though game time has not
    // moved.
    engine.StepFrames(10);
    EXPECT_FALSE(s->isPlaying()) << "playback runs on real time";
    // The time scale is static state, not the source's, so it is put back. The checks above are
    // EXPECTs, so a failure still reaches this line.
    rt::Time::SetTimeScale(1.f);
}

TEST_F(AudioSourceTest, SilentOutputStillTracksPlayback) {
    // Switched before the source exists, so no sample reaches the loopback buffer and the playing
    // time must advance without rendered output to drive it.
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

// Binary mode keeps the bytes as written. A file that cannot be opened yields an empty string,
// which the size check in the caller catches before any offset is read.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(AudioSourceTest, RecordsTheRunToA16BitWavFileTheSameEveryTime) {
    auto record = [&](const std::string& path) {
        // EXPECT, because ASSERT returns without a value and would not compile in a lambda that
        // returns a string.
        EXPECT_TRUE(audio->Open(rt::AudioOutputMode::Loopback, path));
        rt::AudioSource* s = MakeSource(Tone("t", 0.2f, 300.f));
        s->panStereo = -0.5f;
        engine.StepFrames(30);
        audio->Open(rt::AudioOutputMode::None);  // closes the file
        // Removed while the output is None, so the first run's source cannot sound in the second
        // recording.
        rt::Destroy(&s->gameObject());
        engine.Step();
        return ReadAll(path);
    };
    const std::string a = record(::testing::TempDir() + "quendral_run_a.wav");
    const std::string b = record(::testing::TempDir() + "quendral_run_b.wav");
    // Four bytes a sample frame: two channels of two bytes. The tone ends after 12 of the 30
    // steps, so the silence after it must be written too. This is an ASSERT because the checks
    // below index into the string.
    ASSERT_EQ(a.size(), 44u + 30u * kFramesPer60 * 4u) << "30 frames of 16-bit stereo after the header";
    EXPECT_EQ(a.compare(0, 4, "RIFF"), 0);
    EXPECT_EQ(a.compare(8, 8, "WAVEfmt "), 0);
    // WAV numbers are little-endian: bytes 2, 0 read as 2 + 0 * 256 = 2. The cast through unsigned
    // char keeps a byte of 128 or more from being sign-extended.
    auto u16 = [&](size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(a[at])) | static_cast<unsigned>(static_cast<unsigned char>(a[at + 1])) << 8; };
    EXPECT_EQ(u16(20), 1u) << "PCM";
    EXPECT_EQ(u16(22), 2u) << "stereo";
    EXPECT_EQ(u16(34), 16u) << "16 bits";
    // Compared inside EXPECT_TRUE so that a mismatch does not print both recordings.
    EXPECT_TRUE(a == b) << "rendering is deterministic";
    std::remove((::testing::TempDir() + "quendral_run_a.wav").c_str());
    std::remove((::testing::TempDir() + "quendral_run_b.wav").c_str());
}

}  // namespace

namespace {

using namespace audiotest;

class DeclickTest : public LoopbackTest {
protected:
    // Looping keeps a clip's own end out of these tests: silence can come only from what the test
    // does to the source.
    rt::AudioSource* Playing(rt::AudioClipPtr clip) {
        auto* s = rt::GameObject::Create("Emitter")->AddComponent<rt::AudioSource>();
        s->clip = std::move(clip);
        s->loop = true;
        s->Play();
        return s;
    }
    // What a 220 Hz tone at 0.8 moves in one sample at most.
    static constexpr double kOwnStep = 0.8 * 2 * std::numbers::pi * 220 / 44100;
    // One second holds exactly 220 periods, so the loop's seam is continuous and adds no jump of
    // its own.
    const rt::AudioClipPtr tone = Tone("t", 1.f, 220.f);
};

// A stop or a cut lands anywhere in the wave; it must not jump there to silence (or to the next
// sound) in one sample.
TEST_F(DeclickTest, StopsAndCutsFadeOutInsteadOfJumping) {
    const rt::AudioClipPtr other = Tone("u", 1.f, 330.f);
    const struct {
        const char* what;
        std::function<void(rt::AudioSource&)> act;
        bool silentAfter;
    } cases[] = {
        {"stopped", [](rt::AudioSource& s) { s.Stop(); }, true},
        {"played again", [](rt::AudioSource& s) { s.Play(); }, false},
        {"given another clip", [&](rt::AudioSource& s) { s.clip = other; s.Play(); }, false},
        {"disabled", [](rt::AudioSource& s) { s.SetEnabled(false); }, true},
        {"deactivated", [](rt::AudioSource& s) { s.gameObject().SetActive(false); }, true},
        {"destroyed", [](rt::AudioSource& s) { rt::Destroy(&s.gameObject()); }, true},
        {"its one-shot stopped", [&](rt::AudioSource& s) { s.Stop(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::AudioSource* s = Playing(tone);
        // The destroyed case leaves the raw pointer s dangling; this reference turns false
        // instead, which the clean-up below relies on.
        const rt::Ref<rt::GameObject> go(&s->gameObject());
        // The looping sound is swapped for a one-shot of the same tone before anything is
        // rendered, so Stop later has only the one-shot to end.
        if (std::string_view(c.what) == "its one-shot stopped") {
            s->Stop();
            s->PlayOneShot(tone);
        }
        // Two thirds into a period the wave stands near -0.69, so dropping straight to silence
        // would be a step of about 0.69.
        engine.StepFrames(10);  // 36.67 periods: the wave is far from zero at the frame's end
        const int from = frame();
        c.act(*s);
        engine.StepFrames(2);
        // The window starts one frame before the action so that the join lies inside it. The
        // factor 1.5 is 330 / 220, the steeper step of the other clip, and 1.35 leaves room for
        // the fades. The limit is about 0.051 a sample.
        EXPECT_LE(LargestStep(out(), from - 1, frame()), 1.35 * (kOwnStep * 1.5)) << "no click";
        if (c.silentAfter) {
            EXPECT_LT(StepAndMeasure(3), kSilent);
        }
        if (go) rt::Destroy(go.get());
        engine.Step();
        LetStopFade();
    }
}

TEST_F(DeclickTest, ASoundThatDoesNotBeginAtSilenceFadesIn) {
    // A cosine starts at its peak: a loop's start, or a clip entered part-way.
    std::vector<float> cosine(44100);
    for (size_t i = 0; i < cosine.size(); ++i)
        cosine[i] = 0.8f * static_cast<float>(std::cos(2.0 * std::numbers::pi * 220.0 * static_cast<double>(i) / 44100.0));
    rt::AudioSource* s = Playing(rt::AudioClip::Create("cos", 44100, cosine));
    engine.Step();
    EXPECT_LT(std::abs(out()[0]), 0.01) << "from silence";
    // The clip opens at 0.8, but the rise to it must stay within about 0.038 a sample, so it has
    // to be spread over many samples.
    EXPECT_LE(LargestStep(out(), 0, 1), 1.5 * kOwnStep);
    engine.StepFrames(5);
    EXPECT_NEAR(ToneLevel(out(), 1, 2, 220.0), 0.8, 0.01) << "at full level within a few milliseconds";
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(DeclickTest, ManySoundsTogetherStayUnderFullScaleAndOneAloneIsLeftAsItIs) {
    std::vector<rt::AudioSource*> crowd;
    // The same tone started in the same frame keeps all sixteen in phase, so their peaks add up
    // fully.
    for (int i = 0; i < 16; ++i) crowd.push_back(Playing(tone));
    engine.StepFrames(20);
    float peak = 0.f;
    for (float v : out()) peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, rt::Mixer::kCeiling + 1e-6f) << "sixteen tones at 0.8 sum to 12.8";
    EXPECT_GT(peak, 0.8f * rt::Mixer::kCeiling) << "held down, not silenced";
    // The kCeiling / 0.8 * kOwnStep part is the steepest step of a 220 Hz sine that peaks at the
    // ceiling. Merely cutting the sum off would leave it crossing zero at 16 times kOwnStep, about
    // 0.4 a sample.
    EXPECT_LE(LargestStep(out(), 0, frame()), 3.0 * rt::Mixer::kCeiling / 0.8 * kOwnStep) << "held down, not clipped";
    for (rt::AudioSource* s : crowd) rt::Destroy(&s->gameObject());
    const rt::AudioClipPtr quiet = Tone("q", 2.f, 220.f, 0.5f);
    Playing(quiet);
    // Only the last ten frames are measured, after the crowd's tails are gone and the gain has
    // recovered; a limiter still holding down would show as less than 0.5.
    engine.StepFrames(40);  // the limiter lets go
    EXPECT_NEAR(ToneLevel(out(), frame() - 10, frame(), 220.0), 0.5, 0.01);
}

TEST_F(DeclickTest, FadeToTakesTheLevelThereOverRealTimeAndPlaysOnUnheard) {
    rt::AudioSource* s = Playing(tone);
    engine.StepFrames(5);
    rt::Time::SetTimeScale(0.f);  // game time stands; the fade goes on
    s->FadeTo(0.f, 0.5f);
    // Half of the fade's 30 frames. The two measured frames centre on frame 14, where a straight
    // fade stands at 0.8 * 16 / 30, about 0.43, hence the wide tolerance.
    engine.StepFrames(15);
    EXPECT_NEAR(ToneLevel(out(), frame() - 2, frame(), 220.0), 0.4, 0.05) << "half way";
    // 31 frames in all, one past the end of the fade.
    engine.StepFrames(16);
    EXPECT_LT(StepAndMeasure(5), kSilent);
    EXPECT_TRUE(s->isPlaying());
    // No Play is needed, since the source kept running at level zero. This fade takes 15 frames,
    // so the last four of the 20 below are at full level.
    s->FadeTo(1.f, 0.25f);
    engine.StepFrames(20);
    EXPECT_NEAR(ToneLevel(out(), frame() - 4, frame(), 220.0), 0.8, 0.02);
    rt::Time::SetTimeScale(1.f);
}

TEST_F(DeclickTest, AStereoClipKeepsItsSidesAndPlaysAtItsOwnRate) {
    const int rate = 22050;
    // Samples are interleaved, left then right, so the buffer holds two values for each moment.
    std::vector<float> stereo(2 * static_cast<size_t>(rate));  // one second: 300 Hz left, 500 Hz right
    for (size_t i = 0; i < stereo.size() / 2; ++i) {
        const double t = static_cast<double>(i) / rate;
        stereo[2 * i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 300.0 * t));
        stereo[2 * i + 1] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 500.0 * t));
    }
    auto* s = rt::GameObject::Create("Emitter")->AddComponent<rt::AudioSource>();
    // The clip's rate is half the 44100 Hz of the other clips. Played at that rate instead of its
    // own, the tones would sound at 600 and 1000 Hz and end after half a second.
    s->clip = rt::AudioClip::Create("stereo", rate, stereo, 2);
    s->Play();
    engine.StepFrames(10);
    // The first two frames are left out so that the fade-in does not lower the measured level.
    EXPECT_NEAR(ToneLevel(out(), 2, 10, 300.0, 0), 0.5, 0.02);
    EXPECT_NEAR(ToneLevel(out(), 2, 10, 500.0, 1), 0.5, 0.02);
    EXPECT_LT(ToneLevel(out(), 2, 10, 500.0, 0), 0.01) << "the sides stay apart";
    s->panStereo = 1.f;  // turns the left side down, leaves the right as it is
    engine.StepFrames(10);
    EXPECT_LT(ToneLevel(out(), frame() - 5, frame(), 300.0, 0), 0.01);
    EXPECT_NEAR(ToneLevel(out(), frame() - 5, frame(), 500.0, 1), 0.5, 0.02);
    // 61 frames in all, one more than the clip's 60.
    engine.StepFrames(41);
    EXPECT_FALSE(s->isPlaying()) << "a second of clip is a second of sound";
}

}  // namespace
