/*
 * Turns a totals query string into a typed request and writes the resulting rows as JSON or CSV.
 * Parsing takes each known parameter out of the parsed map, so whatever remains at the end is
 * unknown and refused; bad input throws QueryError and never yields a partial request. One table
 * ties grouping names to values in both directions, and both writers label their output from it.
 * Rows are written in the order given.
 */
#include "server/collector/dashboard_api.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <chrono>
#include <utility>

#include "server/collector/query_parameters.h"

namespace bookar::collector {

namespace {

// The API's name "page" stands for what the store groups as the marker.
constexpr std::array<std::pair<const char*, TotalsGrouping>, 4> groupings = {{
    {"page", TotalsGrouping::marker},
    {"country", TotalsGrouping::country},
    {"day", TotalsGrouping::day},
    {"week", TotalsGrouping::week},
}};

int digitsValue(std::string_view digits) {
    // Stays -1 unless the whole text is a number: "12" gives 12, while "12a" and an empty text
    // give -1.
    int value = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size() ? value : -1;
}

bool isDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return false;
    const std::chrono::year_month_day day{std::chrono::year(digitsValue(text.substr(0, 4))),
                                          std::chrono::month(static_cast<unsigned>(digitsValue(text.substr(5, 2)))),
                                          std::chrono::day(static_cast<unsigned>(digitsValue(text.substr(8, 2))))};
    // The tests above leave only plain digits, and ok() then checks the calendar: 2024-02-29
    // passes, 2023-02-29 does not.
    return day.ok();
}

std::string csvField(const std::string& text) {
    std::string field = text;
    // Done before the quoting, so the apostrophe lands inside the quotes: =A1,B1 becomes
    // "'=A1,B1".
    if (!field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos)
        field.insert(0, 1, '\'');
    if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string quoted = "\"";
    for (char c : field) {
        // A quote inside the text is doubled: a"b becomes "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace

const char* groupingName(TotalsGrouping by) {
    for (const auto& [name, grouping] : groupings)
        if (grouping == by) return name;
    return "page";
}

TotalsRequest parseTotalsRequest(std::string_view query) {
    auto parameters = parseQuery(query);
    TotalsRequest request;
    // Keeps an absent parameter apart from an empty one: without country there is no filter, while
    // an empty country selects the rows that have none.
    auto take = [&](const char* name) -> std::optional<std::string> {
        const auto found = parameters.find(name);
        if (found == parameters.end()) return std::nullopt;
        std::string value = std::move(found->second);
        parameters.erase(found);
        return value;
    };

    const auto by = take("by");
    if (!by) throw QueryError("by is missing: give page, country, day or week");
    bool known = false;
    for (const auto& [name, grouping] : groupings)
        if (*by == name) request.query.by = grouping, known = true;
    if (!known) throw QueryError("by must be page, country, day or week");

    request.query.marker = take("page");
    request.query.country = take("country");
    request.query.fromDay = take("from");
    request.query.toDay = take("to");
    // Goes over pointers so that the message can tell from the address which of the two days
    // failed.
    for (const auto* day : {&request.query.fromDay, &request.query.toDay})
        if (*day && !isDay(**day)) throw QueryError((day == &request.query.fromDay ? "from" : "to") +
                                                    std::string(" is not a day yyyy-mm-dd"));
    // Text order is date order here, as both passed isDay and have zero-padded parts of fixed
    // width, year first. Equal days pass and cover that one day.
    if (request.query.fromDay && request.query.toDay && *request.query.fromDay > *request.query.toDay)
        throw QueryError("from is after to");

    if (const auto format = take("format")) {
        if (*format == "csv") request.format = TotalsFormat::csv;
        else if (*format != "json") throw QueryError("format must be json or csv");
    }
    // Must stay after the last take, or a known parameter not yet taken would be reported as
    // unknown.
    if (!parameters.empty()) throw QueryError("unknown parameter " + parameters.begin()->first);
    return request;
}

std::string totalsJson(TotalsGrouping by, const std::vector<GroupTotals>& rows) {
    nlohmann::json list = nlohmann::json::array();
    for (const GroupTotals& row : rows)
        list.push_back({{"key", row.key},
                        {"requests", row.requests},
                        {"openings", row.openings},
                        {"seconds", row.seconds},
                        {"shares", row.shares}});
    // Stored texts are bytes as the app sent them: what is not UTF-8 shows as U+FFFD.
    return nlohmann::json{{"by", groupingName(by)}, {"rows", list}}.dump(-1, ' ', false,
                                                                         nlohmann::json::error_handler_t::replace);
}

std::string totalsCsv(TotalsGrouping by, const std::vector<GroupTotals>& rows) {
    // The first column is named after the grouping, so by=day begins "day,requests". An empty
    // result still gives this header line.
    std::string csv = std::string(groupingName(by)) + ",requests,openings,seconds,shares\r\n";
    for (const GroupTotals& row : rows)
        csv += csvField(row.key) + ',' + std::to_string(row.requests) + ',' + std::to_string(row.openings) + ',' +
               std::to_string(row.seconds) + ',' + std::to_string(row.shares) + "\r\n";
    return csv;
}

}  // namespace bookar::collector
