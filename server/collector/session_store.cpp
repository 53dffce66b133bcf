#include "server/collector/session_store.h"

#include <sqlite3.h>

namespace bookar::collector {

namespace {

// Closes a statement when it goes out of scope.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &handle, nullptr) != SQLITE_OK)
            throw StoreError(std::string("cannot prepare a query: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(handle); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    void bind(int index, const std::string& text) {
        sqlite3_bind_text(handle, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, int64_t number) { sqlite3_bind_int64(handle, index, number); }
    std::string text(int column) const {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(handle, column));
        return bytes ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(handle, column))) : std::string();
    }
    int64_t number(int column) const { return sqlite3_column_int64(handle, column); }
};

constexpr const char* schema = R"(
    CREATE TABLE IF NOT EXISTS sessions (
        id INTEGER PRIMARY KEY,
        received_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),
        app_name TEXT NOT NULL, os TEXT NOT NULL, country TEXT NOT NULL, ip TEXT NOT NULL,
        marker TEXT NOT NULL, timer TEXT NOT NULL, timer_seconds INTEGER NOT NULL,
        counter INTEGER NOT NULL, device TEXT NOT NULL, date TEXT NOT NULL, shared INTEGER NOT NULL,
        hash TEXT NOT NULL))";

}  // namespace

SessionStore::SessionStore(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StoreError("cannot open the database " + file.string() + ": " + reason);
    }
    sqlite3_busy_timeout(db_, 2000);
    char* message = nullptr;
    if (sqlite3_exec(db_, schema, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string reason = message ? message : "unknown error";
        sqlite3_free(message);
        sqlite3_close(db_);
        throw StoreError("cannot set up the database " + file.string() + ": " + reason);
    }
}

SessionStore::~SessionStore() { sqlite3_close(db_); }

void SessionStore::add(const SessionRecord& r) {
    std::lock_guard lock(mutex_);
    Statement insert(db_,
                     "INSERT INTO sessions (app_name, os, country, ip, marker, timer, timer_seconds, counter, device, "
                     "date, shared, hash) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, r.appName);
    insert.bind(2, r.os);
    insert.bind(3, r.country);
    insert.bind(4, r.ip);
    insert.bind(5, r.marker);
    insert.bind(6, r.timer);
    insert.bind(7, r.timerSeconds);
    insert.bind(8, r.counter);
    insert.bind(9, r.device);
    insert.bind(10, r.date);
    insert.bind(11, r.shared);
    insert.bind(12, r.hash);
    if (sqlite3_step(insert.handle) != SQLITE_DONE) throw StoreError(std::string("cannot store: ") + sqlite3_errmsg(db_));
}

std::vector<SessionRecord> SessionStore::records() const {
    std::lock_guard lock(mutex_);
    Statement select(db_,
                     "SELECT app_name, os, country, ip, marker, timer, timer_seconds, counter, device, date, shared, hash "
                     "FROM sessions ORDER BY id");
    std::vector<SessionRecord> rows;
    while (sqlite3_step(select.handle) == SQLITE_ROW)
        rows.push_back({select.text(0), select.text(1), select.text(2), select.text(3), select.text(4),
                        select.text(5), select.number(6), select.number(7), select.text(8), select.text(9),
                        select.number(10), select.text(11)});
    return rows;
}

std::vector<MarkerTotals> SessionStore::totals() const {
    std::lock_guard lock(mutex_);
    Statement select(db_,
                     "SELECT marker, country, COUNT(*), SUM(counter), SUM(timer_seconds), SUM(shared) "
                     "FROM sessions GROUP BY marker, country ORDER BY marker, country");
    std::vector<MarkerTotals> rows;
    while (sqlite3_step(select.handle) == SQLITE_ROW)
        rows.push_back({select.text(0), select.text(1), select.number(2), select.number(3), select.number(4),
                        select.number(5)});
    return rows;
}

}  // namespace bookar::collector
