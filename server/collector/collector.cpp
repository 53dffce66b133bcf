/*
 * Answers each GET to the analytics path by running the raw query through checkSession, handing a
 * verdict of 200 to the store, and turning the final status into a short text body and an optional
 * log line. The store's outcome can still turn the 200 into 403, 500 or 503, so the answer is
 * built only after the store has replied. The route is set up in the constructor; bind must come
 * before run, and stop, which the destructor also calls, ends run.
 */
#include "server/collector/collector.h"

#include <httplib.h>

#include <stdexcept>

#include "server/collector/bounded_server.h"
#include "server/collector/session_check.h"
#include "server/exclusive_port.h"

namespace bookar::collector {

namespace {

std::string queryOf(const std::string& target) {
    const size_t mark = target.find('?');
    return mark == std::string::npos ? std::string() : target.substr(mark + 1);
}

// The verdict once the store has had its say.
Verdict stored(Verdict verdict, SessionStore& store, std::string& note) {
    try {
        // Dereferences the record, so the caller must pass a verdict that holds one. The failure
        // returns move the record along, so that the log line can still name its marker and
        // country.
        switch (store.add(*verdict.record)) {
            case SessionStore::Outcome::stored: break;
            // The client still reads a plain "accepted"; only the log line carries this note.
            case SessionStore::Outcome::repeat: note = ", a repeat: stored once"; break;
            case SessionStore::Outcome::hashTaken:
                return {403, "the hash signs another request, stored before", std::move(verdict.record)};
        }
    } catch (const DatabaseUnavailable& e) {
        return {503, std::string("the totals could not be stored now: ") + e.what(), std::move(verdict.record)};
    } catch (const StoreError& e) {
        return {500, std::string("the totals could not be stored: ") + e.what(), std::move(verdict.record)};
    }
    return verdict;
}

std::string answerText(const Verdict& verdict) {
    switch (verdict.status) {
        case 200: return "accepted";
        case 400: return "bad request: " + verdict.reason;
        case 403: return "refused: " + verdict.reason;
        case 405: return "method not allowed: " + verdict.reason;
        case 503: return "unavailable: " + verdict.reason;
        default: return "server error: " + verdict.reason;
    }
}

}  // namespace

// The route's handler reads the other members through this, so http_ is declared last and is
// destroyed before them. The store is held by reference and must outlive the collector.
Collector::Collector(SessionStore& store, std::string secret, std::function<void(const std::string&)> log)
    : store_(store), secret_(std::move(secret)), log_(std::move(log)), http_(std::make_unique<BoundedServer>()) {
    http_->Get(path, [this](const httplib::Request& request, httplib::Response& response) {
        // The library answers HEAD with the GET handler; storing is for GET only.
        Verdict verdict{405, "only GET stores", std::nullopt};
        std::string note;
        if (request.method == "GET") {
            // The raw query: the hash is checked over the values as the app
            // escaped them, undone here byte by byte.
            verdict = checkSession(queryOf(request.target), this->secret_);
            if (verdict.status == 200) verdict = stored(std::move(verdict), this->store_, note);
        } else {
            response.set_header("Allow", "GET");
        }
        const std::string body = answerText(verdict);
        if (this->log_) {
            std::string line = "collector: " + std::to_string(verdict.status) + " " + body;
            if (verdict.record) line += " (" + verdict.record->marker + ", " + verdict.record->country + ")";
            this->log_(line + note);
        }
        response.status = verdict.status;
        response.set_content(body, "text/plain");
    });
}

Collector::~Collector() { stop(); }

int Collector::bind(const std::string& host, int port) {
    const int bound = bindExclusively(*http_, host, port);
    // Zero and negative results both count as failure, so a returned port is always positive.
    if (bound <= 0) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    return bound;
}

void Collector::run() { http_->listen_after_bind(); }

void Collector::stop() { http_->stopServing(); }

bool Collector::isRunning() const { return http_->is_running(); }

httplib::Server& Collector::http() { return *http_; }

}  // namespace bookar::collector
