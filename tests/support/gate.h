#pragma once
// Holds server handlers until opened, so that a test can keep a request in
// flight. Opens when destroyed: declare it after the server it holds, so the
// server's handlers are let go before the server stops.
#include <condition_variable>
#include <mutex>

namespace bookar::test_support {

class Gate {
public:
    explicit Gate(bool open = false) : open_(open) {}
    ~Gate() { open(); }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    // Called from a handler: returns once the gate is open.
    void pass() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return open_; });
    }
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    void close() {
        std::lock_guard lock(mutex_);
        open_ = false;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_;
};

}  // namespace bookar::test_support
