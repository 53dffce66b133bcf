#include "platform/base/routine.h"

#include <algorithm>


namespace bookar {

namespace {
// Waits are float seconds and game time is a sum of frame durations; a
// microsecond of slack absorbs both roundings, so a wait of exactly N frames
// ends on the N-th frame.
constexpr double timeTolerance = 1e-6;
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
    if (scheduler && owner) scheduler->report_(*owner, std::current_exception());
}

void Routine::promise_type::suspendOn(WaitKind kind) {
    wait = kind;
    suspendedInPass = scheduler->pass_;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    Routine::promise_type& routine = finished.promise();
    routine.finished = true;
    routine.scheduler->garbage_ = true;
    // Every routine awaiting this one may go on; the first continues at once.
    std::coroutine_handle<> next = std::noop_coroutine();
    bool first = true;
    for (Handle waiter : routine.waiters) {
        Routine::promise_type& w = waiter.promise();
        if (w.stopped || w.wait != WaitKind::Routine || w.awaited != finished) continue;
        if (first) {
            w.wait = WaitKind::None;
            next = waiter;
            first = false;
        } else {
            w.wait = WaitKind::Ready;
            w.suspendedInPass = 0;
        }
    }
    routine.waiters.clear();
    return next;
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    Routine::promise_type& p = parent.promise();
    if (!child) return false;
    // The child's frame lives on until the scheduler collects it, at the
    // earliest after this pass.
    p.scheduler->start(*p.owner, Routine(child));
    if (child.promise().finished || child.promise().stopped) return false;
    child.promise().waiters.push_back(parent);
    p.awaited = child;
    p.suspendOn(WaitKind::Routine);
    return true;
}

void WaitSeconds::await_suspend(Routine::Handle routine) {
    Routine::promise_type& p = routine.promise();
    p.until = p.scheduler->now_() + seconds;
    p.suspendOn(WaitKind::Seconds);
}

void WaitUntil::await_suspend(Routine::Handle routine) {
    routine.promise().condition = std::move(condition);
    routine.promise().suspendOn(WaitKind::Condition);
}

bool WaitRoutine::await_suspend(Routine::Handle routine) {
    Routine::promise_type& p = routine.promise();
    Routine::Handle awaited = p.scheduler->find(target.id);
    if (!awaited || awaited.promise().finished || awaited.promise().stopped) return false;
    awaited.promise().waiters.push_back(routine);
    p.awaited = awaited;
    p.suspendOn(WaitKind::Routine);
    return true;
}

Routines::Routines(std::function<double()> now,
                   std::function<void(RoutineOwner&, std::exception_ptr)> report)
    : now_(std::move(now)), report_(std::move(report)) {}

Routines::~Routines() {
    for (Routine::Handle routine : active_) routine.destroy();
}

RoutineHandle Routines::start(RoutineOwner& owner, Routine routine, std::string name) {
    Routine::Handle handle = std::exchange(routine.handle_, {});
    if (!handle) return {};
    Routine::promise_type& p = handle.promise();
    p.scheduler = this;
    p.owner = &owner;
    p.id = nextId_++;
    p.name = std::move(name);
    p.suspendedInPass = pass_;
    active_.push_back(handle);
    link(p);
    RoutineHandle started{p.id};
    handle.resume();
    return started;
}

void Routines::stop(RoutineOwner& owner, std::string_view name) {
    for (Routine::promise_type* p = owner.firstRoutine_; p; p = p->nextOfOwner)
        if (p->name == name && !p->name.empty()) p->stopped = garbage_ = true;
}

void Routines::stop(RoutineHandle routine) {
    if (Routine::Handle handle = find(routine.id)) handle.promise().stopped = garbage_ = true;
}

void Routines::stopAll(RoutineOwner& owner) {
    // The list goes with them, so that collecting them later need not come
    // back to an owner that may be on its way out.
    Routine::promise_type* p = std::exchange(owner.firstRoutine_, nullptr);
    while (p) {
        p->stopped = garbage_ = true;
        p->linked = false;
        p = std::exchange(p->nextOfOwner, nullptr);
    }
}

bool Routines::running(RoutineHandle routine) const {
    Routine::Handle handle = find(routine.id);
    return handle && !handle.promise().finished && !handle.promise().stopped;
}

size_t Routines::count() const {
    return static_cast<size_t>(std::count_if(active_.begin(), active_.end(), [](Routine::Handle r) {
        return !r.promise().finished && !r.promise().stopped;
    }));
}

void Routines::link(Routine::promise_type& routine) {
    Routine::promise_type*& first = routine.owner->firstRoutine_;
    routine.nextOfOwner = first;
    if (first) first->previousOfOwner = &routine;
    first = &routine;
    routine.linked = true;
}

void Routines::unlink(Routine::promise_type& routine) {
    if (!routine.linked) return;
    routine.linked = false;
    if (routine.previousOfOwner)
        routine.previousOfOwner->nextOfOwner = routine.nextOfOwner;
    else
        routine.owner->firstRoutine_ = routine.nextOfOwner;
    if (routine.nextOfOwner) routine.nextOfOwner->previousOfOwner = routine.previousOfOwner;
}

Routine::Handle Routines::find(uint32_t id) const {
    if (id == 0) return {};
    for (Routine::Handle routine : active_)
        if (routine.promise().id == id) return routine;
    return {};
}

bool Routines::due(const Routine::promise_type& p, bool endOfFrame) const {
    if (p.suspendedInPass >= pass_) return false;
    switch (p.wait) {
        case WaitKind::Seconds: return !endOfFrame && now_() + timeTolerance >= p.until;
        case WaitKind::NextFrame:
        case WaitKind::Ready: return !endOfFrame;
        case WaitKind::EndOfFrame: return endOfFrame;
        case WaitKind::Condition: return !endOfFrame && p.condition();
        case WaitKind::None:
        case WaitKind::Routine: return false;
    }
    return false;
}

void Routines::resumeFramePass() { resumePass(false); }
void Routines::resumeEndOfFramePass() { resumePass(true); }

void Routines::resumePass(bool endOfFrame) {
    ++pass_;
    // Routines started during the pass are appended; they already ran to their
    // first wait, so the walk stops at the routines that were there before.
    const size_t known = active_.size();
    for (size_t i = 0; i < known; ++i) {
        Routine::Handle routine = active_[i];
        Routine::promise_type& p = routine.promise();
        if (p.finished || p.stopped) continue;
        bool ready;
        try {
            ready = due(p, endOfFrame);
        } catch (...) {
            // A condition that fails ends its routine like an error inside it.
            report_(*p.owner, std::current_exception());
            p.stopped = garbage_ = true;
            continue;
        }
        if (!ready) continue;
        p.wait = WaitKind::None;
        p.condition = nullptr;
        routine.resume();
    }
    collect();
}

void Routines::collect() {
    if (!garbage_) return;
    garbage_ = false;
    auto dead = [](Routine::Handle r) { return r.promise().finished || r.promise().stopped; };
    // First undo the links between routines, while every frame still exists.
    for (Routine::Handle routine : active_) {
        if (!dead(routine)) continue;
        Routine::promise_type& p = routine.promise();
        if (p.wait == WaitKind::Routine) std::erase(p.awaited.promise().waiters, routine);
        // Whoever waited on a stopped routine goes on rather than wait forever.
        for (Routine::Handle waiter : p.waiters) {
            Routine::promise_type& w = waiter.promise();
            if (w.wait == WaitKind::Routine && w.awaited == routine) {
                w.wait = WaitKind::Ready;
                w.suspendedInPass = 0;
            }
        }
        p.waiters.clear();
    }
    std::erase_if(active_, [&](Routine::Handle routine) {
        if (!dead(routine)) return false;
        unlink(routine.promise());
        routine.destroy();
        return true;
    });
}

}  // namespace bookar
