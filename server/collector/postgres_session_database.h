#pragma once
// The collector's rows on a PostgreSQL server, which several collector
// processes may share. The duplicate rule is the server's own unique key on
// the hash, so it holds across processes; each row is committed (and so
// durable) before add() returns.
#include <string>

#include "server/collector/connection_pool.h"
#include "server/collector/postgres_connection.h"
#include "server/collector/session_database.h"

namespace bookar::collector {

class PostgresSessionDatabase final : public SessionDatabase {
public:
    static constexpr size_t connectionLimit = 16;

    // Connects, creates the schema when there is none and checks the one
    // there is; throws StoreError (DatabaseUnavailable when out of reach).
    explicit PostgresSessionDatabase(const std::string& address);

    // A lost connection is closed and the request tried once more on a new
    // one; when that fails too, DatabaseUnavailable.
    AddOutcome add(const SessionRecord& record) override;
    std::vector<SessionRecord> records() const override;
    std::vector<MarkerTotals> totals() const override;
    std::vector<GroupTotals> totals(const TotalsQuery& query) const override;

private:
    // Runs `work` on a lent connection, once more on a new one when a kept
    // connection was found lost; other failures are named after `task`.
    template <typename Work>
    auto withConnection(const char* task, Work work) const;

    mutable ConnectionPool<PostgresConnection> pool_;
};

}  // namespace bookar::collector
