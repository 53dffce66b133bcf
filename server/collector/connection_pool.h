#pragma once
// Connections to one database, kept open between requests and each lent to
// one thread at a time. At most `limit` are open at once, so many clients
// cannot exhaust the database's connections (or the machine's cores); past
// it a request waits for one to be given back.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace bookar::collector {

template <typename Connection>
class ConnectionPool {
public:
    // `open` makes a new connection, ready for use, or throws. `reusable`
    // tells whether one given back may serve another request.
    ConnectionPool(size_t limit, std::function<std::unique_ptr<Connection>()> open,
                   std::function<bool(const Connection&)> reusable = [](const Connection&) { return true; })
        : limit_(limit), open_(std::move(open)), reusable_(std::move(reusable)) {}

    // A connection lent until the lease goes: given back if still fit for
    // use, else closed.
    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection, bool opened)
            : pool_(pool), connection_(std::move(connection)), opened_(opened) {}
        ~Lease() { pool_.giveBack(std::move(connection_)); }
        Lease(Lease&&) = delete;
        Connection& operator*() const { return *connection_; }
        // Made for this lease rather than kept from earlier requests.
        bool opened() const { return opened_; }

    private:
        ConnectionPool& pool_;
        std::unique_ptr<Connection> connection_;
        bool opened_;
    };

    // An idle connection, or a new one; throws what `open` throws.
    Lease lend() {
        std::unique_lock lock(mutex_);
        returned_.wait(lock, [this] { return !idle_.empty() || opened_ < limit_; });
        if (!idle_.empty()) {
            std::unique_ptr<Connection> connection = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(connection), false);
        }
        ++opened_;
        lock.unlock();
        try {
            return Lease(*this, open_(), true);
        } catch (...) {
            giveBack(nullptr);
            throw;
        }
    }

    // Closes the idle connections: after one was found lost, the others,
    // opened to the same server, are most likely lost too.
    void closeIdle() {
        std::vector<std::unique_ptr<Connection>> closing;
        {
            std::lock_guard lock(mutex_);
            closing.swap(idle_);
            opened_ -= closing.size();
        }
        returned_.notify_all();
    }

private:
    void giveBack(std::unique_ptr<Connection> connection) {
        // Closed outside the lock, as the lease's connection goes with it.
        std::unique_ptr<Connection> closing;
        {
            std::lock_guard lock(mutex_);
            if (connection && reusable_(*connection)) {
                idle_.push_back(std::move(connection));
            } else {
                closing = std::move(connection);
                --opened_;
            }
        }
        returned_.notify_one();
    }

    const size_t limit_;
    const std::function<std::unique_ptr<Connection>()> open_;
    const std::function<bool(const Connection&)> reusable_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Connection>> idle_;
    size_t opened_ = 0;  // idle and lent
};

}  // namespace bookar::collector
