// The command line of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct Options {
    bool headless = false;
    bool help = false;
    bool autoplay = false;
    bool debug = false;
    std::string scene;  // empty: the start-up scene
    std::int64_t frames = -1;  // -1: until the game quits (windowed) or 3600 frames (headless)
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string platform;
    std::string screenshot;
    std::string audioOut;
    std::string record;  // keep the run (scene, seed, saved state and inputs) in this file
    std::string replay;  // play a kept run back instead of taking input
};

// Parses argv; on a bad argument returns nullopt with `error` set.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* UsageText();
