// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/SignalClose.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace ondrix {
namespace {

constexpr std::array<int, 2> kSignals{SIGTERM, SIGHUP};

// The pipe the handler writes to: one per process, as the handlers are.
int gWakeWrite = -1;
int gWakeRead = -1;

extern "C" void OnCloseSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up; the byte is not needed then.
    [[maybe_unused]] const ssize_t n = ::write(gWakeWrite, &byte, 1);
    errno = saved;
}

} // namespace

SignalClose::SignalClose(std::function<void()> close) : close_(std::move(close)) {
    if (gWakeWrite >= 0) return; // one instance per process
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    gWakeRead = fds[0];
    gWakeWrite = fds[1];
    notifier_ = new QSocketNotifier(gWakeRead, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Drain(); });
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals) ::sigaction(s, &action, nullptr);
}

SignalClose::~SignalClose() {
    if (notifier_ == nullptr) return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) ::sigaction(s, &action, nullptr);
    ::close(gWakeRead);
    ::close(gWakeWrite);
    gWakeRead = gWakeWrite = -1;
}

void SignalClose::Drain() {
    std::array<char, 64> bytes{};
    bool received = false;
    while (::read(gWakeRead, bytes.data(), bytes.size()) > 0) received = true;
    if (received && close_) close_();
}

} // namespace ondrix
