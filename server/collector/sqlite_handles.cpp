/*
 * Ties a SQLite connection and its prepared statements to the lifetime of C++ objects, and turns a
 * failure to open, set up, prepare or step into a StoreError. A statement borrows the connection's
 * raw handle, for its error texts too, so the Database must outlive it. Parameters are numbered
 * from 1 in bind(), columns from 0 in text() and number().
 */
#include "server/collector/sqlite_handles.h"

#include <sqlite3.h>

namespace bookar::collector {

Database::Database(const std::filesystem::path& file, const char* setup) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a connection, which holds the reason. It is closed
        // here because a throwing constructor never reaches the destructor.
        std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StoreError("cannot open the database " + file.string() + ": " + reason);
    }
    sqlite3_busy_timeout(db_, 2000);
    char* message = nullptr;
    if (sqlite3_exec(db_, setup, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string reason = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        sqlite3_close(db_);
        throw StoreError("cannot set up the database " + file.string() + ": " + reason);
    }
}

Database::~Database() { sqlite3_close(db_); }

Statement::Statement(const Database& db, const char* sql) : db_(db.handle()) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &handle_, nullptr) != SQLITE_OK)
        throw StoreError(std::string("cannot prepare a query: ") + sqlite3_errmsg(db_));
}

Statement::~Statement() { sqlite3_finalize(handle_); }

Statement& Statement::bind(int index, std::string_view text) {
    sqlite3_bind_text(handle_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bind(int index, int64_t number) {
    sqlite3_bind_int64(handle_, index, number);
    return *this;
}

bool Statement::step() {
    const int result = sqlite3_step(handle_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) {
        reset();
        return false;
    }
    // Copied before the reset, since the text belongs to the connection and later calls may
    // overwrite it.
    std::string reason = sqlite3_errmsg(db_);
    reset();
    throw StoreError(reason);
}

std::string Statement::text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(handle_, column));
    // The length is asked for after the conversion to text, so it counts those bytes; a NULL
    // column reads as empty.
    return bytes ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(handle_, column))) : std::string();
}

int64_t Statement::number(int column) const { return sqlite3_column_int64(handle_, column); }

void Statement::reset() {
    sqlite3_reset(handle_);
    sqlite3_clear_bindings(handle_);
}

}  // namespace bookar::collector
