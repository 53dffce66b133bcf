/*
 * Lends connections under one mutex, reusing the most recently returned one before opening
 * another. A lease hands its connection back through giveBack(), which keeps or closes it and
 * wakes a waiting lend(). The count open_ includes connections still being opened, and that is
 * what holds the limit.
 */
#include "server/collector/postgres_pool.h"

namespace bookar::collector {

PostgresPool::PostgresPool(std::string address, size_t limit, std::function<void(PostgresConnection&)> prepare)
    : address_(std::move(address)), limit_(limit), prepare_(std::move(prepare)) {}

PostgresPool::Lease::Lease(PostgresPool& pool, std::unique_ptr<PostgresConnection> connection, bool opened)
    : pool_(pool), connection_(std::move(connection)), opened_(opened) {}

PostgresPool::Lease::~Lease() { pool_.giveBack(std::move(connection_)); }

PostgresPool::Lease PostgresPool::lend() {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [this] { return !idle_.empty() || open_ < limit_; });
    if (!idle_.empty()) {
        std::unique_ptr<PostgresConnection> connection = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(connection), false);
    }
    // The place is taken before unlocking, so other threads cannot pass the limit while this one
    // connects.
    ++open_;
    lock.unlock();
    try {
        auto connection = std::make_unique<PostgresConnection>(address_);
        prepare_(*connection);
        return Lease(*this, std::move(connection), true);
    } catch (...) {
        // Frees the place taken above; otherwise each failed attempt would shrink the pool for
        // good.
        giveBack(nullptr);
        throw;
    }
}

void PostgresPool::closeIdle() {
    std::vector<std::unique_ptr<PostgresConnection>> closing;
    {
        std::lock_guard lock(mutex_);
        closing.swap(idle_);
        open_ -= closing.size();
    }
    // Several places may have come free, so more than one waiter can go on.
    returned_.notify_all();
}

void PostgresPool::giveBack(std::unique_ptr<PostgresConnection> connection) {
    // Closed outside the lock, as the lease's connection goes with it.
    std::unique_ptr<PostgresConnection> closing;
    {
        std::lock_guard lock(mutex_);
        if (connection && connection->reusable()) {
            idle_.push_back(std::move(connection));
        } else {
            closing = std::move(connection);
            --open_;
        }
    }
    returned_.notify_one();
}

}  // namespace bookar::collector
