// Runs writes in a child process that is killed as soon as its first commit has reached the disk, so a
// test sees exactly what that one commit saved (what a crash right after it would leave).
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"

// `writes` runs on a store at `file`, installed as the current one. False if the child was not killed
// (it made no commit, or died some other way).
inline bool KilledAtFirstCommit(const std::filesystem::path& file, const std::function<void(rt::PrefStore&)>& writes) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        rt::PrefStore::Options options;
        options.afterCommit = [] { raise(SIGKILL); };
        rt::PrefStore store(file, options);
        rt::Prefs::Install(&store);
        writes(store);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
