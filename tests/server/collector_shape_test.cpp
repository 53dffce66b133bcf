// Every signed value must have a shape the app writes: what the app can send
// is stored, anything else refused with 400, also a request re-cut from a
// captured one so that its hash still holds.
#include <functional>

#include "server/collector_fixture.h"

namespace bookar::test_support {
namespace {

using Field = std::string RequestFields::*;

// Puts one value at a time into an otherwise default RequestFields, so an answer other than 200
// points at that value alone. The table holds the outer edges of what is accepted, and
// RefusesEveryOtherShape holds values just beyond them. Widening or narrowing a check should
// change both tables.
TEST_F(CollectorTest, StoresEveryShapeTheAppWrites) {
    struct Case {
        const char* name;
        Field field;
        std::string value;
    };
    // The longest timer and the largest counter are the same limit: 596523 * 3600 + 14 * 60 + 7 =
    // 2147483647. The final case holds U+FFFF and U+10FFFF as raw bytes, the last code points
    // UTF-8 writes in three and in four bytes.
    const Case cases[] = {
        {"as the app writes it", &RequestFields::marker, "Earth"},
        {"a timer of 100 hours", &RequestFields::timer, "100:00:00"},
        {"the longest timer", &RequestFields::timer, "596523:14:07"},
        {"no country", &RequestFields::country, ""},
        {"a country's name in full", &RequestFields::country, "Côte d'Ivoire"},
        {"no address", &RequestFields::ip, "UNKNOWN"},
        {"an IPv6 address", &RequestFields::ip, "2001:db8::1"},
        {"the largest counter", &RequestFields::counter, "2147483647"},
        {"no openings", &RequestFields::counter, "0"},
        {"no shares", &RequestFields::shared, "0"},
        {"a leap day's last second", &RequestFields::date, "20240229235959"},
        {"a device with marks", &RequestFields::device, "Tablet 7 \"Pro\" & co."},
        {"no app name", &RequestFields::appName, ""},
        {"a marker in Japanese", &RequestFields::marker, "地球"},
        {"the last code points of three and four bytes", &RequestFields::device, "\xef\xbf\xbf \xf4\x8f\xbf\xbf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RequestFields fields;
        // Field is a pointer to a member, so a row can name the member it sets. The dot in c.field
        // binds tighter than .*, so no parentheses are needed.
        fields.*c.field = c.value;
        auto answer = send(fields);
        // Without an answer there is nothing to dereference below, so this has to end the test.
        // The EXPECT checks after it let the remaining cases run.
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->body, "accepted");
    }
    // A repeated request is answered "accepted" too but adds no row, so this count proves that
    // each case was really stored. It also means no two cases may make the same request: a new row
    // that only restates a default, next to another that does so, would leave the count one short.
    EXPECT_EQ(server.store.records().size(), std::size(cases));
}

// Each case expects the exact text of its refusal, so it cannot pass because some other check
// turned the request down. A 400 also tells the refusal apart from a wrong hash, which is answered
// with 403.
TEST_F(CollectorTest, RefusesEveryOtherShape) {
    struct Case {
        Field field;
        std::string value, problem;
    };
    // Endings shared by several cases, which put the parameter's name in front. They are
    // std::string because "IP " + notAnAddress would not compile with two plain literals.
    const std::string notAWholeNumber = "is not a whole number", notADate = "is not a date and time yyyyMMddHHmmss",
                      notATimer = "is not hours:minutes:seconds", notAnAddress = "is not an address or UNKNOWN";
    const Case cases[] = {
        {&RequestFields::appName, "book\nar", "AppName holds a control character"},
        {&RequestFields::os, "iOS", "OS is not Android"},
        {&RequestFields::os, "", "OS is not Android"},
        {&RequestFields::country, "France1", "Country is not a country name"},
        {&RequestFields::country, "Fran:ce", "Country is not a country name"},
        {&RequestFields::country, "Fran\tce", "Country is not a country name"},
        {&RequestFields::ip, "ce127.0.0.1", "IP " + notAnAddress},
        {&RequestFields::ip, "127.0.0", "IP " + notAnAddress},
        {&RequestFields::ip, "127.0.0.1 ", "IP " + notAnAddress},
        {&RequestFields::ip, std::string("127.0.0.1\0x", 11), "IP " + notAnAddress},
        {&RequestFields::ip, "unknown", "IP " + notAnAddress},
        {&RequestFields::ip, "", "IP " + notAnAddress},
        {&RequestFields::marker, "", "Marker is empty"},
        {&RequestFields::marker, "Ea\x01rth", "Marker holds a control character"},
        {&RequestFields::timer, "0:02:05", "Timer " + notATimer},
        {&RequestFields::timer, "000:02:05", "Timer " + notATimer},
        {&RequestFields::timer, "00:02:5", "Timer " + notATimer},
        {&RequestFields::timer, "00:02:60", "Timer " + notATimer},
        {&RequestFields::timer, "00-02-05", "Timer " + notATimer},
        {&RequestFields::timer, "596523:14:08", "Timer is beyond 596523:14:07"},
        {&RequestFields::timer, "1000000:00:00", "Timer is beyond 596523:14:07"},
        {&RequestFields::counter, "-1", "Counter " + notAWholeNumber},
        {&RequestFields::counter, "+3", "Counter " + notAWholeNumber},
        {&RequestFields::counter, "03", "Counter " + notAWholeNumber},
        {&RequestFields::counter, "3.0", "Counter " + notAWholeNumber},
        {&RequestFields::counter, "", "Counter " + notAWholeNumber},
        {&RequestFields::counter, "2147483648", "Counter is beyond 2147483647"},
        {&RequestFields::counter, "99999999999999999999", "Counter is beyond 2147483647"},
        {&RequestFields::device, "Phone\x7f", "Device holds a control character"},
        // Latin-1, a lone continuation byte, an overlong "/", a surrogate, past U+10FFFF, cut short.
        {&RequestFields::device, "Caf\xe9", "Device is not UTF-8 text"},
        {&RequestFields::device, "\x80", "Device is not UTF-8 text"},
        {&RequestFields::device, "\xc0\xaf", "Device is not UTF-8 text"},
        {&RequestFields::device, "\xed\xa0\x80", "Device is not UTF-8 text"},
        {&RequestFields::device, "\xf4\x90\x80\x80", "Device is not UTF-8 text"},
        {&RequestFields::marker, "\xe2\x82", "Marker is not UTF-8 text"},
        {&RequestFields::country, "\xc3", "Country is not a country name"},
        {&RequestFields::date, "2", "Date " + notADate},
        {&RequestFields::date, "202612230800001", "Date " + notADate},
        {&RequestFields::date, "2026122308000a", "Date " + notADate},
        {&RequestFields::date, "20261323080000", "Date " + notADate},
        {&RequestFields::date, "20261200080000", "Date " + notADate},
        {&RequestFields::date, "20230229080000", "Date " + notADate},
        {&RequestFields::date, "20261223240000", "Date " + notADate},
        {&RequestFields::date, "20261223086000", "Date " + notADate},
        {&RequestFields::date, "20261223080060", "Date " + notADate},
        {&RequestFields::shared, "02401011200000", "Shared " + notAWholeNumber},
        {&RequestFields::shared, "2147483648", "Shared is beyond 2147483647"},
    };
    for (const Case& c : cases) {
        // Several cases share a problem, so the value is needed to tell them apart. PrintToString
        // writes control and non-ASCII bytes as escapes, which keeps the failure message readable.
        SCOPED_TRACE(c.problem + ": " + ::testing::PrintToString(c.value));
        RequestFields fields;
        fields.*c.field = c.value;
        auto answer = send(fields);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 400);
        EXPECT_EQ(answer->body, "bad request: " + c.problem);
    }
    // Checked once after the loop: a single stored row from any of the refused cases would show
    // here.
    EXPECT_TRUE(server.store.records().empty());
}

// The hash covers the values joined with nothing between them, so characters can move over the
// border of two neighbours without changing it. Only the shape checks then tell the two requests
// apart, and this test pins the borders where they must do so.
TEST_F(CollectorTest, ARequestReCutUnderItsOwnHashIsRefused) {
    // These four fields are set here because the cases spell out pieces of them. The cases that
    // move the marker or the app's name lean on the defaults of RequestFields instead, and the
    // check of joined() fails if those change.
    RequestFields genuine;
    genuine.country = "France";
    genuine.ip = "127.0.0.1";
    genuine.date = "20240101120000";
    genuine.shared = "0";
    // Applies the change to a copy, so each case starts from the same genuine request and genuine
    // itself stays fit to be sent at the end.
    auto recut = [&](const std::function<void(RequestFields&)>& change) {
        RequestFields forged = genuine;
        change(forged);
        return forged;
    };
    struct Case {
        const char* name;
        RequestFields forged;
        const char* body;
    };
    // In the first case "20240101120000" + "0" and "2" + "02401011200000" both join to
    // "202401011200000". In the second the marker must be put before the timer first and emptied
    // afterwards: in the other order its text would be lost and the joined values would differ.
    const Case cases[] = {
        {"a share count of 2.4 trillion", recut([](RequestFields& f) { f.date = "2"; f.shared = "02401011200000"; }),
         "bad request: Date is not a date and time yyyyMMddHHmmss"},
        {"an empty marker", recut([](RequestFields& f) { f.timer = f.marker + f.timer; f.marker = ""; }),
         "bad request: Marker is empty"},
        {"the country lending to the address", recut([](RequestFields& f) { f.country = "Fran"; f.ip = "ce127.0.0.1"; }),
         "bad request: IP is not an address or UNKNOWN"},
        {"the app's name and system re-split", recut([](RequestFields& f) { f.appName = "bookarAnd"; f.os = "roid"; }),
         "bad request: OS is not Android"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A precondition of the case, not its result. If the joined values differed, the answer
        // would be about the hash, and the case would say nothing about shapes.
        ASSERT_EQ(c.forged.joined(), genuine.joined()) << "the hash must still hold";
        auto answer = get(requestAddress(server.addScoreURL(), c.forged, genuine.hash()));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 400);
        EXPECT_EQ(answer->body, c.body);
    }
    // The genuine request may only be sent after this check, since it does add a row.
    EXPECT_TRUE(server.store.records().empty());
    // The same hash is accepted with the values it was made for. This shows that the hash was
    // valid all along and that the refused attempts did not use it up.
    auto answer = send(genuine);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
}

// The largest values accepted, however many rows hold them, sum in 64 bits.
TEST_F(CollectorTest, TheLargestValuesSumWithoutOverflow) {
    // Marker and country keep their defaults in all three requests, so the rows fall into one
    // group of totals().
    RequestFields fields;
    fields.timer = "596523:14:07";
    fields.counter = fields.shared = "2147483647";
    // The dates make three distinct requests. With one date the second and third would be repeats,
    // answered 200 without being stored, and the sums would stay at a single row's values.
    for (const char* date : {"20261223080000", "20261224080000", "20261225080000"}) {
        fields.date = date;
        auto answer = send(fields);
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200);
    }
    auto totals = server.store.totals();
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(totals[0].requests, 3);
    // The int64_t factor makes the product 64 bits wide. 3 * 2147483647 is 6442450941, which would
    // overflow an int in the test itself.
    EXPECT_EQ(totals[0].openings, 3 * int64_t{2147483647});
    EXPECT_EQ(totals[0].seconds, 3 * int64_t{2147483647});
    EXPECT_EQ(totals[0].shares, 3 * int64_t{2147483647});
}

}  // namespace
}  // namespace bookar::test_support
