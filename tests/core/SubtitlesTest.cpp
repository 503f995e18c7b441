// Captions of the sounds that carry meaning: shown for a while when such an effect plays and the
// player has subtitles on, the two newest at a time, never for other sounds or with subtitles off.
#include "../runtime/audio/AudioTestKit.h"

#include "core/GameSettings.h"
#include "core/NewAudioManager.h"
#include "core/Subtitles.h"
#include "runtime/data/StringTable.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/ui/Text.h"

namespace {

// Plays effects through NewAudioManager's static call and reads the captions from the Text that
// sits on the same object as Subtitles. Both objects are built inactive, filled in and only then
// activated, so their components wake with clips and entries in place. The one test runs in phases
// that share the label and the stored setting, so each phase starts from what the last one left.
class SubtitlesTest : public ::testing::Test {
protected:
    SubtitlesTest() {
        rt::Prefs::Install(store.get());
        auto* sound = rt::GameObject::Create("Sound");
        sound->SetActive(false);
        auto* manager = sound->AddComponent<NewAudioManager>();
        // Jump gets a clip but no caption entry below, which makes it the sound that plays without
        // a text.
        for (const char* name : {"Fall", "DragonRoar", "Jump", "Fireball"}) {
            AudioFile f;
            f.audioClip = audiotest::Tone(name, 0.1f);
            manager->sfx.push_back(f);
        }
        sound->SetActive(true);
        auto* labelObject = rt::GameObject::Create("Captions");
        labelObject->SetActive(false);
        label = labelObject->AddComponent<rt::Text>();
        subtitles = labelObject->AddComponent<Subtitles>();
        subtitles->entries = {{"Fall", "subtitle.rock_falling"}, {"DragonRoar", "subtitle.dragon_roar"},
                              {"Fireball", "subtitle.fireball"}};
        subtitles->holdSeconds = 1.f;
        labelObject->SetActive(true);
        engine.Step();
    }
    // This body runs before the members are destroyed, so Prefs lets go of the store while it
    // still exists.
    ~SubtitlesTest() override { rt::Prefs::Install(nullptr); }

    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    rt::Engine engine;
    rt::Text* label = nullptr;
    Subtitles* subtitles = nullptr;
};

TEST_F(SubtitlesTest, AMeaningfulSoundIsCaptionedWhileSubtitlesAreOn) {
    // Expected texts come from the same keys as the entries, so rewording a caption does not break
    // the test.
    const std::string rock = rt::StringTable::Get("subtitle.rock_falling");
    const std::string roar = rt::StringTable::Get("subtitle.dragon_roar");
    const std::string fire = rt::StringTable::Get("subtitle.fireball");
    NewAudioManager::PlaySound("Fall");
    engine.Step();
    EXPECT_EQ(label->text, "") << "subtitles are off by default";

    GameSettings::Set("subtitles", 1);
    NewAudioManager::PlaySound("Jump");
    engine.Step();
    EXPECT_EQ(label->text, "") << "a jump says nothing a player needs told";
    NewAudioManager::PlaySound("Fall");
    engine.Step();
    EXPECT_EQ(label->text, rock);
    // Only one frame has passed since Fall, so its 1 s caption is still running and has to give
    // way to these two.
    NewAudioManager::PlaySound("DragonRoar");
    NewAudioManager::PlaySound("Fireball");
    engine.Step();
    EXPECT_EQ(label->text, roar + "\n" + fire) << "the two newest, the newest last";
    engine.StepSeconds(1.1f);
    EXPECT_EQ(label->text, "") << "gone once they have held their time";

    NewAudioManager::PlaySound("Fall");
    engine.Step();
    // One frame into a 1 s hold, only the setting can empty the label.
    GameSettings::Set("subtitles", 0);
    engine.Step();
    EXPECT_EQ(label->text, "") << "switched off, the captions go at once";
}

}  // namespace
