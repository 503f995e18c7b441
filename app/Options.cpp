// Command-line parsing.
#include "Options.h"

#include "runtime/log/Log.h"

#include <charconv>
#include <string_view>

namespace {
// Fills one Options value in a single left-to-right pass over argv. Flags set a bool, options with
// a value consume the next word, and numbers go through ParseNumber. The check that needs the
// whole line comes after the loop. The first problem ends the pass with a message in `error`;
// nothing is printed and the process is not ended here, so the caller chooses the stream and the
// exit status.
template <class Number>
bool ParseNumber(std::string_view text, Number& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars stops at the first character that does not fit, so success alone is not enough:
    // for "12x" it yields 12 with p at the x, and the end check refuses it. Empty text and
    // overflow come back as an error code.
    return ec == std::errc() && p == text.data() + text.size();
}
// A command-line word as an error message may echo it.
std::string Shown(std::string_view word) { return rt::Log::Printable(word); }
}  // namespace

const char* UsageText() {
    return "Usage: quendral [options]\n"
           "  --help              show this text\n"
           "  --headless          no window and no sound device; fixed 60 Hz steps\n"
           "  --scene NAME        start in scene NAME instead of the start-up scene\n"
           "  --frames N          stop after N frames (headless default: 3600)\n"
           "  --seed N            seed the random numbers\n"
           "  --data-dir DIR      keep saved progress in DIR\n"
           "  --platform P        android, ios or desktop: try phone controls on a desktop\n"
           "  --screenshot FILE   save the last frame as a PNG\n"
           "  --audio-out FILE    render the mixed sound of the run to a WAV file\n"
           "  --autoplay          the autopilot steers\n"
           "  --record FILE       keep the run (its scene, seed, saved state and inputs) in FILE\n"
           "  --replay FILE       play a kept run back; it ends as the recorded one did\n"
           "  --debug             enable developer-only keys\n"
           "When a run ends, one line is printed: scene=NAME frames=N outcome=WORD [key=value...];\n"
           "saved=no joins it when progress could not be saved.\n"
           "Exit status: 0 after a run, 1 when the scene, the screenshot or the recording failed,\n"
           "2 for a bad command line, 3 when progress could not be saved.\n";
}

// A repeated option overwrites its earlier value, so the last one wins. --help does not end the
// pass: an unknown word after it is still an error.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&](std::string& out) {
            // An empty word counts as missing, because an empty string in Options means the option
            // was not given.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                error = std::string(a) + " needs a value";
                return false;
            }
            // Moves the loop's own index past the value: with the option at 1, i becomes 2 here
            // and the loop goes on at 3.
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--debug") o.debug = true;
        else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return std::nullopt; }
        else if (a == "--platform") { if (!value(o.platform)) return std::nullopt; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return std::nullopt; }
        else if (a == "--audio-out") { if (!value(o.audioOut)) return std::nullopt; }
        else if (a == "--record") { if (!value(o.record)) return std::nullopt; }
        else if (a == "--replay") { if (!value(o.replay)) return std::nullopt; }
        else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // Negative counts are refused because -1 stands for "no --frames given"; 0 is accepted
            // and stays distinct from it.
            if (!ParseNumber(v, o.frames) || o.frames < 0) {
                error = "--frames needs a whole number, not '" + Shown(v) + "'";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            // Any 64-bit seed, as the random numbers take it.
            std::uint64_t seed = 0;
            if (!value(v)) return std::nullopt;
            // For an unsigned type from_chars takes no minus sign, so "-1" is refused instead of
            // wrapping round.
            if (!ParseNumber(v, seed)) {
                error = "--seed needs a whole number from 0 to 18446744073709551615, not '" + Shown(v) + "'";
                return std::nullopt;
            }
            // Stored only when given, so that seed 0 differs from no seed.
            o.seed = seed;
        } else {
            error = "unknown option '" + Shown(a) + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop, so the order of the two options does not matter.
    if (!o.record.empty() && !o.replay.empty()) {
        error = "--record and --replay cannot be used together";
        return std::nullopt;
    }
    return o;
}
