#pragma once
// What the dashboard asks of a store: the accepted requests summed as
// `totals` sums them (requests, openings, seconds, shares), over the rows a
// filter lets through, grouped one way. Every store answers the same query.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bookar::collector {

enum class TotalsGrouping {
    marker,
    country,
    day,   // the day of the request's Date
    week,  // the week, Monday to Sunday, of the request's Date
};

struct TotalsQuery {
    TotalsGrouping by = TotalsGrouping::marker;
    // Exact texts; an empty country is a request sent before any country was found.
    std::optional<std::string> marker, country;
    // Days yyyy-mm-dd of the request's Date, both included.
    std::optional<std::string> fromDay, toDay;
};

struct GroupTotals {
    // The marker, the country, the day yyyy-mm-dd, or the Monday yyyy-mm-dd
    // that begins the week (-0001-12-27 for the first days of the year 0000);
    // the rows are sorted by it.
    std::string key;
    int64_t requests = 0, openings = 0, seconds = 0, shares = 0;

    bool operator==(const GroupTotals&) const = default;
};

// A store's answer to a query; throws StoreError when the query fails.
using TotalsSource = std::function<std::vector<GroupTotals>(const TotalsQuery&)>;

}  // namespace bookar::collector
