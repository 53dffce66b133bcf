#pragma once
// The collector's database: one row per distinct accepted request with every
// field, in a SQLite file. Safe to use from the server's worker threads.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "server/collector/sqlite_handles.h"

namespace bookar::collector {

struct SessionRecord {
    std::string appName, os, country, ip, marker;
    std::string timer;  // as sent, hours:minutes:seconds
    int64_t timerSeconds = 0;
    int64_t counter = 0;
    std::string device, date;
    int64_t shared = 0;
    std::string hash;

    bool operator==(const SessionRecord&) const = default;
};

struct MarkerTotals {
    std::string marker, country;
    int64_t requests = 0, openings = 0, seconds = 0, shares = 0;
};

class SessionStore {
public:
    // What add() did with a record.
    enum class Outcome {
        stored,     // a row of its own
        repeat,     // the same request is stored already: nothing added
        hashTaken,  // a request with other values but this hash is stored: nothing added
    };

    // Opens or creates the file; throws StoreError naming it and the reason.
    explicit SessionStore(const std::filesystem::path& file);
    SessionStore(const SessionStore&) = delete;
    SessionStore& operator=(const SessionStore&) = delete;

    // Returns once the outcome is durable on disk. Records added while a
    // commit is being written wait for it, then share the next one, so many
    // clients cost one commit. Throws StoreError when it could not be stored.
    Outcome add(const SessionRecord& record);
    // Both throw StoreError when the query fails.
    std::vector<SessionRecord> records() const;
    // Summed per marker and country, sorted by both.
    std::vector<MarkerTotals> totals() const;

private:
    struct Waiting;
    // Stores the batch in one transaction and gives each its outcome or error.
    void commit(const std::vector<Waiting*>& batch);
    Outcome storeOne(const SessionRecord& record);

    // The connection and its statements, used by one thread at a time.
    mutable std::mutex databaseMutex_;
    Database db_;
    Statement begin_, commit_, rollback_, findByHash_, insert_;

    // The records waiting for the next commit.
    std::mutex queueMutex_;
    std::condition_variable committed_;
    std::vector<Waiting*> queue_;
    bool committing_ = false;
};

}  // namespace bookar::collector
