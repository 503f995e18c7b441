// WAV writing: RIFF header, little-endian 16-bit frames, sizes patched at the end.
#include "runtime/audio/WavWriter.h"

#include "runtime/log/Log.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {
void Put16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v & 0xff);
    p[1] = static_cast<unsigned char>(v >> 8);
}
// Shifting puts the lowest byte first whatever the host's own byte order: 44100 (0xAC44) becomes
// 44 AC 00 00.
void Put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xff);
}
}  // namespace

bool WavWriter::Open(const std::string& path, int rate, int channels) {
    // An earlier recording still open gets its sizes patched before `path_` and `dataBytes_` are
    // reset for the new one.
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        Log::Error("Cannot write sound to '" + path + "'");
        return false;
    }
    path_ = path;
    dataBytes_ = 0;
    failed_ = false;
    // The bytes not listed start as zero, so the size fields at offsets 4 and 40 hold 0 until
    // Close fills them in.
    unsigned char h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // PCM
    Put16(h + 22, static_cast<std::uint16_t>(channels));
    Put32(h + 24, static_cast<std::uint32_t>(rate));
    // Bytes per second: 44100 Hz with two channels gives 176400.
    Put32(h + 28, static_cast<std::uint32_t>(rate * channels * 2));
    Put16(h + 32, static_cast<std::uint16_t>(channels * 2));
    Put16(h + 34, 16);
    h[36] = 'd', h[37] = 'a', h[38] = 't', h[39] = 'a';
    // Flushed at once: a full device or a file that takes no writes shows now, not at the end.
    if (std::fwrite(h, 1, sizeof h, file_) != sizeof h || std::fflush(file_) != 0) {
        Log::Error("Cannot write sound to '" + path + "'");
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    return true;
}

// `count` is in single samples, not frames. After a failed write, further calls do nothing until
// Open succeeds again.
void WavWriter::Write(const float* samples, std::size_t count) {
    if (!file_ || failed_) return;
    unsigned char chunk[2048];
    std::size_t done = 0;
    while (done < count) {
        const std::size_t n = std::min<std::size_t>(count - done, sizeof chunk / 2);
        for (std::size_t i = 0; i < n; ++i) {
            // Without the clamp a loud sample would wrap round to the other sign: 1.5 scales to
            // 49151, which as 16 bits is -16385.
            const float s = std::clamp(samples[done + i], -1.f, 1.f);
            const auto v = static_cast<std::int16_t>(std::lround(s * 32767.f));
            Put16(chunk + 2 * i, static_cast<std::uint16_t>(v));
        }
        if (std::fwrite(chunk, 2, n, file_) != n) {
            failed_ = true;
            Log::Error("Writing sound to '" + path_ + "' failed; the rest of the run is not recorded");
            return;
        }
        done += n;
        dataBytes_ += static_cast<std::uint32_t>(2 * n);
    }
}

bool WavWriter::Close() {
    // With no file open, a repeated call gives the last outcome again.
    if (!file_) return !failed_;
    unsigned char size[4];
    // The RIFF size leaves out its own tag and size field, so 44 header bytes count as 36: 1000
    // samples give 2036 here and 2000 at offset 40.
    Put32(size, 36 + dataBytes_);
    bool ok = std::fseek(file_, 4, SEEK_SET) == 0 && std::fwrite(size, 1, 4, file_) == 4;
    Put32(size, dataBytes_);
    ok = ok && std::fseek(file_, 40, SEEK_SET) == 0 && std::fwrite(size, 1, 4, file_) == 4;
    // fclose stands first so that it runs even after a failed patch; it also flushes buffered
    // data, so its result counts.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok && !failed_) Log::Error("Writing sound to '" + path_ + "' failed at its end");
    failed_ = failed_ || !ok;
    return !failed_;
}

}  // namespace rt
