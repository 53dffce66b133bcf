#include "server/collector/session_store.h"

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

#define SESSION_COLUMNS \
    "app_name, os, country, ip, marker, timer, timer_seconds, counter, device, date, shared, hash"

SessionRecord readRecord(const Statement& row) {
    return {row.text(0),   row.text(1), row.text(2), row.text(3),    row.text(4),  row.text(5),
            row.number(6), row.number(7), row.text(8), row.text(9), row.number(10), row.text(11)};
}

}  // namespace

struct SessionStore::Waiting {
    explicit Waiting(const SessionRecord& r) : record(r) {}
    const SessionRecord& record;
    Outcome outcome = Outcome::stored;
    std::string error;  // set when its commit failed
    bool done = false;
};

SessionStore::SessionStore(const std::filesystem::path& file)
    : db_(file, setup),
      // Immediate: the write lock is taken at the start, so no other writer
      // can store the same request between the look-up and the insert.
      begin_(db_, "BEGIN IMMEDIATE"),
      commit_(db_, "COMMIT"),
      rollback_(db_, "ROLLBACK"),
      findByHash_(db_, "SELECT " SESSION_COLUMNS " FROM sessions WHERE hash = ? LIMIT 1"),
      insert_(db_, "INSERT INTO sessions (" SESSION_COLUMNS ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)") {}

SessionStore::Outcome SessionStore::add(const SessionRecord& record) {
    Waiting mine(record);
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&mine);
    // Whoever finds no commit under way writes everything waiting, its own
    // record among them; the others wait for that commit and then look again.
    while (!mine.done) {
        if (committing_) {
            committed_.wait(lock);
            continue;
        }
        committing_ = true;
        std::vector<Waiting*> batch;
        batch.swap(queue_);
        lock.unlock();
        commit(batch);
        lock.lock();
        for (Waiting* waiting : batch) waiting->done = true;
        committing_ = false;
        committed_.notify_all();
    }
    if (!mine.error.empty()) throw StoreError(mine.error);
    return mine.outcome;
}

void SessionStore::commit(const std::vector<Waiting*>& batch) {
    std::lock_guard lock(databaseMutex_);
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

SessionStore::Outcome SessionStore::storeOne(const SessionRecord& r) {
    // Inside the batch's transaction, so a record earlier in the same batch is found too.
    findByHash_.bind(1, r.hash);
    if (findByHash_.step()) {
        const bool same = readRecord(findByHash_) == r;
        findByHash_.step();  // past its one row, which resets it
        return same ? Outcome::repeat : Outcome::hashTaken;
    }
    insert_.bind(1, r.appName).bind(2, r.os).bind(3, r.country).bind(4, r.ip).bind(5, r.marker).bind(6, r.timer);
    insert_.bind(7, r.timerSeconds).bind(8, r.counter).bind(9, r.device).bind(10, r.date).bind(11, r.shared);
    insert_.bind(12, r.hash);
    insert_.step();
    return Outcome::stored;
}

std::vector<SessionRecord> SessionStore::records() const {
    std::lock_guard lock(databaseMutex_);
    std::vector<SessionRecord> rows;
    try {
        Statement select(db_, "SELECT " SESSION_COLUMNS " FROM sessions ORDER BY id");
        while (select.step()) rows.push_back(readRecord(select));
    } catch (const StoreError& e) {
        throw StoreError(std::string("cannot read the stored requests: ") + e.what());
    }
    return rows;
}

std::vector<MarkerTotals> SessionStore::totals() const {
    std::lock_guard lock(databaseMutex_);
    std::vector<MarkerTotals> rows;
    try {
        Statement select(db_,
                         "SELECT marker, country, COUNT(*), SUM(counter), SUM(timer_seconds), SUM(shared) "
                         "FROM sessions GROUP BY marker, country ORDER BY marker, country");
        while (select.step())
            rows.push_back({select.text(0), select.text(1), select.number(2), select.number(3), select.number(4),
                            select.number(5)});
    } catch (const StoreError& e) {
        throw StoreError(std::string("cannot sum the totals: ") + e.what());
    }
    return rows;
}

}  // namespace bookar::collector
