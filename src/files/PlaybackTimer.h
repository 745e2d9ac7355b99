// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The periodic timer that paces playback, as the playback control needs it:
// the program's is the multimedia timer; tests make the timer's calls
// themselves.

#include "playiface/MmTimer.h"

namespace ondrix {

class PlaybackTimer {
  public:
    virtual ~PlaybackTimer() = default;
    // Starts a periodic timer calling `callback` (user data 0); its id, or 0
    // when it cannot be started.
    virtual unsigned int Start(unsigned int periodMs, unsigned int resolutionMs,
                               MmTimerCallback callback) = 0;
    // Waits up to `timeoutMs` for the timer to be gone, killed and no call of
    // it running; true once it is (also for an id that never ran).
    virtual bool WaitEnd(unsigned int id, unsigned int timeoutMs) = 0;
    // Stops it from outside; returns when no call of it is running.
    virtual void Kill(unsigned int id) = 0;
};

class MmPlaybackTimer final : public PlaybackTimer {
  public:
    unsigned int Start(unsigned int periodMs, unsigned int resolutionMs,
                       MmTimerCallback callback) override;
    bool WaitEnd(unsigned int id, unsigned int timeoutMs) override;
    void Kill(unsigned int id) override;
};

} // namespace ondrix
