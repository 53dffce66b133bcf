/*
 * Downloads URLs into memory without blocking the caller, using one libcurl multi handle for all
 * transfers. A get hands out a shared request at once, but bytes move only while update,
 * progressUntil or settle drives libcurl. Results are published by harvest, which update and
 * settle call and progressUntil does not, so a request finished there is marked done at the next
 * of those calls.
 */
#include "platform/services/web_request.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include <curl/curl.h>

namespace bookar {

namespace {

// Where a transfer's answer goes, up to its size limit.
struct Body {
    std::vector<uint8_t>* bytes = nullptr;
    size_t sizeLimit = 0;
    bool tooLarge = false;
};

size_t appendBody(char* data, size_t size, size_t count, void* user) {
    Body& body = *static_cast<Body*>(user);
    const size_t given = size * count;
    // The stored size never exceeds the limit, so the subtraction cannot wrap. With a limit of 10
    // and 8 bytes held, 3 more are refused because only 2 fit.
    if (given > body.sizeLimit - body.bytes->size()) {
        // Taking less than was given makes libcurl end the transfer.
        body.tooLarge = true;
        return 0;
    }
    body.bytes->insert(body.bytes->end(), data, data + given);
    return given;
}

// libcurl wants its global set-up once per process, before any handle.
struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

// libcurl keeps raw pointers to this object, its body and its error buffer, so it lives on the
// heap and must not move until its easy handle is cleaned up.
struct Web::Transfer {
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Body body;
};

Web::Web() {
    static CurlGlobal global;
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("web requests: libcurl could not be set up");
}

Web::~Web() {
    // Each easy handle leaves the multi handle before it is freed, and the multi handle goes last.
    // Requests still held elsewhere outlive this and stay not done.
    for (auto& transfer : transfers_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
        curl_easy_cleanup(transfer->easy);
    }
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<const WebRequest> Web::get(std::string url, size_t sizeLimit) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::make_shared<WebRequest>();
    WebRequest& request = *transfer->request;
    transfer->body = {&request.body_, sizeLimit};
    request.url_ = std::move(url);
    transfer->easy = curl_easy_init();
    CURL* easy = transfer->easy;
    if (!easy) {
        // Never queued, so it is marked done here; harvest would not see it.
        request.done_ = true;
        request.error_ = "the request could not be set up";
        return transfer->request;
    }
    curl_easy_setopt(easy, CURLOPT_URL, request.url_.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A file URL works only when asked for directly; a redirect from a web server cannot lead to a
    // local file.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, timeoutSeconds);
    // Keeps libcurl from using signals for its timeouts, which would disturb other threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Refused before a byte is read when the answer announces its length.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sizeLimit));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->body);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    // Lets harvest get from a finished easy handle back to its transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    // Copied before the move below, which leaves transfer empty.
    std::shared_ptr<const WebRequest> handed = transfer->request;
    transfers_.push_back(std::move(transfer));
    return handed;
}

void Web::update() {
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(static_cast<CURLM*>(multi_), &running);
    harvest();
}

void Web::progressUntil(std::chrono::steady_clock::time_point deadline) {
    CURLM* handle = static_cast<CURLM*>(multi_);
    for (;;) {
        int running = 0;
        curl_multi_perform(handle, &running);
        // Rounded up, so 0.3 ms left still waits 1 ms instead of returning before the deadline.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        // Returns early on network activity; without transfers it just waits.
        curl_multi_poll(handle, nullptr, 0, static_cast<int>(std::min<int64_t>(left.count(), 1000)), nullptr);
    }
}

bool Web::settle(double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!transfers_.empty()) {
        int running = 0;
        curl_multi_perform(static_cast<CURLM*>(multi_), &running);
        harvest();
        if (transfers_.empty()) break;
        // Tested after a round of work, so even settle(0) drives the transfers once.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, 10, nullptr);
    }
    return true;
}

// Publishes ended transfers and drops those whose request nobody holds.
void Web::harvest() {
    // Runs in two passes: removing a handle invalidates its libcurl message, so handles are freed
    // only after all messages are read.
    CURLM* handle = static_cast<CURLM*>(multi_);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(handle, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        WebRequest& request = *transfer->request;
        curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &request.status_);
        // Comes before the general error case because a write cut short by appendBody also ends
        // with an error code, whose text would hide the size limit.
        if (transfer->body.tooLarge || message->data.result == CURLE_FILESIZE_EXCEEDED) {
            request.error_ = "the answer is larger than the size limit of " +
                             std::to_string(transfer->body.sizeLimit) + " bytes";
            // Drops the partial answer. An HTTP error such as 404 keeps the body it came with.
            request.body_ = {};
        } else if (message->data.result != CURLE_OK) {
            request.error_ = transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(message->data.result);
        } else if (request.status_ >= 400) {
            request.error_ = "HTTP status " + std::to_string(request.status_);
        }
        request.done_ = true;
    }
    std::erase_if(transfers_, [handle](const std::unique_ptr<Transfer>& transfer) {
        // A count of 1 means only the transfer itself still holds the request, so an unfinished
        // download is abandoned. Finished ones go in either case; the holder's pointer keeps the
        // result alive.
        if (!transfer->request->done_ && transfer->request.use_count() > 1) return false;
        curl_multi_remove_handle(handle, transfer->easy);
        curl_easy_cleanup(transfer->easy);
        return true;
    });
}

std::string fileUrl(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    // Falls back to the path as given.
    if (error) absolute = file;
    constexpr char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    // The bytes must be unsigned, or those above 127 would give a negative index into hex. A
    // space, 0x20, becomes %20 from its high half 2 and low half 0.
    for (const unsigned char c : absolute.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

}  // namespace bookar
