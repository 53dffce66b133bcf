#include "server/collector/session_store.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <map>

#include "server/collector/postgres_session_database.h"
#include "server/collector/session_fields.h"
#include "server/collector/sqlite_session_database.h"

namespace bookar::collector {

namespace {

std::unique_ptr<SessionDatabase> open(const std::string& database) {
    if (SessionStore::namesServer(database)) return std::make_unique<PostgresSessionDatabase>(database);
    return std::make_unique<SqliteSessionDatabase>(database);
}

// A text no stored request holds and not every database can compare: one
// cuts it at a NUL byte, another refuses bytes that are not UTF-8.
bool unstorable(const std::optional<std::string>& filter) {
    return filter && (filter->find('\0') != std::string::npos || !isUtf8(*filter));
}

int number(std::string_view digits) {
    int value = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size() ? value : -1;
}

std::string digits(int value, int width) {
    std::string text = std::to_string(std::abs(value));
    return std::string(static_cast<size_t>(std::max(0, width - static_cast<int>(text.size()))), '0') + text;
}

// The Monday yyyy-mm-dd that begins the week of the day yyyy-mm-dd, in the
// proleptic Gregorian calendar; a Monday before the year 0000 has a sign,
// as in ISO 8601 ("-0001-12-27").
std::string mondayOf(std::string_view day) {
    using namespace std::chrono;
    const int y = day.size() == 10 ? number(day.substr(0, 4)) : -1;
    const int m = y < 0 ? 0 : number(day.substr(5, 2)), d = y < 0 ? 0 : number(day.substr(8, 2));
    const year_month_day date{year(y), month(static_cast<unsigned>(m)), std::chrono::day(static_cast<unsigned>(d))};
    if (y < 0 || !date.ok())
        throw StoreError("cannot sum the totals: the stored day " + std::string(day) + " is none");
    const sys_days days(date);
    const year_month_day monday(days - (weekday(days) - Monday));
    const int mondayYear = static_cast<int>(monday.year());
    return (mondayYear < 0 ? "-" : "") + digits(mondayYear, 4) + "-" +
           digits(static_cast<int>(static_cast<unsigned>(monday.month())), 2) + "-" +
           digits(static_cast<int>(static_cast<unsigned>(monday.day())), 2);
}

void addTo(int64_t& sum, int64_t part) {
    if (__builtin_add_overflow(sum, part, &sum)) throw StoreError("cannot sum the totals: a sum is past 64 bits");
}

std::vector<GroupTotals> weeksOf(const std::vector<GroupTotals>& days) {
    std::map<std::string, GroupTotals> weeks;
    for (const GroupTotals& day : days) {
        const std::string monday = mondayOf(day.key);
        GroupTotals& week = weeks.try_emplace(monday, GroupTotals{monday}).first->second;
        addTo(week.requests, day.requests);
        addTo(week.openings, day.openings);
        addTo(week.seconds, day.seconds);
        addTo(week.shares, day.shares);
    }
    std::vector<GroupTotals> rows;
    for (auto& [monday, week] : weeks) rows.push_back(std::move(week));
    return rows;
}

}  // namespace

bool SessionStore::namesServer(const std::string& database) {
    return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

SessionStore::SessionStore(const std::string& database) : database_(open(database)) {}

SessionStore::~SessionStore() = default;

std::vector<GroupTotals> SessionStore::totals(const TotalsQuery& query) const {
    if (unstorable(query.marker) || unstorable(query.country)) return {};
    // Every database sums per day alike; weeks are summed here, so that they
    // begin on the same Monday whatever the database's calendar.
    std::vector<GroupTotals> rows = database_->totals(query);
    return query.by == TotalsGrouping::week ? weeksOf(rows) : rows;
}

}  // namespace bookar::collector
