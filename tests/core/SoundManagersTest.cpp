// The sound-effect manager, the music hand-over and the refusal sound, heard through the loopback
// renderer.
#include "../runtime/audio/AudioTestKit.h"

#include "core/Audio2DManager.h"
#include "core/MusicManager.h"
#include "core/NewAudioManager.h"

#include "runtime/audio/AudioListener.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"

namespace {

using namespace audiotest;

// Sets the clip and the loop flag and leaves the other fields at their defaults. No name is given
// here: an effect is asked for by the name of its clip, so Tone("Jump", ...) answers to
// PlaySound("Jump").
AudioFile Effect(rt::AudioClipPtr clip, bool loop = false) {
    AudioFile f;
    f.audioClip = std::move(clip);
    f.isLoop = loop;
    return f;
}

// Components whose Awake must see scene-set values are added to an inactive object first.
template <class T>
T* AddInactive(const char* objectName, std::function<void(T&)> set) {
    auto* go = rt::GameObject::Create(objectName);
    // On an active object Awake would run inside AddComponent, before set has filled in the
    // fields.
    go->SetActive(false);
    T* c = go->AddComponent<T>();
    set(*c);
    go->SetActive(true);
    // Awake may have decided that this component is surplus, in which case the object goes at the
    // next step. A caller that adds a second manager should hold it through an rt::Ref before
    // stepping.
    return c;
}

class SoundManagersTest : public LoopbackTest {
protected:
    void SetUp() override {
        // The base comes first because it readies the engine that the objects below are created
        // in.
        LoopbackTest::SetUp();
        manager = AddInactive<NewAudioManager>("Sound", [&](NewAudioManager& m) {
            m.sfx = {Effect(death), Effect(jump), Effect(longOne), Effect(wings, true), Effect(buzz)};
        });
    }
    rt::GameObject* Emitter(const char* name) { return rt::GameObject::Create(name); }

    // These initialisers run when the fixture is constructed, so the clips exist by the time SetUp
    // lists them. Their lengths are used as frame counts at 60 a second: Death 18, Jump 12, Long
    // 60, the wing flap 15 and Refusal 6.
    rt::AudioClipPtr death = Tone("Death", 0.3f, 300.f);
    rt::AudioClipPtr jump = Tone("Jump", 0.2f, 600.f);
    rt::AudioClipPtr longOne = Tone("Long", 1.f, 500.f);
    rt::AudioClipPtr wings = Tone("Dragon_WingFlap", 0.25f, 200.f);
    rt::AudioClipPtr buzz = Tone("Refusal", 0.1f, 110.f);
    NewAudioManager* manager = nullptr;
};

TEST_F(SoundManagersTest, AnEffectSoundsOnItsEmitterAndEndsWithItsClip) {
    EXPECT_EQ(NewAudioManager::Instance.get(), manager);
    rt::GameObject* e = Emitter("Avatar");
    NewAudioManager::PlaySound("Jump", e);
    auto* source = e->GetComponent<rt::AudioSource>();
    ASSERT_NE(source, nullptr) << "the emitter gets a source of its own";
    EXPECT_EQ(source->clip, jump);
    // Twelve frames are the whole 0.2 s of Jump, so what follows has to be silent without any stop
    // being asked for.
    EXPECT_GT(StepAndMeasure(12), kAudible);
    LetStopFade();
    EXPECT_LT(StepAndMeasure(10), kSilent);

    // A second effect reuses that source; a null emitter plays on the manager's own object.
    NewAudioManager::PlaySound("Death", e);
    EXPECT_EQ(e->GetComponents<rt::AudioSource>().size(), 1u);
    NewAudioManager::PlaySound("Jump");
    EXPECT_NE(manager->GetComponent<rt::AudioSource>(), nullptr);
    EXPECT_TRUE(manager->GetComponent<rt::AudioSource>()->isPlaying());
}

TEST_F(SoundManagersTest, TheSecondOfTwoEffectsOnOneEmitterInAFrameIsAllThatIsHeard) {
    rt::GameObject* e = Emitter("Platform");
    NewAudioManager::PlaySound("Jump", e);
    const double one = StepAndMeasure(6);
    // Jump lasts 12 frames and 6 have been heard, so it is well over before the two requests
    // below.
    engine.StepFrames(20);

    // Both requests fall between two steps. They share the emitter's single source, so the later
    // one takes it over and Long should add nothing to the level.
    NewAudioManager::PlaySound("Long", e);
    NewAudioManager::PlaySound("Jump", e);
    EXPECT_NEAR(StepAndMeasure(6), one, 0.01 * one) << "one tone's level, not two";
    // Steps through the second half of Jump. Long would have 48 of its 60 frames left at this
    // point, so silence afterwards shows that it was cut and had not simply ended.
    StepAndMeasure(6);
    LetStopFade();
    EXPECT_LT(StepAndMeasure(10), kSilent) << "the long effect was cut";
}

// Where an effect happens around the tower is where it is heard: the camera's ears, 18 units from
// the climber, hear a coin taken on the left of the tower on the left, at full level.
TEST_F(SoundManagersTest, APositionalEffectIsHeardOnTheSideWhereItHappens) {
    auto* ears = rt::GameObject::Create("Camera");
    ears->AddComponent<rt::AudioListener>();
    manager->sfxDictionary["Long"].spatialBlend = 0.8f;
    manager->sfxDictionary["Long"].volume = 0.5f;  // a 0.4 tone: panned, its side stays under the limiter
    for (const float x : {-8.f, 8.f}) {
        SCOPED_TRACE(x);
        rt::GameObject* coin = Emitter("Coin");
        coin->transform().SetPosition({x, 2.f, 18.f});
        NewAudioManager::PlaySound("Long", coin);
        // Leaves the start of the sound out of the measurement.
        engine.StepFrames(2);
        // The order of the two declarators matters: StepAndMeasure renders the 10 frames and
        // returns channel 0, and Rms then reads channel 1 from the same frames.
        const double left = StepAndMeasure(10, 0), right = Rms(out(), frame() - 10, frame(), 1);
        const double nearSide = x < 0 ? left : right, farSide = x < 0 ? right : left;
        EXPECT_GT(nearSide, 1.5 * farSide);
        // A tone of amplitude 0.5 * 0.8 = 0.4 has a mean square of 0.4 * 0.4 / 2 = 0.08. The
        // average over both channels must stay at that value, so panning moves the power from one
        // side to the other without losing any.
        EXPECT_NEAR((left * left + right * right) / 2.0, 0.4 * 0.4 / 2.0, 0.002) << "as loud as in the middle";
        // Long has most of its second still to play. Without removing the coin its tone would run
        // into the next pass and be measured on the wrong side.
        rt::Destroy(coin);
        engine.Step();
        LetStopFade();
    }
}

TEST_F(SoundManagersTest, VolumeMinusOneMeansTheRegisteredVolume) {
    manager->sfxDictionary["Jump"].volume = 0.5f;
    rt::GameObject* e = Emitter("Coin");
    NewAudioManager::PlaySound("Jump", e);
    EXPECT_FLOAT_EQ(e->GetComponent<rt::AudioSource>()->volume, 0.5f);
    const double registered = StepAndMeasure(6);
    // Lets the first Jump run out, so the second level is that of one sound.
    engine.StepFrames(20);
    // An explicit volume replaces the registered one for this request: 1 against 0.5 gives the
    // ratio of 2 checked below.
    NewAudioManager::PlaySound("Jump", e, 1.f);
    EXPECT_NEAR(StepAndMeasure(6) / registered, 2.0, 0.05);
}

TEST_F(SoundManagersTest, ALoopPlaysOnceHoweverOftenItIsAskedForAndStopsByName) {
    rt::GameObject* a = Emitter("Trigger");
    rt::GameObject* b = Emitter("Other");
    NewAudioManager::PlaySound("Dragon_WingFlap", a);
    // 30 frames hold exactly two turns of the 0.25 s clip, so two windows of this length are
    // comparable.
    const double once = StepAndMeasure(30);
    EXPECT_GT(once, kAudible);
    NewAudioManager::PlaySound("Dragon_WingFlap", a);
    NewAudioManager::PlaySound("Dragon_WingFlap", b);
    EXPECT_NEAR(StepAndMeasure(30), once, 0.05 * once) << "no second instance, no restart";
    // The refused request still left a source on the second emitter, merely an idle one, which is
    // why it can be dereferenced here.
    EXPECT_FALSE(b->GetComponent<rt::AudioSource>()->isPlaying());
    // The loops are kept by effect name and not by emitter, so three requests on two emitters make
    // one entry.
    EXPECT_EQ(manager->loopDictionary.size(), 1u);

    NewAudioManager::StopSound("Dragon_WingFlap");
    LetStopFade();
    EXPECT_LT(StepAndMeasure(5), kSilent);
    EXPECT_TRUE(manager->loopDictionary.empty());
    NewAudioManager::PlaySound("Dragon_WingFlap", b);
    EXPECT_GT(StepAndMeasure(5), kAudible) << "after a stop the next request starts it again";
}

TEST_F(SoundManagersTest, ALoopWhoseEmitterIsGoneIsDroppedAndCanStartAgain) {
    rt::GameObject* a = Emitter("Trigger");
    NewAudioManager::PlaySound("Dragon_WingFlap", a);
    engine.Step();
    // The destroyed emitter leaves its entry behind in loopDictionary. The next request for the
    // name has to notice that the source is gone, or the loop could not be started again during
    // the run.
    rt::Destroy(a);
    engine.Step();
    LetStopFade();
    EXPECT_LT(StepAndMeasure(3), kSilent);
    NewAudioManager::PlaySound("Dragon_WingFlap", Emitter("Next"));
    EXPECT_GT(StepAndMeasure(5), kAudible);
    NewAudioManager::StopSound("Dragon_WingFlap");
    LetStopFade();
    EXPECT_LT(StepAndMeasure(3), kSilent);

    // A stale entry is also simply removed by a stop.
    rt::GameObject* c = Emitter("Third");
    NewAudioManager::PlaySound("Dragon_WingFlap", c);
    rt::Destroy(c);
    engine.Step();
    // Here the stop meets an entry whose source no longer exists, and must drop the entry without
    // touching the source.
    NewAudioManager::StopSound("Dragon_WingFlap");
    EXPECT_TRUE(manager->loopDictionary.empty());
}

TEST_F(SoundManagersTest, StoppingALoopByNameLeavesAnotherEffectOnItsSourceAlone) {
    rt::GameObject* a = Emitter("Trigger");
    NewAudioManager::PlaySound("Dragon_WingFlap", a);
    engine.Step();
    NewAudioManager::PlaySound("Long", a);  // cuts the loop on the shared source
    // The entry for the wing flap still points at the source that now plays Long. Stopping by name
    // therefore has to look at what the source is playing, or it would cut the wrong effect.
    NewAudioManager::StopSound("Dragon_WingFlap");
    EXPECT_GT(StepAndMeasure(10), kAudible);
    EXPECT_EQ(a->GetComponent<rt::AudioSource>()->clip, longOne);
}

TEST_F(SoundManagersTest, StopSoundOfAnEffectThatDoesNotLoopLeavesItToItsEnd) {
    rt::GameObject* e = Emitter("Chest");
    NewAudioManager::PlaySound("Long", e);
    engine.Step();
    NewAudioManager::StopSound("Long");
    NewAudioManager::StopSound("Nothing at all");
    // One frame and these 40 make 41 of the 60 that Long lasts, so it is still heard after both
    // stops. The 20 that follow bring the count to 61, just past its end.
    EXPECT_GT(StepAndMeasure(40), kAudible);
    engine.StepFrames(20);
    EXPECT_LT(StepAndMeasure(5), kSilent);
}

TEST_F(SoundManagersTest, AnUnregisteredNameIsLoggedAndChangesNothing) {
    rt::LogCapture log;
    rt::GameObject* e = Emitter("Avatar");
    NewAudioManager::PlaySound("Fanfare", e);
    EXPECT_EQ(log.CountErrors("Sound not in SFX Dictionary: Fanfare"), 1);
    // The name is looked up before the emitter is touched, so a misspelt effect leaves no empty
    // source behind.
    EXPECT_EQ(e->GetComponent<rt::AudioSource>(), nullptr);
    EXPECT_LT(StepAndMeasure(3), kSilent);
}

TEST_F(SoundManagersTest, TheFirstManagersListHoldsForTheRun) {
    rt::LogCapture log;
    NewAudioManager* later = AddInactive<NewAudioManager>("Sound (later scene)", [&](NewAudioManager& m) {
        m.sfx = {Effect(Tone("Fanfare", 0.2f))};
    });
    // Taken before the step, while the object still exists. The reference turns false once the
    // later manager is destroyed, where the plain pointer would dangle.
    const rt::Ref<NewAudioManager> laterRef(later);
    EXPECT_EQ(NewAudioManager::Instance.get(), manager);
    engine.Step();
    EXPECT_FALSE(laterRef) << "a later manager removes itself";
    NewAudioManager::PlaySound("Fanfare");
    EXPECT_EQ(log.CountErrors("Sound not in SFX Dictionary: Fanfare"), 1) << "lists are not merged";
    EXPECT_TRUE(manager->gameObject().keepOnLoad);
}

TEST_F(SoundManagersTest, ADuplicateNameIsReportedAndTheFirstEntryKept) {
    // The fixture's manager has to be gone first, otherwise the new one would count as a later
    // copy and remove itself.
    rt::Destroy(&manager->gameObject());
    engine.Step();
    rt::LogCapture log;
    AudioFile quiet = Effect(jump);
    quiet.volume = 0.25f;
    NewAudioManager* m = AddInactive<NewAudioManager>("Sound", [&](NewAudioManager& n) {
        n.sfx = {quiet, Effect(jump), Effect(death)};
    });
    EXPECT_EQ(log.CountErrors("NewAudioManager on 'Sound': the effect 'Jump' is listed twice; the later entry is "
                              "not registered"),
              1);
    // Three entries are listed and two registered. The different volumes show which Jump was kept:
    // 0.25 is that of the first.
    EXPECT_EQ(m->sfxDictionary.size(), 2u);
    EXPECT_FLOAT_EQ(m->sfxDictionary.at("Jump").volume, 0.25f);
}

TEST_F(SoundManagersTest, WithoutAManagerPlayingAndStoppingDoNothing) {
    rt::Destroy(&manager->gameObject());
    engine.Step();
    rt::LogCapture log;
    rt::GameObject* e = Emitter("Avatar");
    NewAudioManager::PlaySound("Jump", e);
    NewAudioManager::StopSound("Dragon_WingFlap");
    // A missing manager is an accepted state and not an error: no line is logged and no source is
    // made on the emitter.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(e->GetComponent<rt::AudioSource>(), nullptr);
}

// --- The refusal sound

class RefusalSoundTest : public SoundManagersTest {
protected:
    void SetUp() override {
        SoundManagersTest::SetUp();
        refusal = AddInactive<Audio2DManager>("Audio2D", [&](Audio2DManager& a) { a.invalidSound = buzz; });
    }
    // Asks for the refusal sound at each of the given frames; returns the level in the
    // 6 frames after each request.
    std::vector<double> AskAt(const std::vector<int>& frames) {
        std::vector<double> levels;
        for (int f : frames) {
            // The frames are absolute counts, not gaps, and must rise by at least 6, since
            // measuring a request already steps 6. After a request at 30 the count is 36, so
            // reaching 70 takes 34 more.
            engine.StepFrames(f - static_cast<int>(rt::Time::frameCount()));
            Audio2DManager::PlayInvalidSound();
            levels.push_back(StepAndMeasure(6));
        }
        return levels;
    }
    Audio2DManager* refusal = nullptr;
};

TEST_F(RefusalSoundTest, SoundsAtMostOnceASecondOfGameTime) {
    EXPECT_EQ(Audio2DManager::Instance(), refusal);
    // None in the first second; then one, and nothing more within the next second.
    const std::vector<double> levels = AskAt({30, 70, 90, 110, 140});
    EXPECT_LT(levels[0], kSilent) << "within the first second none sounds";
    EXPECT_GT(levels[1], kAudible);
    EXPECT_LT(levels[2], kSilent);
    EXPECT_LT(levels[3], kSilent);
    EXPECT_GT(levels[4], kAudible) << "more than a second after the last";
    EXPECT_EQ(refusal->GetComponent<rt::AudioSource>()->clip, buzz) << "played on the instance's own object";
}

TEST_F(RefusalSoundTest, WhileGameTimeStandsOnlyTheFirstSounds) {
    engine.StepFrames(70);
    // Game time stops just past its first second while frames go on being counted. The request at
    // 80 may therefore sound, and those at 150 and 300 see no game time gone by since.
    rt::Time::SetTimeScale(0.f);
    const std::vector<double> levels = AskAt({80, 150, 300});
    EXPECT_GT(levels[0], kAudible);
    EXPECT_LT(levels[1], kSilent);
    EXPECT_LT(levels[2], kSilent) << "seconds of real time do not count";
    rt::Time::SetTimeScale(1.f);
    // With the scale back at 1, game time runs from about frame 306 to 400, roughly 1.5 s, which
    // is more than the second required.
    const std::vector<double> after = AskAt({400});
    EXPECT_GT(after[0], kAudible);
}

TEST_F(RefusalSoundTest, WithoutAnInstanceDeathPlaysOnTheManagerEveryTime) {
    rt::Destroy(&refusal->gameObject());
    engine.Step();
    // All three requests lie inside the first second and close together, so the limit of one a
    // second belongs to the instance and does not apply to this fallback.
    const std::vector<double> levels = AskAt({10, 20, 40});
    for (double l : levels) EXPECT_GT(l, kAudible);
    EXPECT_EQ(manager->GetComponent<rt::AudioSource>()->clip, death);
    // Reads mInstance directly, because Instance() would create the very object whose absence is
    // being checked.
    EXPECT_FALSE(Audio2DManager::mInstance) << "the refusal path makes no instance";
}

TEST_F(RefusalSoundTest, WithoutARefusalClipDeathIsPlayedThroughTheInstance) {
    refusal->invalidSound = nullptr;
    // Frame 70 is past the first second, in which the instance would stay quiet. The clip on its
    // source is checked, so the returned levels are not needed.
    AskAt({70});
    EXPECT_EQ(refusal->GetComponent<rt::AudioSource>()->clip, death);
}

TEST_F(RefusalSoundTest, InstanceMakesOneWhenNoneExistsAndLaterCopiesRemoveThemselves) {
    // The copy is still alive here and goes at the next step, together with the original destroyed
    // below. It does not step into the empty place, so mInstance is null afterwards.
    const rt::Ref<Audio2DManager> copy(AddInactive<Audio2DManager>("Audio2D (copy)", [](Audio2DManager&) {}));
    EXPECT_EQ(Audio2DManager::mInstance.get(), refusal);
    rt::Destroy(&refusal->gameObject());
    engine.Step();
    EXPECT_FALSE(copy);
    EXPECT_FALSE(Audio2DManager::mInstance);
    Audio2DManager* made = Audio2DManager::Instance();
    ASSERT_NE(made, nullptr);
    // The first call made the object and this one has to find it again, not make another.
    EXPECT_EQ(Audio2DManager::Instance(), made);
    EXPECT_TRUE(made->gameObject().keepOnLoad);
}

}  // namespace
