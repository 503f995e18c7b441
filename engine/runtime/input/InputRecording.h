// Recording and replaying runs. A recording holds where a run started (named header values and the
// preference store it began with), every frame's real duration, input events and screen size, and
// named tracks of numbers that travel with it. With the same start and the same frames the frame
// loop reproduces a run exactly: physics takes fixed steps of game time, and the random numbers
// come from the seed in the header.
//
// Kept as text: a version line, then one line per header value, stored key, frame, event and track.
// A file read back is checked line by line; anything out of place is an error naming the line.
#pragma once

#include "runtime/input/Input.h"
#include "runtime/prefs/PrefStore.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

struct Recording {
    struct Frame {
        std::int64_t nanos = 0;  // real duration, as the frame loop took it (clamped)
        std::vector<InputEvent> events;
        int screenWidth = 0;  // a new screen size from this frame on; 0 for none
        int screenHeight = 0;
        bool quitFirst = false;  // the game was asked to quit as the frame began (the window closed)
    };

    std::vector<std::pair<std::string, std::string>> header;
    std::vector<PrefStore::Entry> prefs;
    // The input held as the run began (Input::StateAsEvents), rebuilt before the first frame.
    std::vector<InputEvent> initial;
    std::vector<Frame> frames;
    std::vector<std::pair<std::string, std::vector<float>>> tracks;

    std::string Get(std::string_view key, std::string_view def = "") const;
    bool Has(std::string_view key) const;
    // Keys and texts may hold anything; they are escaped on the way out.
    void Set(std::string_view key, std::string_view value);
    const std::vector<float>* Track(std::string_view name) const;
    void SetTrack(std::string_view name, std::vector<float> values);

    std::string Serialize() const;
    // nullopt with `error` naming the line when the text is not a recording this build reads.
    static std::optional<Recording> Parse(std::string_view text, std::string& error);
    bool Save(const std::filesystem::path& file, std::string& error) const;
    static std::optional<Recording> Load(const std::filesystem::path& file, std::string& error);

    // Upper bounds a file must keep to be read at all.
    static constexpr std::uintmax_t kMaxFileBytes = 512u << 20;
    static constexpr size_t kMaxEventsPerFrame = 4096;
    static constexpr size_t kMaxTextBytes = 4096;
};

// Captures the frames of the running engine from the next frame start until stopped. While it
// records, the frames gather in flat arrays that grow by doubling, so a frame of play allocates
// nothing; Stop hands them to the recording.
class InputRecorder : public InputTap {
public:
    InputRecorder() = default;
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Takes the header and stored keys the caller has filled in; notes the screen size.
    void Start(Recording start);
    // Closes the last frame's duration (call during or after the last frame) and puts the frames
    // into the recording.
    void Stop();
    bool active() const { return active_; }
    // The header, stored keys and tracks at any time; the frames once stopped.
    Recording& recording() { return recording_; }
    const Recording& recording() const { return recording_; }
    // Frames captured so far.
    size_t frameCount() const { return active_ ? frames_.size() : recording_.frames.size(); }

    void OnFrameEvents(const std::vector<InputEvent>& events) override;

private:
    struct FrameInfo {
        std::int64_t nanos = 0;
        std::uint32_t first = 0, count = 0;  // into events_
        int screenWidth = 0, screenHeight = 0;
        bool quitFirst = false;
    };
    void CloseFrame();
    Recording recording_;
    std::vector<FrameInfo> frames_;
    std::vector<InputEvent> events_;
    bool active_ = false;
    bool sawQuit_ = false;
    std::int64_t frameStartReal_ = 0;
    int screenW_ = 0, screenH_ = 0;
    glm::vec3 lastMouse_{0.f}, lastAccel_{0.f};
    std::array<glm::vec3, static_cast<size_t>(GamepadAxis::Count)> lastAxes_{};
};

// Hands a recording's frames to the frame loop, one per frame, with every other source of input
// blocked while it plays.
class InputPlayer {
public:
    explicit InputPlayer(Recording recording);
    ~InputPlayer();
    InputPlayer(const InputPlayer&) = delete;
    InputPlayer& operator=(const InputPlayer&) = delete;

    static InputPlayer* Active();

    const Recording& recording() const { return recording_; }
    bool done() const { return next_ >= recording_.frames.size(); }
    size_t position() const { return next_; }
    // Injects the next frame's events and returns it (the loop then runs a frame of its nanos).
    const Recording::Frame& Feed();
    // The random states runs began with, in order, handed out again (see RunRandom).
    std::optional<std::string> NextRandomState();

private:
    Recording recording_;
    size_t next_ = 0;
    size_t nextRandom_ = 0;
};

// Where the random numbers of each run begin (a run of the endless climb starts from the state it
// finds, or from the day's seed), so that a replay meets the same ones: while a recording plays the
// state comes from it, otherwise it is the generator's own, and it is written into every active
// recorder as the header value "random.N" (N counting the runs from 1).
class RunRandom {
public:
    // Sets the generator to the state the run begins with and returns it.
    static std::string Begin();
    static void AddRecorder(InputRecorder* recorder);
    static void RemoveRecorder(InputRecorder* recorder);
    static std::string HeaderKey(size_t run) { return "random." + std::to_string(run); }
};

}  // namespace rt
