// Reading the geolocation answer by text search: the exact cuts, what a
// missing key or comma falls back to, and garbled answers that must never
// make the reader step outside the text.
#include "country/geolocation_answer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

namespace bookar {
namespace {

// Characters of UTF-8: every byte that does not continue a character.
size_t characters(std::string_view text) {
    auto starts = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; };
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), starts));
}

const std::string london =
    R"({"geo_request":"81.2.69.142","geo_status":200,"geo_city":"London","geo_countryCode":"GB",)"
    R"("geo_countryName":"United Kingdom","geo_latitude":"51.5142","geo_longitude":"-0.0931","geo_timezone":"Europe\/London"})";

TEST(GeolocationAnswer, CutsEachValueAtItsPlace) {
    GeolocationAnswer answer = parseGeolocationAnswer(london);
    EXPECT_EQ(answer.countryCode, "GB");
    EXPECT_EQ(answer.lat, 51.5142f);
    EXPECT_EQ(answer.lng, -0.0931f);
    EXPECT_EQ(answer.ipaddress, 16);  // just past {"geo_request":"
    EXPECT_EQ(answer.ipaddessformat, "81.2.69.142");
    EXPECT_EQ(answer.ipAddress(), "81.2.69.142");
}

TEST(GeolocationAnswer, TakesTheCodeAsItStands) {
    EXPECT_EQ(parseGeolocationAnswer(R"({"countryCode":"UK",})").countryCode, "UK");
    EXPECT_EQ(parseGeolocationAnswer(R"({"countryCode":"gb",})").countryCode, "gb");
    // Only two characters, whatever follows.
    EXPECT_EQ(parseGeolocationAnswer(R"({"countryCode":"GBR",})").countryCode, "GB");
    // The first occurrence, also as the tail of a longer key.
    EXPECT_EQ(parseGeolocationAnswer(R"({"x_countryCode":"FR","countryCode":"DE",})").countryCode, "FR");
}

struct AddressCase {
    const char* value;
    const char* cut;      // as cut, commas kept
    const char* address;  // commas removed
};

TEST(GeolocationAnswer, AddressIsCutAtItsQuoteOrAfterSixteenCharacters) {
    const AddressCase cases[] = {
        {"1.2.3.4", "1.2.3.4", "1.2.3.4"},                      // short: nothing of what follows
        {"", "", ""},
        {"255.255.255.255", "255.255.255.255", "255.255.255.255"},  // 15
        {"2001:db8::8a2e:1", "2001:db8::8a2e:1", "2001:db8::8a2e:1"},  // 16
        {"2001:db8:85a3::8a2e:370:7334", "2001:db8:85a3::8", "2001:db8:85a3::8"},
        {"10.0.0.1, 81.2.69.142", "10.0.0.1, 81.2.6", "10.0.0.1 81.2.6"},  // a forwarded list
        {"1,2,3,4", "1,2,3,4", "1234"},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.value);
        std::string text = std::string(R"({"geo_request":")") + c.value + R"(","geo_countryCode":"GB",})";
        GeolocationAnswer answer = parseGeolocationAnswer(text);
        EXPECT_EQ(answer.ipaddessformat, c.cut);
        EXPECT_EQ(answer.ipAddress(), c.address);
        EXPECT_EQ(answer.countryCode, "GB");
    }
}

struct CharacterCase {
    const char* title;
    std::string text;
    std::string countryCode;
    std::string cut;  // the address value as cut
    int32_t ipaddress;
    float lng;
};

// Positions and lengths count characters, so no value is cut inside one:
// the country code and the address keep whole characters, the place of the
// address counts characters before it, and the character before a comma
// (the closing quote) is dropped whole.
TEST(GeolocationAnswer, CountsCharactersNotBytes) {
    const CharacterCase cases[] = {
        {"a two-byte letter in the code", R"({"countryCode":"aÄ",})", "aÄ", "", -1, 0},
        {"both letters of several bytes", R"({"countryCode":"日本",})", "日本", "", -1, 0},
        {"a letter of four bytes", "{\"countryCode\":\"\U0001F600Z\",}", "\U0001F600Z", "", -1, 0},
        {"characters of several bytes before the key move the address", R"({"city":"Zürich","request":"1.2.3.4",})",
         "XX", "1.2.3.4", 28, 0},
        {"sixteen characters of an address, not sixteen bytes", R"({"request":"ääääääääääääääääää"})", "XX",
         "ääääääääääääääää", 12, 0},
        {"the text between key and value is counted in characters", R"({"countryCodeé:"GB",})", "GB", "", -1, 0},
        {"the closing mark before the comma is one character", R"({"longitude":"2.5é,})", "XX", "", -1, 2.5f},
    };
    for (const CharacterCase& c : cases) {
        SCOPED_TRACE(c.title);
        GeolocationAnswer answer = parseGeolocationAnswer(c.text);
        EXPECT_EQ(answer.countryCode, c.countryCode);
        EXPECT_EQ(answer.ipaddessformat, c.cut);
        EXPECT_EQ(answer.ipaddress, c.ipaddress);
        EXPECT_EQ(answer.lng, c.lng);
    }
}

struct CoordinateCase {
    const char* text;
    float lat;
    float lng;
};

TEST(GeolocationAnswer, CoordinatesThatCannotBeReadAreZero) {
    const CoordinateCase cases[] = {
        {R"({"latitude":"48.8566","longitude":"2.3522",})", 48.8566f, 2.3522f},
        {R"({"latitude":"north","longitude":"2.5",})", 0, 2.5f},
        {R"({"latitude":"","longitude":"",})", 0, 0},
        {R"({"latitude":"1,5","longitude":"7",})", 0, 7},  // the value ends at the first comma
        {R"j({"latitude":"1e2","longitude":"(3)",})j", 100, -3},
        {R"({"latitude": "12","longitude":"5",})", 0, 5},  // a blank moves the cut onto the quote
        {R"({"longitude":"2.35"})", 0, 0},                 // no comma after the value
        {R"({"longitude":"2.35")", 0, 0},
        {R"({"longitude":,"x":1})", 0, 0},                 // comma right where the value starts
        {R"({"longitude")", 0, 0},                          // cut right after the key
        {R"({"city":"Paris",})", 0, 0},                     // no such keys at all
    };
    for (const CoordinateCase& c : cases) {
        SCOPED_TRACE(c.text);
        GeolocationAnswer answer = parseGeolocationAnswer(c.text);
        EXPECT_EQ(answer.lat, c.lat);
        EXPECT_EQ(answer.lng, c.lng);
    }
}

TEST(GeolocationAnswer, MissingOrShortValuesFallBack) {
    GeolocationAnswer empty = parseGeolocationAnswer("");
    EXPECT_EQ(empty.countryCode, "XX");
    EXPECT_EQ(empty.ipaddress, -1);
    EXPECT_FALSE(empty.ipAddress().has_value());

    for (const char* text : {R"({"countryCode":"",})", R"({"countryCode":"G",})", R"({"countryCode":"G)",
                             R"({"countryCode":)", R"({"countryCode")", "countryCode", R"({"status":404})"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseGeolocationAnswer(text).countryCode, "XX");
    }

    // A value with no closing quote runs to the end of the text.
    EXPECT_EQ(parseGeolocationAnswer(R"({"request":"1.2.3)").ipAddress(), "1.2.3");
    EXPECT_EQ(parseGeolocationAnswer(R"({"request":")").ipAddress(), "");
    EXPECT_FALSE(parseGeolocationAnswer(R"({"request":)").ipAddress().has_value());
}

// Every cut of a real answer, and random bytes written over it: the reader
// finishes, and what it gives is made of the text (sanitizers watch the reads).
TEST(GeolocationAnswer, TruncatedAndGarbledAnswersAlwaysFinish) {
    for (size_t length = 0; length <= london.size(); ++length) {
        // A buffer of exactly that size, so a read past the cut is a read past the end.
        std::unique_ptr<char[]> cut(new char[length]);
        std::copy_n(london.data(), length, cut.get());
        GeolocationAnswer answer = parseGeolocationAnswer(std::string_view(cut.get(), length));
        bool hasCode = length >= london.find("GB") + 2;
        EXPECT_EQ(answer.countryCode, hasCode ? "GB" : "XX") << "cut at " << length;
        EXPECT_LE(answer.ipaddessformat.size(), 16u);
    }

    std::mt19937 random(20261223);
    const std::string alphabet = "\",:{}0123456789.-e ()\xC2\xA4" "abcountryCodelatitudelongituderequest";
    for (int round = 0; round < 20000; ++round) {
        std::string text = london.substr(0, random() % (london.size() + 1));
        int edits = random() % 8;
        for (int e = 0; e < edits && !text.empty(); ++e) {
            size_t at = random() % text.size();
            switch (random() % 3) {
                case 0: text[at] = alphabet[random() % alphabet.size()]; break;
                case 1: text.erase(at, 1 + random() % 4); break;
                default: text.insert(at, 1, static_cast<char>(random() % 256)); break;
            }
        }
        std::unique_ptr<char[]> exact(new char[text.size()]);
        std::copy(text.begin(), text.end(), exact.get());
        GeolocationAnswer answer = parseGeolocationAnswer(std::string_view(exact.get(), text.size()));
        EXPECT_EQ(characters(answer.countryCode), 2u);
        EXPECT_LE(characters(answer.ipaddessformat), 16u);
        if (answer.ipaddress >= 0) {
            EXPECT_LE(static_cast<size_t>(answer.ipaddress), characters(text));
        }
        if (HasFailure()) {
            ADD_FAILURE() << "garbled answer: " << text;
            break;
        }
    }
}

}  // namespace
}  // namespace bookar
