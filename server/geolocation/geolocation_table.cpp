/*
 * Reads a JSON table of places and answers lookups in it. readTable parses the file and passes
 * each row through place, which checks the members and leaves the two numbers to coordinate. Those
 * checks throw std::invalid_argument with just the complaint; readTable adds the file and the
 * position in it and throws TableError instead, so a caller gets a complete table or none.
 */
#include "server/geolocation/geolocation_table.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace bookar::geolocation {

namespace {

using Json = nlohmann::json;

bool isCountryCode(const std::string& code) {
    return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

double coordinate(const Json& row, const char* name, double limit) {
    if (!row.contains(name) || !row[name].is_number())
        throw std::invalid_argument(std::string(name) + " must be a number");
    double value = row[name].get<double>();
    // Both ends are allowed: latitude 90 passes, 90.5 is refused.
    if (value < -limit || value > limit)
        throw std::invalid_argument(std::string(name) + " must lie between -" + std::to_string(int(limit)) + " and " +
                                    std::to_string(int(limit)));
    return value;
}

Place place(const Json& row) {
    if (!row.is_object()) throw std::invalid_argument("expected an object with countryCode, latitude and longitude");
    for (const auto& [key, value] : row.items())
        if (key != "countryCode" && key != "latitude" && key != "longitude")
            throw std::invalid_argument("unknown member \"" + key + "\"");
    // The contains test must come first, because operator[] on a const Json is undefined for an
    // absent key.
    if (!row.contains("countryCode") || !row["countryCode"].is_string() ||
        !isCountryCode(row["countryCode"].get<std::string>()))
        throw std::invalid_argument("countryCode must be two upper-case letters");
    return {row["countryCode"].get<std::string>(), coordinate(row, "latitude", 90), coordinate(row, "longitude", 180)};
}

}  // namespace

const Place* Table::find(const std::string& address) const {
    auto row = byAddress.find(address);
    // The pointer leads into this table, so it must not be used after the table is gone.
    if (row != byAddress.end()) return &row->second;
    return fallback ? &*fallback : nullptr;
}

Table readTable(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw TableError("geolocation table " + file.string() + ": cannot be read");
    // With exceptions turned off, a syntax error yields a discarded value instead of a throw.
    Json json = Json::parse(in, nullptr, false);
    if (json.is_discarded()) throw TableError("geolocation table " + file.string() + ": not valid JSON");
    if (!json.is_object()) throw TableError("geolocation table " + file.string() + ": expected a JSON object");

    Table table;
    std::string where;
    try {
        for (const auto& [key, value] : json.items()) {
            where = key;
            if (key == "default") {
                table.fallback = place(value);
            } else if (key == "addresses") {
                if (!value.is_object()) throw std::invalid_argument("expected an object of address: place");
                for (const auto& [address, row] : value.items()) {
                    where = "addresses: " + address;
                    table.byAddress[address] = place(row);
                }
            } else {
                throw std::invalid_argument("unknown member (expected \"default\" or \"addresses\")");
            }
        }
    } catch (const std::invalid_argument& e) {
        throw TableError("geolocation table " + file.string() + ": " + where + ": " + e.what());
    }
    return table;
}

}  // namespace bookar::geolocation
