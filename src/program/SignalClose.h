// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SIGTERM and SIGHUP (a session's logout, a service manager's stop) close the
// program as File > Exit does: the handler only writes a byte to a pipe, and
// the event loop, woken by it, runs the normal close with its questions and
// its settings write. Nothing else runs in the handler.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace ondrix {

class SignalClose final : public QObject {
  public:
    // `close` runs on the event loop's thread once per signal received.
    explicit SignalClose(std::function<void()> close);
    ~SignalClose() override;
    SignalClose(const SignalClose&) = delete;
    SignalClose& operator=(const SignalClose&) = delete;

    // Whether the handlers are in place (the pipe could be made).
    bool Installed() const { return notifier_ != nullptr; }

  private:
    void Drain();

    std::function<void()> close_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace ondrix
