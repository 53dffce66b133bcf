#pragma once
// Resumable routines: C++20 coroutines owned by a component.
//
//   Routine Blinker::blink() {
//       while (true) {
//           co_await waitSeconds(0.5f);
//           lamp->setEnabled(!lamp->enabled());
//       }
//   }
//   startRoutine(blink());
//
// A routine runs at once until its first wait, is resumed once per frame
// after the per-frame calls (end-of-frame waits after the GUI passes), and
// ends with its owner. Awaiting a routine starts it under the same owner and
// continues, in the same frame, once it has finished.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace bookar {

class RoutineOwner;
class Routines;

enum class WaitKind : uint8_t { None, Seconds, NextFrame, EndOfFrame, Condition, Routine, Ready };

// Names one started routine; stays valid (and harmless) after the routine ended.
struct RoutineHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        Routines* scheduler = nullptr;
        RoutineOwner* owner = nullptr;
        uint32_t id = 0;
        std::string name;  // empty when not started by name
        WaitKind wait = WaitKind::None;
        uint64_t suspendedInPass = 0;
        double until = 0;
        Handle awaited;  // while the wait is WaitKind::Routine
        std::function<bool()> condition;
        std::vector<Handle> waiters;  // routines awaiting this one
        // The owner's routines, linked through the owner, so that ending them
        // with it costs what it owns, not what runs.
        promise_type* previousOfOwner = nullptr;
        promise_type* nextOfOwner = nullptr;
        bool linked = false;  // false once all of the owner's were stopped at once
        bool finished = false;
        bool stopped = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        void suspendOn(WaitKind kind);
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();  // a routine that was never started is simply discarded

    struct ChildAwaiter {
        Handle child;
        bool await_ready() noexcept { return false; }
        bool await_suspend(Handle parent);
        void await_resume() noexcept {}
    };
    ChildAwaiter operator co_await() && { return {std::exchange(handle_, {})}; }

private:
    friend class Routines;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Awaitables.
struct WaitSeconds {
    float seconds;
    bool await_ready() noexcept { return false; }
    void await_suspend(Routine::Handle routine);
    void await_resume() noexcept {}
};
struct WaitNextFrame {
    bool await_ready() noexcept { return false; }
    void await_suspend(Routine::Handle routine) { routine.promise().suspendOn(WaitKind::NextFrame); }
    void await_resume() noexcept {}
};
struct WaitEndOfFrame {
    bool await_ready() noexcept { return false; }
    void await_suspend(Routine::Handle routine) { routine.promise().suspendOn(WaitKind::EndOfFrame); }
    void await_resume() noexcept {}
};
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() { return condition(); }
    void await_suspend(Routine::Handle routine);
    void await_resume() noexcept {}
};
struct WaitRoutine {
    RoutineHandle target;
    bool await_ready() noexcept { return !target; }
    bool await_suspend(Routine::Handle routine);
    void await_resume() noexcept {}
};

// Game seconds (a wait of 0 still lasts until the next frame).
inline WaitSeconds waitSeconds(float seconds) { return {seconds}; }
inline WaitNextFrame nextFrame() { return {}; }
// After the current frame has been rendered and drawn its GUI.
inline WaitEndOfFrame endOfFrame() { return {}; }
// Checked once per frame; passes at once when already true.
inline WaitUntil waitUntil(std::function<bool()> condition) { return {std::move(condition)}; }
// Until a routine started earlier has ended (at once when it already has).
inline WaitRoutine waitFor(RoutineHandle routine) { return {routine}; }

// What routines belong to and end with (every component is one). Its
// routines are linked through it, so that ending them with it costs what it
// owns, not what runs.
class RoutineOwner {
protected:
    RoutineOwner() = default;
    ~RoutineOwner() = default;

private:
    friend class Routines;
    Routine::promise_type* firstRoutine_ = nullptr;
};

// The engine's scheduler of routines.
class Routines {
public:
    // `now` gives the game time at the start of the current frame;
    // `report` writes the line for a routine that ended with an error.
    Routines(std::function<double()> now, std::function<void(RoutineOwner&, std::exception_ptr)> report);
    ~Routines();

    RoutineHandle start(RoutineOwner& owner, Routine routine, std::string name = {});
    void stop(RoutineOwner& owner, std::string_view name);  // every instance of that name
    void stop(RoutineHandle routine);
    void stopAll(RoutineOwner& owner);
    bool running(RoutineHandle routine) const;
    size_t count() const;

    // Resumes every routine whose wait is over. A routine is resumed at most
    // once per pass; one that suspends during a pass waits for a later one.
    void resumeFramePass();
    void resumeEndOfFramePass();
    // Frees the frames of ended and stopped routines. Call where no routine runs.
    void collect();

private:
    friend struct Routine::promise_type;
    friend struct Routine::FinalAwaiter;
    friend struct Routine::ChildAwaiter;
    friend struct WaitRoutine;
    friend struct WaitSeconds;
    Routine::Handle find(uint32_t id) const;
    static void link(Routine::promise_type& routine);
    static void unlink(Routine::promise_type& routine);
    void resumePass(bool endOfFrame);
    bool due(const Routine::promise_type& routine, bool endOfFrame) const;

    std::function<double()> now_;
    std::function<void(RoutineOwner&, std::exception_ptr)> report_;
    std::vector<Routine::Handle> active_;
    uint64_t pass_ = 0;
    uint32_t nextId_ = 1;
    bool garbage_ = false;
};

}  // namespace bookar
