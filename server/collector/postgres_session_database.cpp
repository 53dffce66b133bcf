/*
 * Keeps the accepted requests in the table sessions of a PostgreSQL server. The constructor
 * creates the table where it is absent and checks its shape on a separate connection. After that,
 * add(), records() and both forms of totals() go through withConnection, which borrows a pooled
 * connection, runs the work again when a kept connection proves lost, and puts the task's name
 * before other store errors. Results are read by column position, so a SELECT list and the code
 * reading its rows must change together.
 */
#include "server/collector/postgres_session_database.h"

#include <map>
#include <memory>

#include "server/collector/session_sql.h"

namespace bookar::collector {

namespace {

// Made under a lock held to the end of the transaction, so collectors
// starting together do not race to create the same table.
constexpr const char* createSchema = R"(
    BEGIN;
    SELECT pg_advisory_xact_lock(hashtext('bookar-collector schema'));
    CREATE TABLE IF NOT EXISTS sessions (
        id BIGSERIAL PRIMARY KEY,
        received_at TIMESTAMPTZ NOT NULL DEFAULT now(),
        app_name TEXT NOT NULL, os TEXT NOT NULL, country TEXT NOT NULL, ip TEXT NOT NULL,
        marker TEXT NOT NULL, timer TEXT NOT NULL, timer_seconds BIGINT NOT NULL,
        counter BIGINT NOT NULL, device TEXT NOT NULL, date TEXT NOT NULL, shared BIGINT NOT NULL,
        hash TEXT NOT NULL,
        CONSTRAINT sessions_hash_key UNIQUE (hash));
    COMMIT;)";

// The columns the collector reads and writes, with their types as the
// server's catalogue names them.
const std::map<std::string, std::string> expectedColumns = {
    {"id", "bigint"},   {"received_at", "timestamp with time zone"},
    {"app_name", "text"}, {"os", "text"},       {"country", "text"},      {"ip", "text"},
    {"marker", "text"},   {"timer", "text"},    {"timer_seconds", "bigint"}, {"counter", "bigint"},
    {"device", "text"},   {"date", "text"},     {"shared", "bigint"},     {"hash", "text"},
};

// What a total is, in `totals` and in the dashboard's queries alike. Sums
// of BIGINT are NUMERIC: cast back, so a sum past 64 bits is an error as in SQLite.
#define TOTALS_SUMS "COUNT(*), SUM(counter)::BIGINT, SUM(timer_seconds)::BIGINT, SUM(shared)::BIGINT"

// Texts group and sort bytewise, as in SQLite, whatever the database's collation.
const char* groupKey(TotalsGrouping by) {
    // The result is pasted into the SQL text, so it must come from constants like these and never
    // from a request.
    switch (by) {
        case TotalsGrouping::marker: return "marker COLLATE \"C\"";
        case TotalsGrouping::country: return "country COLLATE \"C\"";
        case TotalsGrouping::day: return SESSION_DAY;
        // SessionStore sums the days into weeks.
        case TotalsGrouping::week: return SESSION_DAY;
    }
    return "marker";
}

// The positions follow SESSION_COLUMNS, in the same order as the values addOn() binds to $1 to
// $12; 6, 7 and 10 are the numbers. A changed column order must be carried through all three.
SessionRecord readRecord(const PostgresResult& rows, int row) {
    return {rows.text(row, 0),   rows.text(row, 1),  rows.text(row, 2),   rows.text(row, 3),
            rows.text(row, 4),   rows.text(row, 5),  rows.number(row, 6), rows.number(row, 7),
            rows.text(row, 8),   rows.text(row, 9),  rows.number(row, 10), rows.text(row, 11)};
}

// CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so one of another shape is found
// here rather than at the first request. Additional columns are let through.
void checkSchema(PostgresConnection& connection) {
    if (connection.run("SHOW server_encoding").text(0, 0) != "UTF8")
        throw StoreError("the database does not keep its text as UTF8");
    const PostgresResult columns = connection.run(
        "SELECT column_name, data_type FROM information_schema.columns "
        "WHERE table_schema = current_schema() AND table_name = 'sessions'");
    std::map<std::string, std::string> found;
    for (int row = 0; row < columns.rows(); ++row) found[columns.text(row, 0)] = columns.text(row, 1);
    for (const auto& [name, type] : expectedColumns) {
        auto column = found.find(name);
        if (column == found.end()) throw StoreError("the table sessions has no column " + name);
        if (column->second != type)
            throw StoreError("the column sessions." + name + " is " + column->second + ", not " + type);
    }
    // ON CONFLICT (hash) needs a unique index on that column alone. An index over hash and a
    // second column would admit the same hash twice, and a partial one (indpred set) would not
    // cover every row; neither counts here.
    const PostgresResult unique = connection.run(
        "SELECT 1 FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = i.indkey[0] "
        "WHERE i.indrelid = 'sessions'::regclass AND i.indisunique AND i.indnkeyatts = 1 "
        "AND i.indpred IS NULL AND a.attname = 'hash'");
    if (unique.rows() == 0) throw StoreError("the column sessions.hash has no unique key");
}

// Every connection: durable commits whatever the server's default, and the
// statements of add(), planned once.
void prepareConnection(PostgresConnection& connection) {
    // Only "off" is raised to "on"; any other setting of the server stays in force. The SET lasts
    // for the session, so it covers the later requests on this connection.
    connection.run(
        "DO $$ BEGIN IF current_setting('synchronous_commit') = 'off' THEN "
        "SET synchronous_commit = on; END IF; END $$");
    // A taken hash gives zero affected rows instead of an error, which is how addOn() notices it.
    // The unique index settles the race when two collectors insert the same hash at once.
    connection.prepare("insert",
                       "INSERT INTO sessions (" SESSION_COLUMNS
                       ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12) "
                       "ON CONFLICT (hash) DO NOTHING");
    connection.prepare("find", "SELECT " SESSION_COLUMNS " FROM sessions WHERE hash = $1");
}

AddOutcome addOn(PostgresConnection& connection, const SessionRecord& r) {
    const PostgresResult inserted = connection.runPrepared(
        "insert", {r.appName, r.os, r.country, r.ip, r.marker, r.timer, std::to_string(r.timerSeconds),
                   std::to_string(r.counter), r.device, r.date, std::to_string(r.shared), r.hash});
    if (inserted.affected() == 1) return AddOutcome::stored;
    // The hash is taken; rows are never removed, so the holder is there to compare.
    const PostgresResult holder = connection.runPrepared("find", {r.hash});
    if (holder.rows() != 1) throw StoreError("the request holding the hash cannot be read");
    // If the connection is lost after the insert was committed but before its answer arrived, the
    // second run finds its own row and reports repeat, not stored.
    return readRecord(holder, 0) == r ? AddOutcome::repeat : AddOutcome::hashTaken;
}

}  // namespace

PostgresSessionDatabase::PostgresSessionDatabase(const std::string& address)
    : pool_(
          connectionLimit,
          [address] {
              // The address is captured by copy, because connections are opened long after the
              // constructor's parameter is gone.
              auto connection = std::make_unique<PostgresConnection>(address);
              prepareConnection(*connection);
              return connection;
          },
          [](const PostgresConnection& connection) { return connection.reusable(); }) {
    // On a connection of its own: the pool's prepare statements of the table.
    PostgresConnection setup(address);
    try {
        setup.run(createSchema);
        checkSchema(setup);
    } catch (const DatabaseUnavailable&) {
        // Passed on unchanged, so that a caller can tell an unreachable server from other
        // failures.
        throw;
    } catch (const StoreError& e) {
        throw StoreError(std::string("cannot set up the database: ") + e.what());
    }
}

// `work` may run more than once, so it must build its result afresh each time and change nothing
// outside itself. The return type is deduced from it, so this definition has to stand above the
// methods that call it.
template <typename Work>
auto PostgresSessionDatabase::withConnection(const char* task, Work work) const {
    try {
        for (;;) {
            // Declared inside the loop, so the lost connection's lease ends before the next one is
            // asked for; a thread holding one while waiting for another could block at the pool's
            // limit. When lend() itself throws, the loop ends.
            ConnectionPool<PostgresConnection>::Lease lease = pool_.lend();
            try {
                return work(*lease);
            } catch (const DatabaseUnavailable&) {
                // A connection kept from before a server restart fails on its
                // first use; every statement here may safely run again.
                pool_.closeIdle();
                // A connection opened just for this lease was not stale, so its loss is reported
                // instead of tried again.
                if (lease.opened()) throw;
            }
        }
    } catch (const DatabaseUnavailable&) {
        throw;
    } catch (const StoreError& e) {
        throw StoreError(std::string(task) + ": " + e.what());
    }
}

AddOutcome PostgresSessionDatabase::add(const SessionRecord& record) {
    return withConnection("cannot store",
                          [&](PostgresConnection& connection) { return addOn(connection, record); });
}

std::vector<SessionRecord> PostgresSessionDatabase::records() const {
    return withConnection("cannot read the stored requests", [](PostgresConnection& connection) {
        // The id serves for order only: an insert that meets a taken hash still draws a number, so
        // there are gaps.
        const PostgresResult rows = connection.run("SELECT " SESSION_COLUMNS " FROM sessions ORDER BY id");
        std::vector<SessionRecord> records;
        for (int row = 0; row < rows.rows(); ++row) records.push_back(readRecord(rows, row));
        return records;
    });
}

std::vector<MarkerTotals> PostgresSessionDatabase::totals() const {
    return withConnection("cannot sum the totals", [](PostgresConnection& connection) {
        // Grouping also means that an empty table gives no rows, rather than one row of NULL sums.
        const PostgresResult rows = connection.run(
            "SELECT marker, country, " TOTALS_SUMS " FROM sessions GROUP BY marker, country "
            "ORDER BY marker COLLATE \"C\", country COLLATE \"C\"");
        std::vector<MarkerTotals> totals;
        for (int row = 0; row < rows.rows(); ++row)
            totals.push_back({rows.text(row, 0), rows.text(row, 1), rows.number(row, 2), rows.number(row, 3),
                              rows.number(row, 4), rows.number(row, 5)});
        return totals;
    });
}

std::vector<GroupTotals> PostgresSessionDatabase::totals(const TotalsQuery& query) const {
    // WHERE TRUE lets each condition begin with AND, whichever of them come first.
    std::string sql = std::string("SELECT ") + groupKey(query.by) + ", " TOTALS_SUMS " FROM sessions WHERE TRUE";
    std::vector<std::string> values;
    auto where = [&](const char* condition, const std::optional<std::string>& value) {
        if (!value) return;
        // Added before the number is taken, since parameters count from $1: with only a country
        // and a last day set, they become $1 and $2. An empty country is still a value and
        // filters; only an absent one is skipped.
        values.push_back(*value);
        sql += std::string(" AND ") + condition + " $" + std::to_string(values.size());
    };
    where("marker =", query.marker);
    where("country =", query.country);
    where(SESSION_DAY " >=", query.fromDay);
    where(SESSION_DAY " <=", query.toDay);
    // The 1 names the first selected column, so grouping and sorting use the very expression,
    // collation included, that groupKey() gave.
    sql += " GROUP BY 1 ORDER BY 1";
    return withConnection("cannot sum the totals", [&](PostgresConnection& connection) {
        // The text and values are complete before the work starts and are only read here, so a
        // second run sends the same query.
        const PostgresResult rows = connection.run(sql, values);
        std::vector<GroupTotals> totals;
        for (int row = 0; row < rows.rows(); ++row)
            totals.push_back({rows.text(row, 0), rows.number(row, 1), rows.number(row, 2), rows.number(row, 3),
                              rows.number(row, 4)});
        return totals;
    });
}

}  // namespace bookar::collector
