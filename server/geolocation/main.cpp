// bookar-geolocation: the local geolocation service for development and
// tests. Prints the address it listens on, one line per answer, and runs
// until interrupted or terminated.
//   bookar-geolocation --table FILE [--port N]
//   bookar-geolocation --version
// Errors are one line "bookar-geolocation: MESSAGE" on standard error: exit
// code 2 for bad usage, 1 for any other failure (the table, the port).
#include <signal.h>

#include <iostream>

#include <CLI/CLI.hpp>

#include "server/geolocation/geolocation_service.h"

namespace {

int run(int argc, char** argv) {
    CLI::App app{"bookar-geolocation: answers GET /json.gp on 127.0.0.1 from a table of places"};
    app.set_version_flag("--version", std::string("bookar-geolocation ") + BOOKAR_VERSION);
    std::string tableFile;
    int port = 8765;
    app.add_option("--table", tableFile, "JSON table: {\"default\": PLACE, \"addresses\": {ADDRESS: PLACE}}")
        ->required();
    app.add_option("--port", port, "port on 127.0.0.1; 0 lets the system pick a free one")
        ->check(CLI::Range(0, 65535));
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e);  // --help, --version
    } catch (const CLI::ParseError& e) {
        std::cerr << "bookar-geolocation: " << e.what() << " (bookar-geolocation --help tells the usage)\n";
        return 2;
    }

    // Blocked before the service's threads start, so that only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    bookar::geolocation::Service service(bookar::geolocation::readTable(tableFile));
    service.onAnswer = [](const std::string& address, int status) {
        std::cout << "answered " << address << ": " << status << std::endl;
    };
    service.start(port);
    std::cout << "listening on " << service.url() << std::endl;
    int received = 0;
    sigwait(&stopSignals, &received);
    service.stop();
    return 0;
}

}  // namespace

// Whatever fails (the table, the port) ends the program with one line on
// standard error and exit code 1, never an abort.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "bookar-geolocation: " << e.what() << "\n";
        return 1;
    }
}
