#pragma once
// One connection to a PostgreSQL server through libpq, and the results of
// its statements. A failure throws: DatabaseUnavailable when the server is
// out of reach or the connection is lost (the connection is then of no
// further use), StoreError for any other.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/collector/store_error.h"

struct pg_conn;
struct pg_result;

namespace bookar::collector {

class PostgresResult {
public:
    explicit PostgresResult(pg_result* result);
    int rows() const;
    std::string text(int row, int column) const;
    int64_t number(int row, int column) const;
    // How many rows an INSERT, UPDATE or DELETE touched.
    int64_t affected() const;

private:
    std::unique_ptr<pg_result, void (*)(pg_result*)> result_;
};

class PostgresConnection {
public:
    // `address` is a libpq connection address (postgresql://...); the
    // client speaks UTF-8. Throws DatabaseUnavailable when it cannot connect.
    explicit PostgresConnection(const std::string& address);
    ~PostgresConnection();
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    // One or more statements without parameters.
    PostgresResult run(const char* sql);
    // One statement with its parameters $1, $2... as texts.
    PostgresResult run(const std::string& sql, const std::vector<std::string>& values);
    void prepare(const char* name, const char* sql);
    PostgresResult runPrepared(const char* name, const std::vector<std::string>& values);

    // Still open and outside any transaction: fit to serve another request.
    bool reusable() const;

private:
    PostgresResult checked(pg_result* result);

    pg_conn* connection_ = nullptr;
};

}  // namespace bookar::collector
