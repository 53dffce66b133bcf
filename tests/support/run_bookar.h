#pragma once
// The built program started as a process, as users meet it, with its output
// streams and exit code captured.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

extern char** environ;

namespace bookar::test_support {

struct Finished {
    bool exited = false;  // false when it died of a signal
    int exitCode = -1;
    std::string out, err;
};

// Runs the program with the streams going to files, so neither can fill up
// and stall it.
inline Finished runBookar(const std::vector<std::string>& arguments, const TempFolder& scratch) {
    std::vector<std::string> words{BOOKAR_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string outFile = (scratch.path / "stdout").string(), errFile = (scratch.path / "stderr").string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Finished result;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(spawned);
        return result;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.exited = WIFEXITED(status);
    result.exitCode = result.exited ? WEXITSTATUS(status) : -WTERMSIG(status);
    result.out = scratch.read("stdout");
    result.err = scratch.read("stderr");
    return result;
}

}  // namespace bookar::test_support
