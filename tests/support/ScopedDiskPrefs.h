// A test's preference store in a file of its own, installed while the object lives (the store that
// was current comes back afterwards), and read back from its file by Restart() as the next run of
// the game would read it. The file's folder goes at the end.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"

class ScopedDiskPrefs {
public:
    explicit ScopedDiskPrefs(const std::string& name)
        : previous_(&rt::Prefs::Current()),
          dir_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Open();
    }
    ~ScopedDiskPrefs() {
        rt::Prefs::Install(previous_);
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ScopedDiskPrefs(const ScopedDiskPrefs&) = delete;
    ScopedDiskPrefs& operator=(const ScopedDiskPrefs&) = delete;

    // Closes the store and opens its file afresh.
    void Restart() {
        rt::Prefs::Install(nullptr);
        store_.reset();
        Open();
    }

private:
    void Open() {
        store_ = std::make_unique<rt::PrefStore>(dir_ / "prefs.db");
        rt::Prefs::Install(store_.get());
    }

    rt::PrefStore* previous_;
    std::filesystem::path dir_;
    std::unique_ptr<rt::PrefStore> store_;
};
