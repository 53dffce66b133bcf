#pragma once
// The local geolocation service: answers GET "/json.gp" for the caller's
// address from a table, in the app's answer layout: one JSON object without
// white space whose values of interest are quoted strings followed by a comma,
//   {"geo_request":"127.0.0.1","geo_countryCode":"GB","geo_latitude":"51.5074",
//    "geo_longitude":"-0.1278","geo_status":200}
// An address the table has no place for gets status 404 with
//   {"geo_request":"ADDRESS","geo_status":404}
// It listens on 127.0.0.1 only, on a thread of its own.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/geolocation/geolocation_table.h"

namespace httplib {
class Server;
}

namespace bookar::geolocation {

// The answer body for a caller at `address`; none when no place is known.
std::string answer(const std::string& address, const Place* place);

class Service {
public:
    explicit Service(Table table);
    ~Service();  // stops
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Listens on 127.0.0.1:port (0: the system picks a free port) and returns
    // the port. Throws std::runtime_error when it cannot bind.
    int start(int port);
    void stop();
    // "http://127.0.0.1:PORT", what the app's scene names as the host.
    std::string url() const;

    // Called after each answer with the caller's address and the status
    // sent, from the server's threads, one call at a time: so a line written
    // per answer stays one line.
    std::function<void(const std::string& address, int status)> onAnswer;

private:
    Table table_;
    std::mutex answerMutex_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace bookar::geolocation
