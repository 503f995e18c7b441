// Costs of sound: playing an effect on an emitter that already has its source (must allocate
// nothing), one frame of the audio system with many sources playing (mixed in software), and
// synthesising the bank (its time and the memory its samples take).
#include "core/NewAudioManager.h"

#include "runtime/audio/AudioSource.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/audio/SoundBank.h"
#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Every allocation of the process is counted, so that a benchmark can say it made none.
namespace {
std::atomic<long> g_allocations{0};
}
// The replacement pair is malloc and free on both sides; the compiler cannot see that it matches.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

rt::AudioClipPtr Blip(const char* name) {
    return rt::AudioClip::Create(name, 44100, std::vector<float>(4410, 0.25f));
}

void BM_PlaySoundOnAnEmitterWithASource(benchmark::State& state) {
    rt::Log::SetQuiet(true);
    rt::Engine engine;
    engine.GetSystem<rt::AudioSystem>().Open(rt::AudioOutputMode::Loopback);
    auto* go = rt::GameObject::Create("Sound");
    go->SetActive(false);
    auto* manager = go->AddComponent<NewAudioManager>();
    for (const char* n : {"Jump", "Coin", "Death", "Fireball"}) {
        AudioFile f;
        f.audioClip = Blip(n);
        manager->sfx.push_back(f);
    }
    go->SetActive(true);
    rt::GameObject* emitter = rt::GameObject::Create("Avatar");
    NewAudioManager::PlaySound("Jump", emitter);  // the emitter's first effect gives it its source
    engine.Step();
    const char* names[] = {"Jump", "Coin", "Death", "Fireball"};
    const long before = g_allocations.load();
    size_t i = 0;
    for (auto _ : state) NewAudioManager::PlaySound(names[i++ & 3], emitter);
    const long allocations = g_allocations.load() - before;
    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations != 0) state.SkipWithError("PlaySound allocated");
}
BENCHMARK(BM_PlaySoundOnAnEmitterWithASource);

void BM_AudioFrameWith64PlayingSources(benchmark::State& state) {
    rt::Log::SetQuiet(true);
    rt::Engine engine;
    auto& audio = engine.GetSystem<rt::AudioSystem>();
    audio.Open(rt::AudioOutputMode::Loopback);
    rt::AudioClipPtr clip = Blip("Loop");
    for (int k = 0; k < 64; ++k) {
        auto* s = rt::GameObject::Create("Emitter")->AddComponent<rt::AudioSource>();
        s->clip = clip;
        s->loop = true;
        s->spatialBlend = (k % 2) ? 1.f : 0.f;
        s->transform().SetPosition({static_cast<float>(k), 0.f, 3.f});
        s->Play();
    }
    engine.StepFrames(3);
    const long before = g_allocations.load();
    for (auto _ : state) engine.Step();  // renders 1/60 s of the 64-voice mix each time
    state.counters["allocations"] = static_cast<double>(g_allocations.load() - before);
}
BENCHMARK(BM_AudioFrameWith64PlayingSources)->Unit(benchmark::kMicrosecond);

void BM_SynthesiseTheWholeBank(benchmark::State& state) {
    rt::Log::SetQuiet(true);
    rt::Engine engine;  // the run whose library takes the clips
    int clips = 0;
    for (auto _ : state) clips = rt::SoundBank::LoadDirectory(rt::SoundBank::DefaultDir());
    state.counters["clips"] = clips;
    double bytes = 0.0;
    for (const std::string& n : rt::AudioClip::Names())
        if (rt::AudioClipPtr c = rt::AudioClip::FindLoaded(n)) bytes += static_cast<double>(c->bytes());
    state.counters["MB"] = bytes / 1e6;  // the samples the bank keeps
}
BENCHMARK(BM_SynthesiseTheWholeBank)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
