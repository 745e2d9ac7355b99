// SPDX-License-Identifier: GPL-3.0-or-later
#include "InterruptCatcher.h"

#include <atomic>
#include <cassert>

namespace ondrix::cli {

namespace {

// A signal handler can reach nothing but static storage; a lock-free atomic
// is safe to set from it.
std::atomic<bool> interruptRaised{false};
std::atomic<bool> installed{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) {
    interruptRaised.store(true, std::memory_order_relaxed);
}

} // namespace

InterruptCatcher::InterruptCatcher() {
    [[maybe_unused]] const bool wasInstalled = installed.exchange(true);
    assert(!wasInstalled);
    interruptRaised.store(false);
    struct sigaction action {};
    action.sa_handler = &OnInterrupt;
    sigemptyset(&action.sa_mask);
    // Interrupted sleeps and reads go on: the command polls the flag.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInt_);
    sigaction(SIGTERM, &action, &previousTerm_);
}

InterruptCatcher::~InterruptCatcher() {
    sigaction(SIGTERM, &previousTerm_, nullptr);
    sigaction(SIGINT, &previousInt_, nullptr);
    installed.store(false);
}

bool InterruptCatcher::Raised() const {
    return interruptRaised.load(std::memory_order_relaxed);
}

} // namespace ondrix::cli
