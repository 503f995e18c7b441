// An endless run is its start and its inputs: played twice it climbs the same way frame for frame;
// recorded, written out and read back, and replayed in a fresh engine without the player, it climbs
// the same way again; the best run kept in the saved state, read back after a restart, replays to
// the same height; and the game's own --record and --replay end on the same summary line.
#include "climb/Autopilot.h"
#include "climb/PlayerEntity.h"
#include "climb/PlayerHeightReader.h"
#include "core/Mediator.h"
#include "levels/RunRecorder.h"
#include "levels/RunReplay.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/input/InputRecording.h"
#include "runtime/platform/Platform.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/scene/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

constexpr int kFrames = 900;

// The avatar's height after every frame.
using Path = std::vector<float>;

float AvatarY() {
    const Mediator* m = Mediator::Instance();
    const PlayerEntity* p = m ? m->Player.get() : nullptr;
    return p ? p->transform().position().y : -1e9f;
}

// The platform the test plays on; each engine keeps its own, so every one made is told.
const char* g_platform = "desktop";
void OnThePlatform() { rt::Platform::Override(rt::Platform::Parse(g_platform)); }

// A run of the endless climb: seeded, with the autopilot (which only feeds input) or a recording.
Path Play(std::uint64_t seed, bool pilot, rt::InputRecorder* recorder = nullptr) {
    rt::Engine engine;
    OnThePlatform();
    rt::Random::Seed(seed);
    engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    if (pilot) rt::DontDestroyOnLoad(&rt::GameObject::Create("Autopilot")->AddComponent<Autopilot>()->gameObject());
    if (recorder) recorder->Start(RunReplay::StartOf("Endless", std::to_string(seed)));
    EXPECT_TRUE(engine.LoadSceneNow("Endless"));
    Path path;
    for (int i = 0; i < kFrames; ++i) {
        engine.Step();
        path.push_back(AvatarY());
    }
    if (recorder) recorder->Stop();
    return path;
}

// The recording played back in a fresh engine, from its own start.
Path Replay(const rt::Recording& rec) {
    rt::Engine engine;
    engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    std::unique_ptr<rt::PrefStore> copy = RunReplay::Begin(engine, rec);
    rt::InputPlayer player(rec);
    EXPECT_TRUE(engine.LoadSceneNow(rec.Get("scene")));
    Path path;
    while (!player.done()) {
        const rt::Recording::Frame& f = player.Feed();
        engine.Frame(f.nanos);
        path.push_back(AvatarY());
    }
    rt::Prefs::Install(nullptr);
    return path;
}

class ReplayTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        g_platform = GetParam();
        rt::Prefs::Install(store.get());
    }
    void TearDown() override { rt::Prefs::Install(nullptr); }
    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
};

TEST_P(ReplayTest, ARunIsItsSeedAndItsInputsFrameForFrame) {
    const Path first = Play(11, true);
    const Path second = Play(11, true);
    ASSERT_EQ(first.size(), static_cast<size_t>(kFrames));
    EXPECT_EQ(first, second) << "the same seed and the same steering climb the same way";
    EXPECT_GT(first.back(), first.front() + 20.f) << "and it is a climb";
    EXPECT_NE(Play(12, true), first) << "another seed is another tower";

    rt::InputRecorder recorder;
    const Path recorded = Play(11, true, &recorder);
    EXPECT_EQ(recorded, first) << "recording changes nothing";
    std::string error;
    const auto back = rt::Recording::Parse(recorder.recording().Serialize(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->frames.size(), static_cast<size_t>(kFrames));
    const Path replayed = Replay(*back);
    ASSERT_EQ(replayed.size(), recorded.size());
    for (size_t i = 0; i < recorded.size(); ++i)
        ASSERT_EQ(replayed[i], recorded[i]) << "frame " << i << " of the replay parts from the run";
}

// The kept best run, from a store on disk read back after a restart, replays to the height it
// climbed (and the ghost's path was kept beside it).
TEST_P(ReplayTest, TheKeptBestRunReplaysAfterARestart) {
    const auto dir = std::filesystem::temp_directory_path() / ("quendral-replay-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    float climbed = 0.f;
    {
        auto disk = std::make_unique<rt::PrefStore>(dir / "prefs.db");
        rt::Prefs::Install(disk.get());
        rt::Prefs::SetInt("CHARACTER_LIFE", 1);
        rt::Prefs::SetString("did", "device-7f3a");  // who played stays out of the recording
        rt::Engine engine;
        OnThePlatform();
        rt::Random::Seed(5);
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
        rt::DontDestroyOnLoad(&rt::GameObject::Create("Autopilot")->AddComponent<Autopilot>()->gameObject());
        ASSERT_TRUE(engine.LoadSceneNow("Endless"));
        engine.StepFrames(kFrames);
        ASSERT_NE(RunRecorder::Current(), nullptr);
        climbed = RunRecorder::Current()->climbed();
        ASSERT_TRUE(engine.LoadSceneNow("Splash"));  // leaving ends the run; it is the best so far
        rt::Prefs::Install(nullptr);
    }
    auto disk = std::make_unique<rt::PrefStore>(dir / "prefs.db");
    rt::Prefs::Install(disk.get());
    const std::string text = rt::Prefs::GetString(RunRecorder::BestRunKey("Endless"));
    const auto ghost = RunRecorder::LoadGhost("Endless");
    rt::Prefs::Install(nullptr);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(ghost);
    EXPECT_FLOAT_EQ(ghost->climbed, climbed);
    EXPECT_NEAR(static_cast<float>(ghost->heights.size()) * ghost->interval, kFrames / 60.f, 0.25f);
    std::string error;
    const auto rec = rt::Recording::Parse(text, error);
    ASSERT_TRUE(rec) << error;
    EXPECT_EQ(rec->Get("autoplay"), "1");
    EXPECT_TRUE(rec->Has(rt::RunRandom::HeaderKey(1))) << "where the run's random numbers began";
    for (const auto& e : rec->prefs) EXPECT_FALSE(RunRecorder::KeptOutOfRecordings(e.key)) << e.key;
    EXPECT_TRUE(std::any_of(rec->prefs.begin(), rec->prefs.end(), [](const auto& e) { return e.key == "CHARACTER_LIFE"; }))
        << "the saved state the run began with";

    // The replay climbs what the run climbed.
    rt::Engine engine;
    engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    std::unique_ptr<rt::PrefStore> copy = RunReplay::Begin(engine, *rec);
    rt::InputPlayer player(*rec);
    ASSERT_TRUE(engine.LoadSceneNow("Endless"));
    const float start = PlayerHeightReader::PlayerMaxHeight();
    while (!player.done()) engine.Frame(player.Feed().nanos);
    EXPECT_FLOAT_EQ(PlayerHeightReader::PlayerMaxHeight() - start, climbed);
    rt::Prefs::Install(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Platforms, ReplayTest, ::testing::Values("desktop", "android"),
                         [](const auto& info) { return std::string(info.param); });

// The game itself: a headless run kept with --record and played with --replay ends on the same line.
TEST(ReplayCommandTest, TheReplayedSummaryLineIsTheRecordedOne) {
    const std::filesystem::path binary = std::filesystem::path(QUENDRAL_TEST_BINARY_DIR) / "quendral";
    if (!std::filesystem::exists(binary)) GTEST_SKIP() << "the game is not built beside the tests";
    const auto dir = std::filesystem::temp_directory_path() / ("quendral-cli-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto run = [&](const std::string& args) {
        const std::string cmd = binary.string() + " --headless --data-dir " + dir.string() + " " + args + " 2>/dev/null";
        std::string last;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            std::array<char, 512> buf{};
            while (fgets(buf.data(), static_cast<int>(buf.size()), p)) last = buf.data();
            EXPECT_EQ(pclose(p), 0) << cmd;
        }
        return last;
    };
    const std::string file = (dir / "run.rec").string();
    for (const char* platform : {"desktop", "android"}) {
        SCOPED_TRACE(platform);
        const std::string recorded =
            run(std::string("--scene Endless --frames 600 --autoplay --seed 3 --platform ") + platform + " --record " + file);
        const std::string replayed = run("--replay " + file);
        EXPECT_NE(recorded.find("scene=Endless frames=600 outcome=frames best_height="), std::string::npos) << recorded;
        EXPECT_NE(recorded.find(" trace="), std::string::npos) << recorded;
        EXPECT_EQ(replayed, recorded);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
