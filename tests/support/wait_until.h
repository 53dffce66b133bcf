#pragma once
// Waiting for what another thread brings about, within a time limit: a wait
// that runs out throws, so a fault fails the test instead of hanging it.
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace bookar::test_support {

// Calls `done` until it returns true; `done` may also step whatever it waits
// on. Throws std::runtime_error naming `what` once `limit` has passed.
template <typename Condition>
void waitUntil(Condition done, const std::string& what, std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("gave up after " + std::to_string(limit.count()) + " s waiting for " + what);
        std::this_thread::yield();
    }
}

}  // namespace bookar::test_support
