// Preference store costs: reads from the memory mirror, committed writes, and opening a saved file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/prefs/PrefStore.h"

namespace fs = std::filesystem;

namespace {

// QUENDRAL_BENCH_DIR picks the disk to measure (fsync cost is the whole story for writes).
fs::path BenchFile(const char* name) {
    // An unset or empty variable falls back to the system's temporary directory.
    const char* dir = std::getenv("QUENDRAL_BENCH_DIR");
    fs::path base = dir && *dir ? fs::path(dir) : fs::temp_directory_path();
    // The process id gives each running benchmark binary its own directory, so two at once do not
    // delete each other's files.
    fs::path file = base / ("quendral-prefs-bench-" + std::to_string(getpid())) / name;
    // Clears leftovers from an earlier store; a directory that does not exist is no error. The
    // benchmarks of one process share this directory, so a file store must be closed before the
    // next call.
    fs::remove_all(file.parent_path());
    return file;
}

// About as many keys as a player who owns everything has.
void Fill(rt::PrefStore& store) {
    // Together these lines write 59 keys: 16 levels, 40 outfits and three single values.
    for (int i = 1; i <= 16; ++i) store.SetInt("Level" + std::to_string(i), 1);
    for (int i = 0; i < 40; ++i) store.SetString("OWNS_CLOTHES_Outfit" + std::to_string(i), "");
    store.SetFloat("WALLET_MONEY", 12345.f);
    store.SetString("CHARACTER_NAME", "Ada");
    store.SetInt("CURR_DASH_LEVEL", 3);
}

void BM_PrefsGetInt(benchmark::State& state) {
    auto store = rt::PrefStore::InMemory();
    Fill(*store);
    // Fill stored 3 under this key, so the lookup is a hit and the default of 1 is not needed.
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("CURR_DASH_LEVEL", 1));
}
BENCHMARK(BM_PrefsGetInt);

void BM_PrefsGetString(benchmark::State& state) {
    auto store = rt::PrefStore::InMemory();
    Fill(*store);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetString("CHARACTER_NAME"));
}
BENCHMARK(BM_PrefsGetString);

void BM_PrefsHasKeyAbsent(benchmark::State& state) {
    auto store = rt::PrefStore::InMemory();
    Fill(*store);
    // Fill never writes this key, so this measures a miss.
    for (auto _ : state) benchmark::DoNotOptimize(store->HasKey("OWNS_HAT_7"));
}
BENCHMARK(BM_PrefsHasKeyAbsent);

void BM_PrefsSetIntCommitted(benchmark::State& state) {
    const fs::path file = BenchFile("set-int.db");
    {
        // The inner scope destroys the store before its directory is removed below.
        rt::PrefStore store(file);
        Fill(store);
        int i = 0;
        // The value rises each time, so no write repeats what is already stored.
        for (auto _ : state) store.SetInt("ASCEND_POTION_PRICE", ++i);
        // Turns the run into an error if the store is not persisting, since its times would not be
        // those of disk writes.
        if (!store.IsPersisting()) state.SkipWithError("writes did not reach the disk");
    }
    fs::remove_all(file.parent_path());
}
BENCHMARK(BM_PrefsSetIntCommitted)->Unit(benchmark::kMicrosecond);

// Same shape as the int benchmark, but with a value of 100 characters.
void BM_PrefsSetStringCommitted(benchmark::State& state) {
    const fs::path file = BenchFile("set-text.db");
    {
        rt::PrefStore store(file);
        Fill(store);
        std::string text(100, 'c');
        for (auto _ : state) {
            text[0] = static_cast<char>('a' + state.iterations() % 26);
            store.SetString("LAST_SAVE_INTERVAL", text);
        }
        if (!store.IsPersisting()) state.SkipWithError("writes did not reach the disk");
    }
    fs::remove_all(file.parent_path());
}
BENCHMARK(BM_PrefsSetStringCommitted)->Unit(benchmark::kMicrosecond);

// The same loop as BM_PrefsSetIntCommitted without a file; the difference between the two is the
// price of committing.
void BM_PrefsSetIntMemory(benchmark::State& state) {
    auto store = rt::PrefStore::InMemory();
    Fill(*store);
    int i = 0;
    for (auto _ : state) store->SetInt("ASCEND_POTION_PRICE", ++i);
}
BENCHMARK(BM_PrefsSetIntMemory);

// Start-up: open, integrity check and load of a full store.
void BM_PrefsOpen(benchmark::State& state) {
    const fs::path file = BenchFile("open.db");
    {
        // Filled and closed before timing starts, so each iteration opens a finished file.
        rt::PrefStore store(file);
        Fill(store);
    }
    for (auto _ : state) {
        // Built and destroyed in every iteration, so closing the store is timed along with opening
        // it.
        rt::PrefStore store(file);
        benchmark::DoNotOptimize(store.GetInt("Level16"));
    }
    fs::remove_all(file.parent_path());
}
BENCHMARK(BM_PrefsOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
