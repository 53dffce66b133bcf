// The local geolocation service: its table file, its answers over loopback,
// and that the app's answer reader gets back what the table says.
#include "server/geolocation/geolocation_service.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "country/geolocation_answer.h"
#include "support/temp_folder.h"

namespace bookar::geolocation {
namespace {

using test_support::TempFolder;

TEST(GeolocationService, AnswersTheCallersAddressFromItsTable) {
    Table table;
    table.fallback = Place{"GB", 51.5074, -0.1278};
    Service service(table);
    std::vector<std::string> seen;
    // Set before start() so that no answer goes unseen. It writes to seen by reference, which is
    // why the service is stopped before seen is compared.
    service.onAnswer = [&](const std::string& address, int status) {
        seen.push_back(address + " " + std::to_string(status));
    };
    int port = service.start(0);
    EXPECT_EQ(service.url(), "http://127.0.0.1:" + std::to_string(port));

    httplib::Client client("127.0.0.1", port);
    httplib::Result result = client.Get("/json.gp");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body,
              R"({"geo_request":"127.0.0.1","geo_countryCode":"GB","geo_latitude":"51.5074",)"
              R"("geo_longitude":"-0.1278","geo_status":200})");
    // An unknown path is refused without a call to onAnswer: seen ends with one entry, not two.
    EXPECT_EQ(client.Get("/other")->status, 404);
    client.stop();
    service.stop();
    EXPECT_EQ(seen, std::vector<std::string>{"127.0.0.1 200"});
}

// The server answers on many threads; what follows an answer is called one
// at a time, also for clients at once.
TEST(GeolocationService, TellsOfOneAnswerAtATime) {
    Table table;
    table.fallback = Place{"GB", 51.5074, -0.1278};
    Service service(table);
    std::atomic<int> inside = 0, overlapping = 0, calls = 0;
    service.onAnswer = [&](const std::string&, int) {
        if (++inside > 1) ++overlapping;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        --inside;
        ++calls;
    };
    const int port = service.start(0);
    constexpr int clients = 16, each = 20;
    {
        std::vector<std::jthread> running;
        for (int c = 0; c < clients; ++c)
            running.emplace_back([&] {
                httplib::Client client("127.0.0.1", port);
                for (int i = 0; i < each; ++i) EXPECT_EQ(client.Get("/json.gp")->status, 200);
            });
    }
    service.stop();
    EXPECT_EQ(calls, clients * each);
    EXPECT_EQ(overlapping, 0);
}

TEST(GeolocationService, AnAddressRowComesBeforeTheDefaultAndNoRowIsNotFound) {
    Table table;
    table.byAddress["127.0.0.1"] = Place{"FR", 48.8566, 2.3522};
    table.fallback = Place{"GB", 51.5, -0.1};
    EXPECT_EQ(table.find("127.0.0.1")->countryCode, "FR");
    EXPECT_EQ(table.find("192.0.2.1")->countryCode, "GB");
    table.fallback.reset();
    EXPECT_EQ(table.find("192.0.2.1"), nullptr);

    Service service(table);
    httplib::Client client("127.0.0.1", service.start(0));
    EXPECT_NE(client.Get("/json.gp")->body.find(R"("geo_countryCode":"FR")"), std::string::npos);
    client.stop();
    service.stop();

    Service empty(Table{});
    httplib::Client other("127.0.0.1", empty.start(0));
    httplib::Result result = other.Get("/json.gp");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
    // Without a row the answer is still JSON with the address and status, but has no country or
    // coordinates.
    EXPECT_EQ(result->body, R"({"geo_request":"127.0.0.1","geo_status":404})");
}

TEST(GeolocationService, TheAppReadsBackWhatTheTableSays) {
    // Covers negative and fractional values, a latitude of 0, whole numbers, and -90 and 180,
    // which stand at the limits named in the table file's errors.
    const Place places[] = {{"GB", 51.5074, -0.1278}, {"NZ", -41.2865, 174.7762}, {"US", 0, -97}, {"AQ", -90, 180}};
    for (const Place& place : places) {
        SCOPED_TRACE(place.countryCode);
        GeolocationAnswer read = parseGeolocationAnswer(answer("203.0.113.9", &place));
        EXPECT_EQ(read.countryCode, place.countryCode);
        // The reader's value is compared as a float while the table holds doubles, so the place is
        // narrowed first; equality is exact, so the text in between must carry enough digits to
        // reach the same float.
        EXPECT_EQ(read.lat, static_cast<float>(place.latitude));
        EXPECT_EQ(read.lng, static_cast<float>(place.longitude));
        EXPECT_EQ(read.ipAddress(), "203.0.113.9");
    }
}

TEST(GeolocationTableFile, ReadsDefaultAndAddresses) {
    TempFolder folder;
    folder.write("table.json", R"({"default": {"countryCode": "GB", "latitude": 51.5, "longitude": -0.12},
        "addresses": {"127.0.0.1": {"countryCode": "FR", "latitude": 48.85, "longitude": 2.35}}})");
    Table table = readTable(folder.path / "table.json");
    ASSERT_TRUE(table.fallback.has_value());
    EXPECT_EQ(table.fallback->countryCode, "GB");
    // Exact equality holds here because the file and the test write the same decimal, which gives
    // the same nearest double.
    EXPECT_EQ(table.fallback->longitude, -0.12);
    // Asserted before the next line, as operator[] would add an empty place for a missing address.
    ASSERT_EQ(table.byAddress.count("127.0.0.1"), 1u);
    EXPECT_EQ(table.byAddress["127.0.0.1"].latitude, 48.85);
}

TEST(GeolocationTableFile, ErrorsNameTheFileAndWhatIsWrong) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[]", "expected a JSON object"},
        {R"({"places": {}})", "places: unknown member"},
        {R"({"default": {"countryCode": "gb", "latitude": 1, "longitude": 2}})", "default: countryCode must be two upper-case letters"},
        {R"({"default": {"countryCode": "GBR", "latitude": 1, "longitude": 2}})", "countryCode must be"},
        {R"({"default": {"latitude": 1, "longitude": 2}})", "countryCode must be"},
        {R"({"default": {"countryCode": "GB", "latitude": "51", "longitude": 2}})", "latitude must be a number"},
        {R"({"default": {"countryCode": "GB", "latitude": 91, "longitude": 2}})", "latitude must lie between -90 and 90"},
        {R"({"default": {"countryCode": "GB", "latitude": 1, "longitude": -181}})", "longitude must lie between -180 and 180"},
        {R"({"default": {"countryCode": "GB", "latitude": 1, "longitude": 2, "city": "x"}})", "unknown member \"city\""},
        {R"({"addresses": {"10.0.0.1": {"countryCode": "GB", "latitude": 1}}})", "addresses: 10.0.0.1: longitude must be a number"},
        {R"({"addresses": []})", "addresses: expected an object"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        folder.write("table.json", c.text);
        try {
            readTable(folder.path / "table.json");
            // Reached only when readTable() accepts the text. It records a failure without
            // throwing, so the remaining cases still run.
            ADD_FAILURE() << "read without error";
        } catch (const TableError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find((folder.path / "table.json").string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
    // A file that does not exist gives the same error type as one with bad content, so a caller
    // can catch both alike.
    EXPECT_THROW(readTable(folder.path / "missing.json"), TableError);
}

TEST(GeolocationService, APortInUseIsAClearError) {
    Service first(Table{});
    // Port 0 lets the system choose a free port; first keeps it bound until the end of the test,
    // so second must fail on it.
    int port = first.start(0);
    Service second(Table{});
    try {
        second.start(port);
        ADD_FAILURE() << "bound a port already in use";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot listen on 127.0.0.1:" + std::to_string(port)), std::string::npos);
    }
}

}  // namespace
}  // namespace bookar::geolocation
