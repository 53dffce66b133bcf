#pragma once
// The collector's store: the database named on the command line, a SQLite
// file for a path, a PostgreSQL server for a postgresql:// (or postgres://)
// connection address. Every caller goes through this one class, so both
// databases give the same answers.
#include <memory>
#include <string>
#include <vector>

#include "server/collector/dashboard_query.h"
#include "server/collector/session_database.h"

namespace bookar::collector {

class SessionStore {
public:
    using Outcome = AddOutcome;

    // Opens (creating or checking the schema) what `database` names; throws
    // StoreError naming it and the reason. A path converts, too.
    explicit SessionStore(const std::string& database);
    ~SessionStore();
    SessionStore(const SessionStore&) = delete;
    SessionStore& operator=(const SessionStore&) = delete;

    // Whether `database` names a PostgreSQL server rather than a file.
    static bool namesServer(const std::string& database);

    // Returns once the outcome is durable. Throws StoreError when it could not be stored.
    Outcome add(const SessionRecord& record) { return database_->add(record); }
    // The queries throw StoreError when they fail. The rows in the order stored.
    std::vector<SessionRecord> records() const { return database_->records(); }
    // Summed per marker and country, sorted by both.
    std::vector<MarkerTotals> totals() const { return database_->totals(); }
    // Summed over the rows the query lets through, one row per group.
    std::vector<GroupTotals> totals(const TotalsQuery& query) const;

private:
    std::unique_ptr<SessionDatabase> database_;
};

}  // namespace bookar::collector
