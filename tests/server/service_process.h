#pragma once
// The local services' programs started as processes, as users and scripts
// meet them: run to their end with both output streams captured, or kept
// serving in the background until stopped or killed. They run without the
// analytics secret variable, so only what a test passes configures them.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/analytics_secret.h"
#include "support/temp_folder.h"
#include "support/wait_until.h"

extern char** environ;

namespace bookar::test_support {

struct ProgramRun {
    bool exited = false;  // false when it died of a signal
    int exitCode = -1;
    std::string out, err;
};

// build/NAME started with the arguments, its output streams going to the
// files NAME.out and NAME.err in `scratch`, so neither can fill up and stall it.
inline pid_t startProgram(const std::string& name, const std::vector<std::string>& arguments, const TempFolder& scratch) {
    std::vector<std::string> words{std::string(BOOKAR_BUILD_DIR) + "/" + name};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string secretPrefix = std::string(analyticsSecretVariable) + "=";
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry)
        if (!std::string(*entry).starts_with(secretPrefix)) environment.push_back(*entry);
    environment.push_back(nullptr);

    const std::string out = (scratch.path / (name + ".out")).string(), err = (scratch.path / (name + ".err")).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + words[0] + ": " + std::strerror(spawned));
    return pid;
}

inline ProgramRun finish(pid_t pid, const std::string& name, const TempFolder& scratch) {
    int status = 0;
    waitpid(pid, &status, 0);
    ProgramRun run;
    run.exited = WIFEXITED(status);
    run.exitCode = run.exited ? WEXITSTATUS(status) : -WTERMSIG(status);
    run.out = scratch.read(name + ".out");
    run.err = scratch.read(name + ".err");
    return run;
}

inline ProgramRun runProgram(const std::string& name, const std::vector<std::string>& arguments) {
    TempFolder scratch;
    return finish(startProgram(name, arguments, scratch), name, scratch);
}

// A service serving in the background from the moment it announced
// "listening on URL"; terminated when the object goes, unless killed before.
class ServiceProcess {
public:
    ServiceProcess(std::string name, const std::vector<std::string>& arguments)
        : name_(std::move(name)), pid_(startProgram(name_, arguments, scratch_)) {
        const std::string announcement = "listening on http://127.0.0.1:";
        try {
            waitUntil(
                [&] {
                    const std::string out = scratch_.read(name_ + ".out");
                    const size_t at = out.find(announcement);
                    if (at != std::string::npos && out.find('\n', at) != std::string::npos)
                        port = std::stoi(out.substr(at + announcement.size()));
                    int status = 0;
                    if (port == 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
                        finished_ = true;
                        throw std::runtime_error(name_ + " ended before listening: " + scratch_.read(name_ + ".err"));
                    }
                    return port != 0;
                },
                name_ + " to listen");
        } catch (...) {
            if (!finished_) stop(SIGKILL);
            throw;
        }
    }
    ~ServiceProcess() {
        if (!finished_) stop(SIGTERM);
    }
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    // Sends the signal and waits for the process to end.
    ProgramRun stop(int signal) {
        kill(pid_, signal);
        finished_ = true;
        return finish(pid_, name_, scratch_);
    }

    int port = 0;

private:
    TempFolder scratch_;
    std::string name_;
    pid_t pid_;
    bool finished_ = false;
};

}  // namespace bookar::test_support
