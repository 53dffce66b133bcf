// bookar-collector: the analytics endpoint the app's upload talks to.
//   bookar-collector serve --database FILE|postgresql://... [--host H] [--port N] [--secret-file FILE]
//                         [--dashboard-token-file FILE]     the dashboard at / (dashboard.h)
//   bookar-collector totals --database FILE|postgresql://...
//   bookar-collector --version
// The secret comes from --secret-file or the environment variable
// BOOKAR_ANALYTICS_SECRET; it is never printed. Errors are one line
// "bookar-collector: MESSAGE" on standard error: exit code 2 for bad usage
// (also no secret given at all), 1 for any other failure (also a secret that
// cannot be read or is malformed, as for the app).
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "common/analytics_secret.h"
#include "server/collector/collector.h"
#include "server/collector/dashboard.h"

namespace {

using namespace bookar;
using namespace bookar::collector;

int serve(const std::filesystem::path& database, const std::string& host, int port,
          const std::optional<std::filesystem::path>& secretFile,
          const std::optional<std::filesystem::path>& dashboardTokenFile) {
    std::string secret;
    try {
        secret = loadAnalyticsSecret(secretFile);
    } catch (const SecretError& e) {
        std::cerr << "bookar-collector: " << e.what() << '\n';
        return 1;
    }
    if (secret.empty()) {
        std::cerr << "bookar-collector: no analytics secret: give --secret-file or set " << analyticsSecretVariable
                  << '\n';
        return 2;
    }
    std::optional<std::string> dashboardToken;
    try {
        if (dashboardTokenFile) dashboardToken = loadDashboardToken(*dashboardTokenFile);
    } catch (const DashboardTokenError& e) {
        std::cerr << "bookar-collector: " << e.what() << '\n';
        return 1;
    }

    // Termination signals are taken by one thread that stops the server, so
    // an interrupted collector still closes its database cleanly.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    SessionStore store(database);
    std::mutex output;
    auto print = [&output](const std::string& line) {
        std::lock_guard lock(output);
        std::cout << line << std::endl;
    };
    Collector server(store, std::move(secret), print);
    const DashboardAccess access(std::move(dashboardToken), isLoopbackHost(host));
    Dashboard dashboard([&store](const TotalsQuery& query) { return store.totals(query); }, access, print);
    dashboard.serveOn(server.http());
    const int bound = server.bind(host, port);
    std::cout << "collector: listening on http://" << host << ":" << bound << Collector::path << std::endl;
    if (access.open())
        std::cout << "collector: dashboard on http://" << host << ":" << bound << "/" << std::endl;
    else
        std::cout << "collector: dashboard closed: off a loopback address it opens only with --dashboard-token-file"
                  << std::endl;
    std::atomic<bool> serving = true;
    std::thread stopper([&] {
        int received = 0;
        sigwait(&signals, &received);
        // stop() only reaches a server that is already listening.
        while (serving && !server.isRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        server.stop();
    });
    server.run();
    // Also when it ended by itself: the stopper must not wait for a signal.
    serving = false;
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    std::cout << "collector: stopped" << std::endl;
    return 0;
}

constexpr const char* databaseHelp =
    "The SQLite file of accepted requests, or a PostgreSQL server's postgresql:// address";

int totals(const std::filesystem::path& database) {
    if (!SessionStore::namesServer(database) && !std::filesystem::exists(database)) {
        std::cerr << "bookar-collector: no database at " << database.string() << '\n';
        return 1;
    }
    const std::vector<MarkerTotals> rows = SessionStore(database).totals();
    std::cout << "marker\tcountry\trequests\topenings\tseconds\tshares\n";
    for (const MarkerTotals& row : rows)
        std::cout << row.marker << '\t' << row.country << '\t' << row.requests << '\t' << row.openings << '\t'
                  << row.seconds << '\t' << row.shares << '\n';
    return 0;
}

// Left to the parser, a first word that names no subcommand reads as none given.
void refuseUnknownSubcommand(CLI::App& app, int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') return;
    try {
        app.get_subcommand(argv[1]);
    } catch (const CLI::OptionNotFound&) {
        throw CLI::ExtrasError("unknown subcommand " + std::string(argv[1]), CLI::ExitCodes::ExtrasError);
    }
}

int run(int argc, char** argv) {
    CLI::App app{"bookar-collector: receives and checks the app's signed analytics totals"};
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("bookar-collector ") + BOOKAR_VERSION);

    std::filesystem::path database;
    std::string host = "127.0.0.1";
    int port = 8931;
    std::optional<std::filesystem::path> secretFile;
    std::optional<std::filesystem::path> dashboardTokenFile;
    CLI::App* serveCommand = app.add_subcommand("serve", "Answer GET /analytics and store accepted totals");
    serveCommand->add_option("--database", database, databaseHelp)->required();
    serveCommand->add_option("--host", host, "The address to listen on")->capture_default_str();
    serveCommand->add_option("--port", port, "The port; 0 lets the system pick")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    serveCommand->add_option("--secret-file", secretFile, "A file holding the 10-character secret");
    serveCommand->add_option("--dashboard-token-file", dashboardTokenFile,
                             "A file holding the operator's token, which opens the dashboard at /");

    std::filesystem::path totalsDatabase;
    CLI::App* totalsCommand = app.add_subcommand("totals", "Print the accepted totals per marker and country");
    totalsCommand->add_option("--database", totalsDatabase, databaseHelp)->required();

    try {
        refuseUnknownSubcommand(app, argc, argv);
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e);  // --help, --version
    } catch (const CLI::ParseError& e) {
        std::cerr << "bookar-collector: " << e.what() << " (bookar-collector --help tells the usage)\n";
        return 2;
    }
    if (*serveCommand) return serve(database, host, port, secretFile, dashboardTokenFile);
    return totals(totalsDatabase);
}

}  // namespace

// Whatever fails in a command (the database, the port) ends the program with
// one line on standard error and exit code 1, never an abort.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "bookar-collector: " << e.what() << '\n';
        return 1;
    }
}
