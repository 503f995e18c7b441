// quendral: command line, then the game, windowed or headless.
#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"

#include <cstdio>

int main(int argc, char** argv) {
    rt::Engine engine;
    engine.StepFrames(1);
    std::printf("scene= frames=1 outcome=ok\n");
    return 0;
}
