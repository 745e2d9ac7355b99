// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ctrl-C (SIGINT) and SIGTERM while a long command runs: the handler only
// raises a flag, which the command polls, so that the command ends in its own
// time (stops playback, silences the tone generator, closes its port) rather
// than in the handler.

#include <csignal>

namespace ondrix::cli {

class InterruptCatcher {
  public:
    // Installs the handler for both signals, the flag lowered. One catcher
    // at a time.
    InterruptCatcher();
    // Puts back the handlers that were there before.
    ~InterruptCatcher();
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;

    // Whether either signal has arrived since the catcher was installed.
    bool Raised() const;

  private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

} // namespace ondrix::cli
