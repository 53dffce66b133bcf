#pragma once
// The connections of one collector process to its PostgreSQL server, kept
// open between requests and each lent to one thread at a time. At most
// `limit` are open at once, so many clients cannot exhaust the server's
// connections; past it a request waits for one to be given back.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/collector/postgres_connection.h"

namespace bookar::collector {

class PostgresPool {
public:
    // `prepare` readies each new connection (settings, prepared statements).
    PostgresPool(std::string address, size_t limit, std::function<void(PostgresConnection&)> prepare);

    // A connection lent until the lease goes: given back if still fit for
    // use, else closed.
    class Lease {
    public:
        Lease(PostgresPool& pool, std::unique_ptr<PostgresConnection> connection, bool opened);
        ~Lease();
        Lease(Lease&&) = delete;
        PostgresConnection& operator*() const { return *connection_; }
        // Made for this lease rather than kept from earlier requests.
        bool opened() const { return opened_; }

    private:
        PostgresPool& pool_;
        std::unique_ptr<PostgresConnection> connection_;
        bool opened_;
    };

    // An idle connection, or a new one; throws DatabaseUnavailable when
    // none can be opened.
    Lease lend();
    // Closes the idle connections: after one was found lost, the others,
    // opened to the same server, are most likely lost too.
    void closeIdle();

private:
    void giveBack(std::unique_ptr<PostgresConnection> connection);

    const std::string address_;
    const size_t limit_;
    const std::function<void(PostgresConnection&)> prepare_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<PostgresConnection>> idle_;
    size_t open_ = 0;  // idle and lent
};

}  // namespace bookar::collector
