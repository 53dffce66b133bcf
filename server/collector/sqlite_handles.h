#pragma once
// The SQLite pieces the collector's store is made of: a connection to one
// file, and statements prepared once and run again and again.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "server/collector/store_error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bookar::collector {

// An open database file, closed with the object.
class Database {
public:
    // Opens or creates the file and runs `setup` on it (pragmas, the
    // schema); throws StoreError naming the file and the reason.
    Database(const std::filesystem::path& file, const char* setup);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// One prepared statement. A run binds its values, then steps until step()
// returns false: that, or a failure, resets it for the next run.
class Statement {
public:
    Statement(const Database& db, const char* sql);  // throws StoreError
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, int64_t number);
    // True with a row to read, false once done; throws StoreError on a failure.
    bool step();
    std::string text(int column) const;
    int64_t number(int column) const;

private:
    void reset();
    sqlite3* db_;
    sqlite3_stmt* handle_ = nullptr;
};

}  // namespace bookar::collector
