/*
 * SIGINT and SIGTERM merely set a flag, since a signal handler may do very little; the run loop
 * reads it between frames.
 */
#include "host/quit_signal.h"

#include <csignal>

namespace bookar {

namespace {
volatile std::sig_atomic_t signalled = 0;
extern "C" void noteSignal(int) { signalled = 1; }
}  // namespace

void quitOnSignals() {
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool quitSignalled() { return signalled != 0; }

}  // namespace bookar
