// Streams 16-bit PCM samples into a WAV file; the header's sizes are filled in on Close.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace rt {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { Close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False (and logged) when the file cannot be created or refuses its header.
    bool Open(const std::string& path, int rate, int channels);
    // Interleaved float samples, clamped to -1..1 and rounded to 16 bits.
    void Write(const float* samples, std::size_t count);
    // Whether every sample and the final header reached the file.
    bool Close();
    bool isOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
    std::uint32_t dataBytes_ = 0;
    bool failed_ = false;
    std::string path_;
};

}  // namespace rt
