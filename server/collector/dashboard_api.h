#pragma once
// The dashboard's totals API, GET /api/totals?by=GROUPING[&FILTER=VALUE...]:
//   by       page, country, day or week (required)
//   page     only this marker          country  only this country (empty: none found)
//            (a text no stored request can hold, with a NUL byte or not UTF-8, matches none)
//   from     the first day, yyyy-mm-dd to       the last day, both of the request's Date
//   format   json (the default) or csv
// JSON is {"by": "page", "rows": [{"key": "Earth", "requests": 2, "openings": 5,
// "seconds": 310, "shares": 1}, ...]}; CSV has a header line and one line per row.
// Errors: 400 "bad request: ..." for a query it cannot answer exactly,
// 503 "unavailable: ..." while the database server is out of reach,
// 500 "server error: ..." for any other failure of the store.
#include <string>
#include <string_view>
#include <vector>

#include "server/collector/dashboard_query.h"

namespace bookar::collector {

enum class TotalsFormat { json, csv };

struct TotalsRequest {
    TotalsQuery query;
    TotalsFormat format = TotalsFormat::json;
};

// The raw query string, escaped; throws QueryError saying what is wrong
// (an unknown or repeated parameter, a grouping or day that is none).
TotalsRequest parseTotalsRequest(std::string_view query);

// The grouping as the API names it.
const char* groupingName(TotalsGrouping by);

std::string totalsJson(TotalsGrouping by, const std::vector<GroupTotals>& rows);
// Texts that a spreadsheet would take for a formula are written with a
// leading apostrophe.
std::string totalsCsv(TotalsGrouping by, const std::vector<GroupTotals>& rows);

}  // namespace bookar::collector
