#pragma once
// Web requests: an HTTP GET (or a file:// read) that runs in the background
// on libcurl's multi interface and is polled from routines.
//
//   std::shared_ptr<const WebRequest> request = engine().web.get(address);
//   co_await waitForRequest(request);
//   if (request->error().empty()) use(request->text());
//
// A request's state changes only in Web::update, once per frame before the
// per-frame calls, so within a frame every reader sees the same state.
//
// An answer is read whole into memory, so each request has a size limit: an
// answer larger than that ends the transfer and the request fails with an
// error saying so.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/routine.h"

namespace bookar {

class WebRequest {
public:
    const std::string& url() const { return url_; }
    // Finished, with an answer or an error.
    bool isDone() const { return done_; }
    // Empty exactly when the request succeeded (and while it runs). A
    // refused connection, an unknown host, a time-out, an answer over the
    // size limit or an HTTP status of 400 or above each give a text saying
    // what went wrong.
    const std::string& error() const { return error_; }
    // The body as text and as bytes; an error answer keeps its body too,
    // except one over the size limit, which keeps none.
    std::string text() const { return {body_.begin(), body_.end()}; }
    const std::vector<uint8_t>& bytes() const { return body_; }
    // The HTTP status; 0 for file:// addresses and when no answer came.
    long responseCode() const { return status_; }

private:
    friend class Web;
    std::string url_;
    bool done_ = false;
    std::string error_;
    std::vector<uint8_t> body_;
    long status_ = 0;
};

// The engine's web requests. Transfers progress whenever update or settle
// runs; a request nobody holds any more is cancelled and cleaned up.
class Web {
public:
    Web();
    ~Web();
    Web(const Web&) = delete;
    Web& operator=(const Web&) = delete;

    // Well above any answer the app expects (a few kilobytes of JSON, a
    // picture), far below what would strain the memory of a phone.
    static constexpr size_t defaultSizeLimit = size_t{16} << 20;
    // An answer of more than `sizeLimit` bytes fails the request.
    std::shared_ptr<const WebRequest> get(std::string url, size_t sizeLimit = defaultSizeLimit);
    // Moves transfers on without blocking and publishes those that ended.
    void update();
    // Moves transfers on, waiting on the network in between, until the
    // deadline (real time), and publishes nothing: for a host that gives a
    // frame its length in real time while requests are in flight.
    void progressUntil(std::chrono::steady_clock::time_point deadline);
    // Blocks, for at most `seconds` of real time, until no transfer is in
    // flight, then publishes them as update does; false on running out of
    // time. For tests and tools that need a request to have finished.
    bool settle(double seconds);
    size_t inFlight() const { return transfers_.size(); }

    // A transfer that takes longer than this (real time) ends with an error,
    // so no request hangs forever.
    long timeoutSeconds = 60;

private:
    struct Transfer;
    void harvest();
    void* multi_;  // CURLM
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

// The file:// address of a file: its absolute path, every byte but letters,
// digits, "-._~" and "/" percent-encoded, so that a space, "#" or "?" in a
// folder's name stays part of the path.
std::string fileUrl(const std::filesystem::path& file);

// Until the request is done (at once when it already is).
inline WaitUntil waitForRequest(std::shared_ptr<const WebRequest> request) {
    return waitUntil([request = std::move(request)] { return request->isDone(); });
}

}  // namespace bookar
