// The start of a kept run.
#include "levels/RunReplay.h"

#include "climb/Autopilot.h"
#include "core/GameSettings.h"
#include "levels/RunRecorder.h"
#include "runtime/log/Log.h"
#include "runtime/platform/DisplayMode.h"
#include "runtime/platform/Platform.h"
#include "runtime/platform/Screen.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/scene/Engine.h"
#include "runtime/time/Time.h"

#include <charconv>
#include <sstream>

namespace {

// Captures what a run starts from and restores it for a replay. StartOf writes the scene,
// platform, screen, clocks and saved entries into a recording, mostly as text, and Begin reads
// them back. The two must agree on the keys and on the order of words within a value, and the
// names returned here must be ones that rt::Platform::Parse accepts. Begin's order matters as
// well: the saved state is installed before the settings are applied, and the recorded screen
// comes after both.
const char* PlatformName() {
    switch (rt::Platform::Current()) {
        case rt::RuntimePlatform::Android: return "android";
        case rt::RuntimePlatform::IPhone: return "ios";
        case rt::RuntimePlatform::Windows: return "windows";
        case rt::RuntimePlatform::OSX: return "macos";
        case rt::RuntimePlatform::Linux: break;
    }
    return "linux";
}

}  // namespace

rt::Recording RunReplay::StartOf(const std::string& scene, const std::string& seed) {
    rt::Recording start;
    start.Set("scene", scene);
    start.Set("seed", seed);
    start.Set("platform", PlatformName());
    start.Set("screen", std::to_string(rt::Screen::width()) + " " + std::to_string(rt::Screen::height()));
    // There may be no engine yet; the remainder and the autoplay flag are then written as 0.
    rt::Engine* engine = rt::Engine::TryGet();
    start.Set("clock", std::to_string(rt::Time::GameNanos()) + " " + std::to_string(rt::Time::RealNanos()) + " " +
                           std::to_string(rt::Time::frameCount()));
    start.Set("remainder", std::to_string(engine ? engine->fixedStepRemainder() : 0));
    start.Set("autoplay", engine && engine->FindObjectOfType<Autopilot>() ? "1" : "0");
    start.Set("debug", rt::Platform::DeveloperMode() ? "1" : "0");
    for (auto& e : rt::Prefs::Current().Entries())
        if (!RunRecorder::KeptOutOfRecordings(e.key)) start.prefs.push_back(std::move(e));
    return start;
}

std::unique_ptr<rt::PrefStore> RunReplay::Begin(rt::Engine& engine, const rt::Recording& rec) {
    // The run's own saved state, in memory: what it started with, and nothing it writes stays.
    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    for (const auto& e : rec.prefs) {
        // Each entry goes back under the type it was saved with, so that later typed reads find
        // it.
        if (const int* i = std::get_if<int>(&e.value)) store->SetInt(e.key, *i);
        else if (const float* f = std::get_if<float>(&e.value)) store->SetFloat(e.key, *f);
        else store->SetString(e.key, std::get<std::string>(e.value));
    }
    // Install gets a bare pointer while ownership goes to the caller through the return value;
    // destroying the store early would leave that pointer dangling.
    rt::Prefs::Install(store.get());
    // Its settings first: the recorded screen below wins over the window size they ask for.
    GameSettings::ApplyAll();
    // A recording with no platform entry is tried as "desktop"; a name that does not parse is
    // logged and overrides nothing.
    if (auto p = rt::Platform::Parse(rec.Get("platform", "desktop"))) rt::Platform::Override(*p);
    else rt::Log::Error("Replay: unknown platform '" + rec.Get("platform") + "'; playing on this one");
    rt::Platform::SetDeveloperMode(rec.Get("debug") == "1");
    const std::string seedText = rec.Get("seed");
    std::uint64_t seed = 0;
    auto [p, ec] = std::from_chars(seedText.data(), seedText.data() + seedText.size(), seed);
    // Seeds only if the whole text is a number, so the empty seed of an ordinary run changes
    // nothing here.
    if (ec == std::errc() && p == seedText.data() + seedText.size()) rt::Random::Seed(seed);
    std::istringstream screen(rec.Get("screen"));
    // Both sizes must be read and positive, as in "1080 1920"; otherwise the screen stays as it
    // is.
    if (int w = 0, h = 0; screen >> w >> h && w > 0 && h > 0) {
        rt::Screen::SetSize(w, h);
        rt::DisplayMode::RequestWindowSize(w, h);
    }
    std::istringstream clock(rec.Get("clock"));
    // All three values must be present, in StartOf's order, or the clocks are left untouched.
    if (std::int64_t game = 0, real = 0, frames = 0; clock >> game >> real >> frames) rt::Time::Restore(game, real, frames);
    std::istringstream remainder(rec.Get("remainder"));
    // A remainder is the part of a fixed step not yet simulated, so a negative value or one of a
    // full step or more is ignored.
    if (std::int64_t r = 0; remainder >> r && r >= 0 && r < rt::Time::kFixedStepNanos) engine.SetFixedStepRemainder(r);
    return store;
}
