#pragma once
// What every database under the collector's store keeps and answers: one row
// per distinct accepted request with every field, the duplicate rule, and the
// sums read back from the rows. Implementations are safe to use from the
// server's worker threads, and each add() returns only once its outcome is
// committed durably.
#include <cstdint>
#include <string>
#include <vector>

#include "server/collector/dashboard_query.h"
#include "server/collector/store_error.h"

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

    bool operator==(const MarkerTotals&) const = default;
};

// What add() did with a record.
enum class AddOutcome {
    stored,     // a row of its own
    repeat,     // the same request is stored already: nothing added
    hashTaken,  // a request with other values but this hash is stored: nothing added
};

class SessionDatabase {
public:
    virtual ~SessionDatabase() = default;

    // Throws StoreError when it could not be stored.
    virtual AddOutcome add(const SessionRecord& record) = 0;
    // All throw StoreError when the query fails. The rows in the order stored.
    virtual std::vector<SessionRecord> records() const = 0;
    // Summed per marker and country, sorted by both (bytewise).
    virtual std::vector<MarkerTotals> totals() const = 0;
    // Summed over the rows the query lets through, one row per group, sorted
    // by its key (bytewise). A grouping by week is answered per day: the
    // store sums the days into weeks.
    virtual std::vector<GroupTotals> totals(const TotalsQuery& query) const = 0;
};

}  // namespace bookar::collector
