// Records an endless run as it is played, so that the best one is kept and can be raced and
// replayed. As the scene is created it starts recording the input, with the random numbers' state,
// the saved state and the clocks the run starts from (in the daily tower the random numbers are
// seeded from the date first). When the run ends (the avatar dies, or the scene is left) a run that
// climbed higher than the kept best replaces it: its recording under "best_run." and the mode's
// name, and the avatar's height every tenth of a second (the ghost's path) under "best_ghost.". It
// must be the scene's first object, so that no other component draws a random number before the
// state is taken.
#pragma once

#include "runtime/input/InputRecording.h"
#include "runtime/scene/Component.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RunRecorder : public rt::Component {
public:
    bool keepBest = true;
    // The tower of the day: the seed comes from the date, and the kept best is the day's.
    bool dailySeed = false;
    float sampleSeconds = 0.1f;

    RunRecorder() = default;
    RunRecorder(const RunRecorder& other)
        : Component(other), keepBest(other.keepBest), dailySeed(other.dailySeed), sampleSeconds(other.sampleSeconds) {}

    // The scene's recorder, or null.
    static RunRecorder* Current() { return current_.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { Finish(); }
    void OnApplicationQuit() override { Finish(); }

    // "Endless", "Endless_Daily": the name the run's best is kept under.
    const std::string& mode() const { return mode_; }
    // The date of a daily tower ("2025-03-07"), else empty.
    const std::string& date() const { return date_; }
    // The daily tower's seed, else 0.
    std::uint64_t seed() const { return seed_; }
    float climbed() const;
    // Seconds of game time since the run began (the ghost keeps pace by it).
    float elapsed() const;
    bool finished() const { return finished_; }
    const rt::InputRecorder& recorder() const { return recorder_; }

    // The kept best's path: the avatar's height every `interval` seconds from the run's start.
    struct Ghost {
        std::string date;  // a daily tower's day, else empty
        float interval = 0.1f;
        float climbed = 0.f;
        std::vector<float> heights;
    };
    static std::optional<Ghost> LoadGhost(std::string_view mode);

    static std::string BestRunKey(std::string_view mode);
    static std::string BestGhostKey(std::string_view mode);
    // Keys too large or too private to travel inside a recording's saved state.
    static bool KeptOutOfRecordings(std::string_view key);

private:
    void Finish();
    void KeepIfBest();

    rt::InputRecorder recorder_;
    std::string mode_;
    std::string date_;
    std::uint64_t seed_ = 0;
    float startHeight_ = 0.f;
    float startTime_ = 0.f;
    float sampleClock_ = 0.f;
    std::vector<float> track_;
    bool finished_ = false;
    static inline rt::Ref<RunRecorder> current_;
};
