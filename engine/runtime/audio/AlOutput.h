// The sound device through OpenAL Soft (private to the audio module): one streaming source that a
// feeder thread keeps a few short buffers ahead with the mixer's output, so that the sound goes on
// while the main thread is busy (a scene loading behind a black screen).
#pragma once

#include <memory>
#include <string>

namespace rt {

class Mixer;

class AlOutput {
public:
    // The default sound device; null with `error` set when none opens.
    static std::unique_ptr<AlOutput> OpenDevice(std::string& error);
    // Stops the feeder and closes the device.
    ~AlOutput();

    // Frames per second the device plays.
    int rate() const;
    // Starts feeding the device from `mixer`, which must outlive this output.
    void Run(Mixer& mixer);

private:
    struct Impl;
    AlOutput();
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
