#pragma once
// A program of the build started as a process, as users and scripts meet it,
// with its output streams going to files (so neither can fill up and stall
// it) and its exit read back.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temp_folder.h"

extern char** environ;

namespace bookar::test_support {

struct Finished {
    bool exited = false;  // false when it died of a signal
    int exitCode = -1;    // the signal's number, negated, when it died of one
    std::string out, err;
};

// Starts `program` with the arguments, standard output and error going to
// `outFile` and `errFile`; the child gets `environment` (null-terminated).
// Throws std::runtime_error when it cannot start.
inline pid_t spawnProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& outFile, const std::string& errFile, char** environment = environ) {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));
    return pid;
}

// Waits for the process to end and reads the files its streams went to,
// named inside `scratch`.
inline Finished waitForProgram(pid_t pid, const TempFolder& scratch, const std::string& outName,
                               const std::string& errName) {
    int status = 0;
    waitpid(pid, &status, 0);
    Finished run;
    run.exited = WIFEXITED(status);
    run.exitCode = run.exited ? WEXITSTATUS(status) : -WTERMSIG(status);
    run.out = scratch.read(outName);
    run.err = scratch.read(errName);
    return run;
}

}  // namespace bookar::test_support
