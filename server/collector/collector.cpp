#include "server/collector/collector.h"

#include <httplib.h>

#include <stdexcept>

#include "server/collector/session_check.h"
#include "server/exclusive_port.h"

namespace bookar::collector {

namespace {

std::string queryOf(const std::string& target) {
    const size_t mark = target.find('?');
    return mark == std::string::npos ? std::string() : target.substr(mark + 1);
}

}  // namespace

Collector::Collector(SessionStore& store, std::string secret, std::function<void(const std::string&)> log)
    : store_(store), secret_(std::move(secret)), log_(std::move(log)), http_(std::make_unique<httplib::Server>()) {
    http_->Get(path, [this](const httplib::Request& request, httplib::Response& response) {
        // The raw query: the hash is checked over the values as the app
        // escaped them, undone here byte by byte.
        Verdict verdict = checkSession(queryOf(request.target), this->secret_);
        std::string body;
        if (verdict.status == 200) {
            try {
                this->store_.add(*verdict.record);
            } catch (const StoreError& e) {
                verdict.status = 500;
                verdict.reason = std::string("the totals could not be stored: ") + e.what();
            }
        }
        switch (verdict.status) {
            case 200: body = "accepted"; break;
            case 400: body = "bad request: " + verdict.reason; break;
            case 403: body = "refused: " + verdict.reason; break;
            default: body = "server error: " + verdict.reason; break;
        }
        if (this->log_) {
            std::string line = "collector: " + std::to_string(verdict.status) + " " + body;
            if (verdict.record) line += " (" + verdict.record->marker + ", " + verdict.record->country + ")";
            this->log_(line);
        }
        response.status = verdict.status;
        response.set_content(body, "text/plain");
    });
}

Collector::~Collector() { stop(); }

int Collector::bind(const std::string& host, int port) {
    const int bound = bindExclusively(*http_, host, port);
    if (bound <= 0) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    return bound;
}

void Collector::run() { http_->listen_after_bind(); }

void Collector::stop() { http_->stop(); }

bool Collector::isRunning() const { return http_->is_running(); }

}  // namespace bookar::collector
