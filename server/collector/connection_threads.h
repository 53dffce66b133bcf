#pragma once
// The HTTP server's task queue: each connection is served on a thread of its
// own, so a client that is slow to send its request holds up nobody else.
// Threads are made as connections come and kept for the next ones, up to a
// limit; past it a connection waits for a thread to come free.
#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace bookar::collector {

class ConnectionThreads : public httplib::TaskQueue {
public:
    explicit ConnectionThreads(size_t limit) : limit_(limit) {}
    ~ConnectionThreads() override;

    void enqueue(std::function<void()> job) override;
    // Runs what is queued still, then joins every thread.
    void shutdown() override;

private:
    void work();

    const size_t limit_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace bookar::collector
