#include "server/collector/sqlite_session_database.h"

#include "server/collector/session_sql.h"

namespace bookar::collector {

namespace {

// Write-ahead logging lets a commit be one append and one sync of the log;
// with synchronous=FULL that sync is done before the commit returns, so a
// stored row survives a crash of the process and of the machine.
constexpr const char* setup = R"(
    PRAGMA journal_mode = WAL;
    PRAGMA synchronous = FULL;
    CREATE TABLE IF NOT EXISTS sessions (
        id INTEGER PRIMARY KEY,
        received_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),
        app_name TEXT NOT NULL, os TEXT NOT NULL, country TEXT NOT NULL, ip TEXT NOT NULL,
        marker TEXT NOT NULL, timer TEXT NOT NULL, timer_seconds INTEGER NOT NULL,
        counter INTEGER NOT NULL, device TEXT NOT NULL, date TEXT NOT NULL, shared INTEGER NOT NULL,
        hash TEXT NOT NULL);
    CREATE INDEX IF NOT EXISTS sessions_by_hash ON sessions (hash);)";

// A reader cannot change the file, whatever it is asked.
constexpr const char* readerSetup = "PRAGMA query_only = ON;";

// What a total is, in `totals` and in the dashboard's queries alike.
#define TOTALS_SUMS "COUNT(*), SUM(counter), SUM(timer_seconds), SUM(shared)"

const char* groupKey(TotalsGrouping by) {
    switch (by) {
        case TotalsGrouping::marker: return "marker";
        case TotalsGrouping::country: return "country";
        case TotalsGrouping::day: return SESSION_DAY;
        // SessionStore sums the days into weeks.
        case TotalsGrouping::week: return SESSION_DAY;
    }
    return "marker";
}

SessionRecord readRecord(const Statement& row) {
    return {row.text(0),   row.text(1), row.text(2), row.text(3),    row.text(4),  row.text(5),
            row.number(6), row.number(7), row.text(8), row.text(9), row.number(10), row.text(11)};
}

}  // namespace

struct SqliteSessionDatabase::Waiting {
    explicit Waiting(const SessionRecord& r) : record(r) {}
    const SessionRecord& record;
    AddOutcome outcome = AddOutcome::stored;
    std::string error;  // set when its commit failed
    bool done = false;
    std::condition_variable answered;
};

SqliteSessionDatabase::SqliteSessionDatabase(const std::filesystem::path& file)
    : db_(file, setup),
      // Immediate: the write lock is taken at the start, so no other writer
      // can store the same request between the look-up and the insert.
      begin_(db_, "BEGIN IMMEDIATE"),
      commit_(db_, "COMMIT"),
      rollback_(db_, "ROLLBACK"),
      findByHash_(db_, "SELECT " SESSION_COLUMNS " FROM sessions WHERE hash = ? LIMIT 1"),
      insert_(db_, "INSERT INTO sessions (" SESSION_COLUMNS ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      readers_(readerLimit, [file] { return std::make_unique<Database>(file, readerSetup); }),
      committer_([this] { commitWaiting(); }) {}

SqliteSessionDatabase::~SqliteSessionDatabase() {
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queued_.notify_one();
    committer_.join();
}

AddOutcome SqliteSessionDatabase::add(const SessionRecord& record) {
    Waiting mine(record);
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&mine);
    queued_.notify_one();
    mine.answered.wait(lock, [&] { return mine.done; });
    if (!mine.error.empty()) throw StoreError(mine.error);
    return mine.outcome;
}

// The committer's loop. It takes what queued while the last commit was being
// flushed and commits it at once, so the disk is never idle while a request
// waits, and it wakes each request of a batch alone. The wake-up is given
// under the queue's lock: a waiter cannot return, and take its Waiting away,
// before it is done with.
void SqliteSessionDatabase::commitWaiting() {
    std::unique_lock lock(queueMutex_);
    std::vector<Waiting*> batch;
    for (;;) {
        for (Waiting* waiting : batch) {
            waiting->done = true;
            waiting->answered.notify_one();
        }
        batch.clear();
        queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        batch.swap(queue_);
        lock.unlock();
        commit(batch);
        lock.lock();
    }
}

void SqliteSessionDatabase::commit(const std::vector<Waiting*>& batch) {
    try {
        begin_.step();
        for (Waiting* waiting : batch) waiting->outcome = storeOne(waiting->record);
        commit_.step();
    } catch (const std::exception& e) {
        // Nothing of the batch is kept, so none of it is answered as stored.
        try {
            rollback_.step();
        } catch (const StoreError&) {
            // No transaction was begun, or the failure already ended it.
        }
        for (Waiting* waiting : batch) waiting->error = std::string("cannot store: ") + e.what();
    }
}

AddOutcome SqliteSessionDatabase::storeOne(const SessionRecord& r) {
    // Inside the batch's transaction, so a record earlier in the same batch is found too.
    findByHash_.bind(1, r.hash);
    if (findByHash_.step()) {
        const bool same = readRecord(findByHash_) == r;
        findByHash_.step();  // past its one row, which resets it
        return same ? AddOutcome::repeat : AddOutcome::hashTaken;
    }
    insert_.bind(1, r.appName).bind(2, r.os).bind(3, r.country).bind(4, r.ip).bind(5, r.marker).bind(6, r.timer);
    insert_.bind(7, r.timerSeconds).bind(8, r.counter).bind(9, r.device).bind(10, r.date).bind(11, r.shared);
    insert_.bind(12, r.hash);
    insert_.step();
    return AddOutcome::stored;
}

std::vector<SessionRecord> SqliteSessionDatabase::records() const {
    std::vector<SessionRecord> rows;
    try {
        const auto reader = readers_.lend();
        Statement select(*reader, "SELECT " SESSION_COLUMNS " FROM sessions ORDER BY id");
        while (select.step()) rows.push_back(readRecord(select));
    } catch (const StoreError& e) {
        throw StoreError(std::string("cannot read the stored requests: ") + e.what());
    }
    return rows;
}

std::vector<MarkerTotals> SqliteSessionDatabase::totals() const {
    std::vector<MarkerTotals> rows;
    try {
        const auto reader = readers_.lend();
        Statement select(*reader,
                         "SELECT marker, country, " TOTALS_SUMS " "
                         "FROM sessions GROUP BY marker, country ORDER BY marker, country");
        while (select.step())
            rows.push_back({select.text(0), select.text(1), select.number(2), select.number(3), select.number(4),
                            select.number(5)});
    } catch (const StoreError& e) {
        throw StoreError(std::string("cannot sum the totals: ") + e.what());
    }
    return rows;
}

std::vector<GroupTotals> SqliteSessionDatabase::totals(const TotalsQuery& query) const {
    std::string sql = std::string("SELECT ") + groupKey(query.by) + ", " TOTALS_SUMS " FROM sessions WHERE 1";
    std::vector<std::string> values;
    auto where = [&](const char* condition, const std::optional<std::string>& value) {
        if (!value) return;
        sql += std::string(" AND ") + condition;
        values.push_back(*value);
    };
    where("marker = ?", query.marker);
    where("country = ?", query.country);
    where(SESSION_DAY " >= ?", query.fromDay);
    where(SESSION_DAY " <= ?", query.toDay);
    sql += " GROUP BY 1 ORDER BY 1";

    std::vector<GroupTotals> rows;
    try {
        const auto reader = readers_.lend();
        Statement select(*reader, sql.c_str());
        for (size_t i = 0; i < values.size(); ++i) select.bind(static_cast<int>(i + 1), values[i]);
        while (select.step())
            rows.push_back({select.text(0), select.number(1), select.number(2), select.number(3), select.number(4)});
    } catch (const StoreError& e) {
        throw StoreError(std::string("cannot sum the totals: ") + e.what());
    }
    return rows;
}

}  // namespace bookar::collector
