#pragma once
// The collector's database: one row per accepted request with every field,
// in a SQLite file. Safe to use from the server's worker threads.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace bookar::collector {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SessionRecord {
    std::string appName, os, country, ip, marker;
    std::string timer;  // as sent, hours:minutes:seconds
    int64_t timerSeconds = 0;
    int64_t counter = 0;
    std::string device, date;
    int64_t shared = 0;
    std::string hash;
};

struct MarkerTotals {
    std::string marker, country;
    int64_t requests = 0, openings = 0, seconds = 0, shares = 0;
};

class SessionStore {
public:
    // Opens or creates the file; throws StoreError naming it and the reason.
    explicit SessionStore(const std::filesystem::path& file);
    ~SessionStore();
    SessionStore(const SessionStore&) = delete;
    SessionStore& operator=(const SessionStore&) = delete;

    // Committed before it returns; throws StoreError when it could not be stored.
    void add(const SessionRecord& record);
    std::vector<SessionRecord> records() const;
    // Summed per marker and country, sorted by both.
    std::vector<MarkerTotals> totals() const;

private:
    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace bookar::collector
