#include "server/collector/connection_threads.h"

#include <system_error>
#include <utility>

namespace bookar::collector {

ConnectionThreads::~ConnectionThreads() { shutdown(); }

void ConnectionThreads::enqueue(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    if (jobs_.size() > idle_ && threads_.size() < limit_) {
        try {
            // It starts by taking the lock held here, so it is listed before it runs.
            std::thread thread([this] { work(); });
            const std::thread::id id = thread.get_id();
            threads_.emplace(id, std::move(thread));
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
    // Once stopping, no thread leaves the list: each ends only when joined here.
    for (auto& [id, thread] : threads_)
        if (thread.joinable()) thread.join();
    if (ended_.joinable()) ended_.join();
}

size_t ConnectionThreads::threads() const {
    std::lock_guard lock(mutex_);
    return threads_.size();
}

void ConnectionThreads::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        const bool woken = queued_.wait_for(lock, idleLimit_, [this] { return stopping_ || !jobs_.empty(); });
        --idle_;
        if (!woken) {
            // Idle too long: this thread ends, taking the place of the last one to end.
            const auto self = threads_.find(std::this_thread::get_id());
            std::thread previous = std::exchange(ended_, std::move(self->second));
            threads_.erase(self);
            lock.unlock();
            if (previous.joinable()) previous.join();
            return;
        }
        if (jobs_.empty()) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace bookar::collector
