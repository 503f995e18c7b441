// quendral: reads the command line, then runs the game windowed or headless.
#include "Game.h"
#include "Options.h"

#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"

#include <cstdio>

// Parses the options, sets the game up and hands the engine to one runner, whose result is the
// exit status. The engine is built only after the command line has passed and --help is dealt
// with.
int main(int argc, char** argv) {
    std::string error;
    std::optional<Options> options = ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "quendral: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (options->help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    rt::Engine engine;
    if (!SetUpGame(engine, *options)) return kExitFailed;
    return options->headless ? RunHeadless(engine, *options) : RunWindowed(engine, *options);
}
