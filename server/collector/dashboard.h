#pragma once
// The publisher's dashboard on the collector's HTTP server, beside the
// upload: the page at "/" with its script, styles and charting library, the
// totals at "/api/totals" (dashboard_api.h) and the sign-in form's
// POST "/sign-in", which sets the cookie. A request that DashboardAccess
// refuses gets a 401 and nothing else: the sign-in form for a page, one line
// of text for the API.
#include <functional>
#include <string>

#include "server/collector/dashboard_access.h"
#include "server/collector/dashboard_query.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace bookar::collector {

class Dashboard {
public:
    // `log` gets one line per request, naming the route, never a token or a query.
    Dashboard(TotalsSource totals, DashboardAccess access, std::function<void(const std::string&)> log = {});
    Dashboard(const Dashboard&) = delete;
    Dashboard& operator=(const Dashboard&) = delete;

    // Adds the routes; the dashboard must outlive the server's serving.
    void serveOn(httplib::Server& http);

private:
    // Runs `serve` for a request the access rules let in, else answers 401.
    void guarded(const httplib::Request& request, httplib::Response& response, const std::string& route,
                 const std::function<void(httplib::Response&)>& serve) const;
    void totals(const httplib::Request& request, httplib::Response& response) const;
    void signIn(const httplib::Request& request, httplib::Response& response) const;
    void refuse(const std::string& route, httplib::Response& response) const;
    void logLine(int status, const std::string& route) const;

    TotalsSource totals_;
    DashboardAccess access_;
    std::function<void(const std::string&)> log_;
};

}  // namespace bookar::collector
