#pragma once
// The HTTP server's task queue: each connection is served on a thread of its
// own, so a client that is slow to send its request holds up nobody else.
// Threads are made as connections come, up to a limit (past it a connection
// waits for a thread to come free), and kept for the next ones only while
// they come: a thread idle for `idleLimit` ends.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace bookar::collector {

class ConnectionThreads : public httplib::TaskQueue {
public:
    ConnectionThreads(size_t limit, std::chrono::milliseconds idleLimit) : limit_(limit), idleLimit_(idleLimit) {}
    ~ConnectionThreads() override;

    void enqueue(std::function<void()> job) override;
    // Runs what is queued still, then joins every thread.
    void shutdown() override;

    // The threads serving or waiting for a connection.
    size_t threads() const;

private:
    void work();

    const size_t limit_;
    const std::chrono::milliseconds idleLimit_;
    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<std::function<void()>> jobs_;
    std::map<std::thread::id, std::thread> threads_;
    // The last thread to end of being idle, joined by the next one to end
    // (or by shutdown), so that no more than one is left unjoined.
    std::thread ended_;
    size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace bookar::collector
