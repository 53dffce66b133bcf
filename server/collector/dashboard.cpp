/*
 * Adds the dashboard's routes to an HTTP server and answers them. Page files and totals go through
 * one access check, which either lets a callback fill the response or sends a 401; the sign-in
 * post makes its own check and, with a token configured, sets the cookie that later requests
 * present. The totals path parses the query, asks the store through the source function and writes
 * JSON or CSV, turning query and store exceptions into error statuses. The handlers keep a pointer
 * to the dashboard and references to the built-in files, so both must outlive serving.
 */
#include "server/collector/dashboard.h"

#include <httplib.h>

#include <stdexcept>

#include "server/collector/dashboard_api.h"
#include "server/collector/dashboard_files.h"
#include "server/collector/query_parameters.h"
#include "server/collector/store_error.h"

namespace bookar::collector {

namespace {

constexpr std::string_view pageFile = "index.html", signInFile = "sign-in.html";

// Returns a reference into the built-in list, not a copy; a missing name throws instead of
// yielding an empty file.
const DashboardFile& file(std::string_view name) {
    for (const DashboardFile& candidate : dashboardFiles())
        if (candidate.name == name) return candidate;
    throw std::logic_error("the dashboard is built without " + std::string(name));
}

// The page shows texts the app sent: it runs its own files only, nothing
// inline, and no other site may frame it.
constexpr const char* pagePolicy =
    "default-src 'self'; img-src 'self' data:; object-src 'none'; base-uri 'none'; form-action 'self'; "
    "frame-ancestors 'none'";
// The sign-in form is one fixed file with its own styles.
constexpr const char* signInPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'self'; frame-ancestors 'none'";

// The no-store header keeps business data out of caches, and nosniff holds the browser to the
// declared content type.
void setCommonHeaders(httplib::Response& response, const char* policy) {
    response.set_header("Content-Security-Policy", policy);
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Referrer-Policy", "no-referrer");
    response.set_header("Cache-Control", "no-store");
}

std::string queryOf(const std::string& target) {
    const size_t mark = target.find('?');
    return mark == std::string::npos ? std::string() : target.substr(mark + 1);
}

// The file's name as an exact route: the server takes routes as patterns.
std::string routeOf(std::string_view name) {
    std::string pattern = "/";
    for (char c : name) {
        // Unescaped, a dot would match any character: index.html becomes /index\.html. No other
        // pattern character is escaped, so file names must not hold one.
        if (c == '.') pattern += '\\';
        pattern += c;
    }
    return pattern;
}

}  // namespace

Dashboard::Dashboard(TotalsSource totals, DashboardAccess access, std::function<void(const std::string&)> log)
    : totals_(std::move(totals)), access_(std::move(access)), log_(std::move(log)) {}

void Dashboard::serveOn(httplib::Server& http) {
    auto serveFile = [this](std::string route, const DashboardFile& served) {
        return [this, route, &served](const httplib::Request& request, httplib::Response& response) {
            guarded(request, response, route, [&](httplib::Response& answer) {
                setCommonHeaders(answer, pagePolicy);
                // The content type goes in as a C string, so its view must end at a null
                // character.
                answer.set_content(served.body.data(), served.body.size(), served.contentType.data());
            });
        };
    };
    http.Get("/", serveFile("/", file(pageFile)));
    // The page is already served at "/", and the sign-in form is sent only as the body of a 401,
    // so neither gets a route by name.
    for (const DashboardFile& served : dashboardFiles())
        if (served.name != pageFile && served.name != signInFile)
            http.Get(routeOf(served.name), serveFile("/" + std::string(served.name), served));
    http.Get("/api/totals", [this](const httplib::Request& request, httplib::Response& response) {
        guarded(request, response, "/api/totals", [&](httplib::Response& answer) { totals(request, answer); });
    });
    http.Post("/sign-in", [this](const httplib::Request& request, httplib::Response& response) {
        signIn(request, response);
    });
}

void Dashboard::guarded(const httplib::Request& request, httplib::Response& response, const std::string& route,
                        const std::function<void(httplib::Response&)>& serve) const {
    if (!access_.allows(request.get_header_value("Authorization"), request.get_header_value("Cookie"),
                        request.get_header_value("Host")))
        return refuse(route, response);
    // Set before serve, which may replace it; the log line below then reports the final status,
    // such as 400 for a malformed query.
    response.status = 200;
    serve(response);
    logLine(response.status, route);
}

void Dashboard::totals(const httplib::Request& request, httplib::Response& response) const {
    setCommonHeaders(response, pagePolicy);
    try {
        const TotalsRequest asked = parseTotalsRequest(queryOf(request.target));
        // Runs before the format's own headers are set, so a failed query is not offered as a
        // download.
        const std::vector<GroupTotals> rows = totals_(asked.query);
        if (asked.format == TotalsFormat::csv) {
            // The name comes from the fixed grouping table, not from the request's text: by=week
            // gives bookar-totals-by-week.csv.
            response.set_header("Content-Disposition", std::string("attachment; filename=\"bookar-totals-by-") +
                                                           groupingName(asked.query.by) + ".csv\"");
            response.set_content(totalsCsv(asked.query.by, rows), "text/csv; charset=utf-8");
        } else {
            response.set_content(totalsJson(asked.query.by, rows), "application/json");
        }
    } catch (const QueryError& e) {
        response.status = 400;
        response.set_content(std::string("bad request: ") + e.what(), "text/plain");
    } catch (const DatabaseUnavailable& e) {
        // As for the upload: the database server is out of reach for now.
        response.status = 503;
        response.set_content(std::string("unavailable: ") + e.what(), "text/plain");
    } catch (const StoreError& e) {
        response.status = 500;
        response.set_content(std::string("server error: ") + e.what(), "text/plain");
    }
}

void Dashboard::signIn(const httplib::Request& request, httplib::Response& response) const {
    bool admitted = false;
    if (access_.hasToken()) {
        try {
            // The form's body has the same escaped name=value syntax as a query string, so one
            // parser reads both.
            const auto form = parseQuery(request.body);
            const auto token = form.find("token");
            admitted = token != form.end() && access_.isToken(token->second);
        } catch (const QueryError&) {
            // A malformed form signs nobody in.
        }
        if (admitted) response.set_header("Set-Cookie", access_.signInCookie());
    } else {
        // With no token there is nothing to compare, so the loopback rule alone decides, and no
        // cookie is set.
        admitted = access_.allows("", "", request.get_header_value("Host"));
    }
    if (!admitted) return refuse("/sign-in", response);
    // A 303 makes the browser follow with a GET, so reloading the page does not post the token
    // again.
    response.set_redirect("/", 303);
    logLine(303, "/sign-in");
}

void Dashboard::refuse(const std::string& route, httplib::Response& response) const {
    response.status = 401;
    response.set_header("WWW-Authenticate", "Bearer realm=\"bookar dashboard\"");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Cache-Control", "no-store");
    // An API caller gets plain text; a page route, and likewise a failed sign-in, gets the form to
    // try again.
    if (route.starts_with("/api/")) {
        response.set_content("unauthorized: the dashboard token is needed", "text/plain");
    } else {
        const DashboardFile& form = file(signInFile);
        response.set_header("Content-Security-Policy", signInPolicy);
        response.set_content(form.body.data(), form.body.size(), form.contentType.data());
    }
    logLine(401, route);
}

void Dashboard::logLine(int status, const std::string& route) const {
    if (log_) log_("collector: dashboard " + std::to_string(status) + " " + route);
}

}  // namespace bookar::collector
