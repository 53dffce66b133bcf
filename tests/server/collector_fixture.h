#pragma once
// The collector on loopback with a client that sends addresses as the app
// wrote them, and requests built field by field from raw texts and signed as
// the app signs them: also with values the app never writes, or re-cut from
// a captured request under its hash.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "analytics/escape_url.h"
#include "common/md5_hex.h"
#include "support/running_collector.h"

namespace bookar::test_support {

constexpr const char* collectorSecret = "Sh4red!Key";

// A request the app could send; change fields to make others.
struct RequestFields {
    std::string appName = "bookar", os = "Android", country = "Germany", ip = "93.184.216.34", marker = "Earth",
                timer = "00:02:05", counter = "3", device = "Phone S9", date = "20261223080000", shared = "1";

    // The values as the hash covers them: joined without separators.
    std::string joined() const { return appName + os + country + ip + marker + timer + counter + device + date + shared; }
    std::string hash() const { return md5Hex(joined() + collectorSecret); }
};

// `addScoreURL` and the escaped fields with the given hash.
inline std::string requestAddress(const std::string& addScoreURL, const RequestFields& f, const std::string& hash) {
    return addScoreURL + "&AppName=" + escapeUrl(f.appName) + "&OS=" + escapeUrl(f.os) + "&Country=" +
           escapeUrl(f.country) + "&IP=" + escapeUrl(f.ip) + "&Marker=" + escapeUrl(f.marker) +
           "&Timer=" + escapeUrl(f.timer) + "&Counter=" + escapeUrl(f.counter) + "&Device=" + escapeUrl(f.device) +
           "&Date=" + escapeUrl(f.date) + "&Shared=" + escapeUrl(f.shared) + "&hash=" + hash;
}

class CollectorTest : public ::testing::Test {
protected:
    // The address goes as the app wrote it, not escaped again.
    void SetUp() override { client.set_url_encode(false); }
    httplib::Result get(const std::string& address) { return client.Get(pathOf(address)); }
    httplib::Result head(const std::string& address) { return client.Head(pathOf(address)); }
    // The fields signed with the collector's secret.
    httplib::Result send(const RequestFields& fields) {
        return get(requestAddress(server.addScoreURL(), fields, fields.hash()));
    }

    RunningCollector server{collectorSecret};
    httplib::Client client{"127.0.0.1", server.port};

private:
    std::string pathOf(const std::string& address) const {
        const std::string prefix = "http://127.0.0.1:" + std::to_string(server.port);
        return address.substr(prefix.size());
    }
};

}  // namespace bookar::test_support
