#include "server/geolocation/geolocation_service.h"

#include <httplib.h>

#include <charconv>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "server/exclusive_port.h"

namespace bookar::geolocation {

namespace {

// The shortest text that reads back to the same number.
std::string numberText(double value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

}  // namespace

std::string answer(const std::string& address, const Place* place) {
    // Kept in this order: the country and coordinates stand before a value
    // that is not a string, so each of them is followed by a comma.
    nlohmann::ordered_json body;
    body["geo_request"] = address;
    if (place) {
        body["geo_countryCode"] = place->countryCode;
        body["geo_latitude"] = numberText(place->latitude);
        body["geo_longitude"] = numberText(place->longitude);
    }
    body["geo_status"] = place ? 200 : 404;
    return body.dump();
}

Service::Service(Table table) : table_(std::move(table)), http_(std::make_unique<httplib::Server>()) {
    http_->Get("/json.gp", [this](const httplib::Request& request, httplib::Response& response) {
        const Place* place = this->table_.find(request.remote_addr);
        response.status = place ? 200 : 404;
        response.set_content(answer(request.remote_addr, place), "application/json");
        if (!onAnswer) return;
        std::lock_guard lock(answerMutex_);
        onAnswer(request.remote_addr, response.status);
    });
}

Service::~Service() { stop(); }

int Service::start(int wanted) {
    const int bound = bindExclusively(*http_, "127.0.0.1", wanted);
    if (bound <= 0) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(wanted));
    port_ = bound;
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    // stop() only reaches a server that is already listening.
    while (!http_->is_running()) std::this_thread::yield();
    return port_;
}

void Service::stop() {
    if (!thread_.joinable()) return;
    http_->stop();
    thread_.join();
}

std::string Service::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

}  // namespace bookar::geolocation
