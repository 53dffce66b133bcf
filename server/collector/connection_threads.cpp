/*
 * Runs queued jobs on worker threads started on demand; the queue, the idle count and the stop
 * flag are shared under one mutex.
 */
#include "server/collector/connection_threads.h"

#include <system_error>

namespace bookar::collector {

ConnectionThreads::~ConnectionThreads() { shutdown(); }

void ConnectionThreads::enqueue(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    // With two threads idle, two waiting jobs start no thread; a third starts one if the limit
    // allows.
    if (jobs_.size() > idle_ && threads_.size() < limit_) {
        try {
            threads_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // The system has no thread to spare: the job waits for one of ours.
        }
    }
    queued_.notify_one();
}

void ConnectionThreads::shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& thread : threads_)
        if (thread.joinable()) thread.join();
}

void ConnectionThreads::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        queued_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        --idle_;
        // An empty queue here means stopping, so jobs still queued at shutdown run first.
        if (jobs_.empty()) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // Held during the job, the lock would block enqueue and the other workers.
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace bookar::collector
