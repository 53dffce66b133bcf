// The built-in country table: its shape, its fixed rows and the lookups.
#include "country/CountryData.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace bookar {
namespace {

// The one table that the row tests read, bound before main runs. A row's position in it is also
// the country's ID in the lookups, so inserting or moving a row changes the IDs after it.
const auto& rows = CountryData::countryInfo();

TEST(CountryTable, RowsRunInCodeOrderWithNoCountryLast) {
    // Stops the test on a wrong size, because the fixed indexes 249 and 250 below would otherwise
    // reach past the end.
    ASSERT_EQ(rows.size(), 251u);
    EXPECT_EQ(rows.front().countryCode, "AD");
    EXPECT_EQ(rows[249].countryCode, "ZW");
    EXPECT_EQ(rows[250].countryCode, "XX");
    // Strictly less, so a repeated code fails as well as a misplaced one. The loop ends before row
    // 250, since "XX" sorts before "ZW" and would break the order.
    for (size_t i = 1; i < 250; ++i) EXPECT_LT(rows[i - 1].countryCode, rows[i].countryCode) << "row " << i;
    for (const CountryInfo& row : rows) {
        SCOPED_TRACE(row.countryCode);
        // An assertion, as the next check reads both characters.
        ASSERT_EQ(row.countryCode.size(), 2u);
        // The cast is needed because isupper is undefined for negative values, which a plain char
        // may hold.
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(row.countryCode[0])) &&
                    std::isupper(static_cast<unsigned char>(row.countryCode[1])));
        EXPECT_FALSE(row.countryName.empty());
        // The list needs at least one entry, but that entry may be an empty string, as in
        // Antarctica's row.
        EXPECT_FALSE(row.languages.empty());
    }
}

TEST(CountryTable, EachContinentHoldsItsCountries) {
    std::map<std::string, int> perContinent;
    for (const CountryInfo& row : rows) ++perContinent[row.continentName];
    // Comparing whole maps means a misspelt continent fails as an extra key. The counts add up to
    // the 251 rows, with the one "Unknown" being XX.
    EXPECT_EQ(perContinent, (std::map<std::string, int>{{"Africa", 58},
                                                        {"Antarctica", 5},
                                                        {"Asia", 52},
                                                        {"Europe", 53},
                                                        {"North America", 41},
                                                        {"Oceania", 27},
                                                        {"South America", 14},
                                                        {"Unknown", 1}}));
    CountryData data;
    EXPECT_EQ(data.GetContinentName("RU"), "Europe");
    EXPECT_EQ(data.GetContinentName("TL"), "Oceania");
    EXPECT_EQ(data.GetContinentName("TR"), "Asia");
}

// The expected content of one row, with the index it must stand at. Longitude comes before
// latitude, as in CountryInfo's constructor.
struct FixedRow {
    int index;
    const char* code;
    const char* name;
    const char* continent;
    float lng, lat;
    std::vector<std::string> languages;
};

// {""} is a list holding one empty string, not an empty list, and Israel's row likewise ends in an
// empty entry that counts as its fourth. Zero for both coordinates marks a row without a point.
const FixedRow fixedRows[] = {
    {9, "AQ", "Antarctica", "Antarctica", 0, -90, {""}},
    {15, "AX", "Åland", "Europe", 0, 0, {"sv-AX"}},
    {29, "BQ", "Bonaire", "North America", 0, 0, {"nl", "pap", "en"}},
    {33, "BV", "Bouvet Island", "Antarctica", 3.4f, -54.4333f, {""}},
    {52, "CW", "Curacao", "North America", 0, 0, {"nl", "pap"}},
    {76, "GB", "United Kingdom", "Europe", -2, 54, {"en-GB", "cy-GB", "gd"}},
    {89, "GS", "South Georgia and the South Sandwich Islands", "Antarctica", -37, -54.5f, {"en"}},
    {95, "HM", "Heard Island and McDonald Islands", "Antarctica", 72.5167f, -53.1f, {""}},
    {102, "IL", "Israel", "Asia", 34.75f, 31.5f, {"he", "ar-IL", "en-IL", ""}},
    {104, "IN", "India", "Asia", 77, 20,
     {"en-IN", "hi", "bn", "te", "mr", "ta", "ur", "gu", "kn", "ml", "or", "pa", "as",
      "bh", "sat", "ks", "ne", "sd", "kok", "doi", "mni", "sit", "sa", "fr", "lus", "inc"}},
    {215, "TF", "French Southern Territories", "Antarctica", 67, -43, {"fr"}},
    {232, "US", "United States", "North America", -97, 38, {"en-US", "es-US", "haw", "fr"}},
    {244, "XK", "Kosovo", "Europe", 0, 0, {"sq", "sr"}},
    {250, "XX", "Unknown", "Unknown", 0, 0, {"en"}},
};

TEST(CountryTable, FixedRowsHoldTheirExactValues) {
    for (const FixedRow& fixed : fixedRows) {
        SCOPED_TRACE(fixed.code);
        const CountryInfo& row = rows[fixed.index];
        EXPECT_EQ(row.countryCode, fixed.code);
        EXPECT_EQ(row.countryName, fixed.name);
        EXPECT_EQ(row.continentName, fixed.continent);
        // Compared without a tolerance, so the table has to hold the same float as the literal
        // above.
        EXPECT_EQ(row.lng, fixed.lng);
        EXPECT_EQ(row.lat, fixed.lat);
        EXPECT_EQ(row.languages, fixed.languages);
    }
    // The longest list is India's, with 26 entries, so a language added to or lost from that row
    // shows up here too.
    size_t longest = 0;
    for (const CountryInfo& row : rows) longest = std::max(longest, row.languages.size());
    EXPECT_EQ(longest, 26u);
}

TEST(CountryTable, OnlyTheRowsMeantToHaveNoPointSitAtTheOrigin) {
    std::set<std::string> atOrigin;
    for (const CountryInfo& row : rows) {
        // Both coordinates have to be zero: Antarctica has longitude 0 but latitude -90 and is not
        // collected.
        if (row.lng == 0 && row.lat == 0) atOrigin.insert(row.countryCode);
        EXPECT_LE(std::abs(row.lng), 180.0f) << row.countryCode;
        EXPECT_LE(std::abs(row.lat), 90.0f) << row.countryCode;
    }
    // A new row whose coordinates were left at zero adds its code to this set and fails the test.
    EXPECT_EQ(atOrigin, (std::set<std::string>{"AX", "BQ", "CW", "XK", "XX"}));
}

TEST(CountryTable, NamesKeepTheirExactSpelling) {
    // Names are compared byte for byte, so accents, brackets and full stops all count, and this
    // file and the table have to be stored in the same text encoding.
    for (const char* name : {"Åland", "Réunion", "São Tomé and Príncipe", "Cocos [Keeling] Islands", "Myanmar [Burma]",
                             "U.S. Minor Outlying Islands", "U.S. Virgin Islands", "Netherlands Antilles"}) {
        bool found = false;
        for (const CountryInfo& row : rows) found = found || row.countryName == name;
        EXPECT_TRUE(found) << name;
    }
}

TEST(CountryLookups, FindExactCodesOnly) {
    CountryData data;
    // The ID is the row index, so it can be passed straight on to the lookups that take a number.
    EXPECT_EQ(data.GetCountryID("GB"), 76);
    EXPECT_EQ(data.GetCountryName(76), "United Kingdom");
    EXPECT_EQ(data.GetContinentName(76), "Europe");
    // Zero is a valid ID, the first row's, so a failed search has to be tested against -1.
    EXPECT_EQ(data.GetCountryID("AD"), 0);
    EXPECT_EQ(data.GetCountryID("ZW"), 249);
    EXPECT_EQ(data.GetCountryID("XX"), 250);
    EXPECT_EQ(data.GetCountryName(250), "Unknown");
    EXPECT_EQ(data.GetContinentName(250), "Unknown");
    // There are no aliases, case folding, trimming or prefix matches: "UK" is not found although
    // GB is, and neither is "GB" with a space on either side.
    for (const char* code : {"UK", "", "gb", "Gb", " GB", "GB ", "GBR", "G"}) EXPECT_EQ(data.GetCountryID(code), -1) << code;
}

TEST(CountryLookups, OutsideTheTableIsUnknown) {
    CountryData data;
    EXPECT_EQ(data.GetCountryName(-1), "Unknown");
    // 251 is the first index past the end. Row 250 answers "Unknown" as well, so the text alone
    // does not tell a bad index from the XX row.
    EXPECT_EQ(data.GetCountryName(251), "Unknown");
    EXPECT_EQ(data.GetContinentName(1000), "Unknown");
    EXPECT_EQ(data.GetContinentName(-1), "Unknown");
    // The overloads that take a code give the same answer for a code that is not in the table.
    EXPECT_EQ(data.GetCountryName("QQ"), "Unknown");
    EXPECT_EQ(data.GetContinentName("QQ"), "Unknown");
    EXPECT_EQ(data.GetCountryName("FR"), "France");
    EXPECT_EQ(data.GetContinentName("AQ"), "Antarctica");
}

// The shorter constructors leave the point at zero and the languages empty, which is how a row
// without a point comes to sit at the origin.
TEST(CountryInfoRecord, EachConstructorSetsWhatItIsGiven) {
    CountryInfo plain("FR", "France", "Europe");
    EXPECT_EQ(plain.countryName, "France");
    EXPECT_EQ(plain.lng, 0);
    EXPECT_EQ(plain.lat, 0);
    EXPECT_TRUE(plain.languages.empty());
    CountryInfo placed("FR", "France", "Europe", 2, 46);
    EXPECT_EQ(placed.lng, 2);
    EXPECT_EQ(placed.lat, 46);
    EXPECT_TRUE(placed.languages.empty());
    CountryInfo full("FR", "France", "Europe", 2, 46, {"fr-FR", "", "br"});
    // The empty string in the middle is kept as an entry, in its place.
    EXPECT_EQ(full.languages, (std::vector<std::string>{"fr-FR", "", "br"}));
}

}  // namespace
}  // namespace bookar
