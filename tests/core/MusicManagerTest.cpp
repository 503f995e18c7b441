// The music hand-over across scene loads, heard through the loopback renderer.
#include "../runtime/audio/AudioTestKit.h"

#include "core/MusicManager.h"

#include "runtime/scene/GameObject.h"

#include <map>

namespace {

using namespace audiotest;

const rt::AudioClipPtr kTheme = Tone("Theme", 4.f, 330.f);
const rt::AudioClipPtr kBoss = Tone("Boss", 4.f, 550.f);

// Each scene has a music object with a source (clip, loop, play on awake) and a music manager.
struct MusicScene {
    rt::AudioClipPtr clip;
    rt::AudioClipPtr defaultMusic;
    bool withManager = true;
};

class MusicScenes : public rt::SceneSource {
public:
    std::map<std::string, MusicScene, std::less<>> scenes;
    std::unique_ptr<rt::SceneData> Load(std::string_view name, std::string& error) override {
        auto it = scenes.find(name);
        if (it == scenes.end()) {
            error = "no such scene";
            return nullptr;
        }
        auto scene = std::make_unique<rt::SceneData>();
        scene->name = std::string(name);
        auto root = rt::GameObject::CreatePrototype("Music");
        auto* source = root->AddComponent<rt::AudioSource>();
        source->clip = it->second.clip;
        source->loop = true;
        source->outputAudioMixerGroup = rt::AudioMixerGroup::Find("Music");
        if (it->second.withManager) root->AddComponent<MusicManager>()->defaultMusic = it->second.defaultMusic;
        scene->roots.push_back(std::move(root));
        return scene;
    }
    std::optional<std::string> NameOfIndex(int) const override { return std::nullopt; }
};

class MusicManagerTest : public LoopbackTest {
protected:
    void SetUp() override {
        LoopbackTest::SetUp();
        scenes = std::make_shared<MusicScenes>();
        scenes->scenes = {{"Menu", {kTheme, nullptr}},
                          {"MenuAgain", {kTheme, nullptr}},
                          {"Boss", {kBoss, nullptr}},
                          {"Silent", {nullptr, nullptr}},
                          {"DefaultOnly", {nullptr, kBoss}}};
        engine.SetSceneSource(scenes);
        ASSERT_TRUE(engine.LoadSceneNow("Menu"));
        engine.StepFrames(30);
    }
    rt::AudioSource& Playing() { return *MusicManager::Instance()->_source; }
    void Load(const char* scene) {
        engine.LoadScene(scene);
        engine.Step();
    }
    std::shared_ptr<MusicScenes> scenes;
};

TEST_F(MusicManagerTest, TheFirstSceneStartsItsMusicAndKeepsItsManager) {
    MusicManager* m = MusicManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->gameObject().keepOnLoad);
    EXPECT_EQ(Playing().clip, kTheme);
    EXPECT_TRUE(Playing().isPlaying());
    EXPECT_GT(StepAndMeasure(10), kAudible);
}

TEST_F(MusicManagerTest, TheSameClipPlaysOnWithoutABreak) {
    MusicManager* first = MusicManager::Instance();
    const float before = Playing().time();
    const double level = StepAndMeasure(10);
    Load("MenuAgain");
    engine.Step();
    EXPECT_EQ(MusicManager::Instance(), first);
    EXPECT_EQ(engine.FindObjectsOfType<MusicManager>().size(), 1u) << "the new scene's copy is gone";
    EXPECT_NEAR(Playing().time(), before + 12.f / 60.f, 1e-3f) << "not restarted";
    EXPECT_NEAR(StepAndMeasure(10), level, 0.05 * level) << "one music, not two";
}

TEST_F(MusicManagerTest, ANewClipReplacesTheMusic) {
    Load("Boss");
    EXPECT_EQ(Playing().clip, kBoss);
    EXPECT_TRUE(Playing().loop);
    EXPECT_LT(Playing().time(), 2.f / 60.f + 1e-3f) << "started afresh";
    const int from = frame();
    engine.StepFrames(10);
    EXPECT_NEAR(Crossings(out(), from, frame()), 2 * 550.0, 30.0) << "only the new music is heard";
}

TEST_F(MusicManagerTest, ASceneWithoutMusicSilencesIt) {
    Load("Silent");
    EXPECT_FALSE(Playing().isPlaying());
    EXPECT_LT(StepAndMeasure(10), kSilent);
    Load("Menu");
    EXPECT_EQ(Playing().clip, kTheme) << "the next scene with music brings it back";
    EXPECT_GT(StepAndMeasure(10), kAudible);
}

TEST_F(MusicManagerTest, DefaultMusicStandsInForAMissingClip) {
    Load("DefaultOnly");
    EXPECT_EQ(Playing().clip, kBoss);
    EXPECT_TRUE(Playing().isPlaying());
}

TEST_F(MusicManagerTest, PlayNewMusicSwitchesTheClipAndKeepsTheLoopFlag) {
    Playing().loop = false;
    MusicManager::Instance()->PlayNewMusic(kBoss);
    EXPECT_EQ(Playing().clip, kBoss);
    EXPECT_FALSE(Playing().loop);
    EXPECT_NEAR(Playing().time(), 0.f, 1e-6f);
    EXPECT_GT(StepAndMeasure(5), kAudible);
}

}  // namespace
