#pragma once
// The collector's rows in one SQLite file (write-ahead log, synchronised at
// every commit). One thread of its own writes the requests that wait, all
// in one transaction: while a commit is being flushed to disk the next
// requests queue, and they share the next commit the moment it is done.
// Reads go through connections of their own, each reading the rows as last
// committed: under the write-ahead log a long dashboard read holds up no
// commit, and a commit no read.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "server/collector/connection_pool.h"
#include "server/collector/session_database.h"
#include "server/collector/sqlite_handles.h"

namespace bookar::collector {

class SqliteSessionDatabase final : public SessionDatabase {
public:
    // Dashboard reads at once, each on a core of its own; more wait.
    static constexpr size_t readerLimit = 4;

    // Opens or creates the file; throws StoreError naming it and the reason.
    explicit SqliteSessionDatabase(const std::filesystem::path& file);
    // Commits what is queued still, then closes the file.
    ~SqliteSessionDatabase() override;

    AddOutcome add(const SessionRecord& record) override;
    std::vector<SessionRecord> records() const override;
    std::vector<MarkerTotals> totals() const override;
    std::vector<GroupTotals> totals(const TotalsQuery& query) const override;

private:
    struct Waiting;
    void commitWaiting();
    // Stores the batch in one transaction and gives each its outcome or error.
    void commit(const std::vector<Waiting*>& batch);
    AddOutcome storeOne(const SessionRecord& record);

    // The connection that writes and its statements, used by the committer alone.
    Database db_;
    Statement begin_, commit_, rollback_, findByHash_, insert_;
    mutable ConnectionPool<Database> readers_;

    // The records waiting for the next commit.
    std::mutex queueMutex_;
    std::condition_variable queued_;
    std::vector<Waiting*> queue_;
    bool stopping_ = false;
    std::thread committer_;  // last: it starts once everything above is ready
};

}  // namespace bookar::collector
