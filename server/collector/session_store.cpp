/*
 * Chooses the database once, by the form of its name, and leaves the store owning it for the calls
 * it forwards.
 */
#include "server/collector/session_store.h"

#include "server/collector/postgres_session_database.h"
#include "server/collector/sqlite_session_database.h"

namespace bookar::collector {

namespace {

std::unique_ptr<SessionDatabase> open(const std::string& database) {
    if (SessionStore::namesServer(database)) return std::make_unique<PostgresSessionDatabase>(database);
    return std::make_unique<SqliteSessionDatabase>(database);
}

}  // namespace

bool SessionStore::namesServer(const std::string& database) {
    return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

SessionStore::SessionStore(const std::string& database) : database_(open(database)) {}

SessionStore::~SessionStore() = default;

}  // namespace bookar::collector
