#pragma once
// The local services' programs started as processes, as users and scripts
// meet them: run to their end with both output streams captured, or kept
// serving in the background until stopped or killed. They run without the
// analytics secret variable, so only what a test passes configures them.
#include <signal.h>
#include <sys/wait.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/analytics_secret.h"
#include "support/spawn_program.h"
#include "support/temp_folder.h"
#include "support/wait_until.h"

namespace bookar::test_support {

// build/NAME started with the arguments, its output streams going to the
// files NAME.out and NAME.err in `scratch`.
inline pid_t startProgram(const std::string& name, const std::vector<std::string>& arguments, const TempFolder& scratch) {
    const std::string secretPrefix = std::string(analyticsSecretVariable) + "=";
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry)
        if (!std::string(*entry).starts_with(secretPrefix)) environment.push_back(*entry);
    environment.push_back(nullptr);
    return spawnProgram(std::string(BOOKAR_BUILD_DIR) + "/" + name, arguments, (scratch.path / (name + ".out")).string(),
                        (scratch.path / (name + ".err")).string(), environment.data());
}

inline Finished finish(pid_t pid, const std::string& name, const TempFolder& scratch) {
    return waitForProgram(pid, scratch, name + ".out", name + ".err");
}

inline Finished runProgram(const std::string& name, const std::vector<std::string>& arguments) {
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
    Finished stop(int signal) {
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
