// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/PlaybackTimer.h"

namespace ondrix {

unsigned int MmPlaybackTimer::Start(unsigned int periodMs, unsigned int resolutionMs,
                                    MmTimerCallback callback) {
    // TIME_PERIODIC repeats the call every periodMs; without it the callback would run once.
    return timeSetEvent(periodMs, resolutionMs, callback, 0, TIME_PERIODIC);
}

bool MmPlaybackTimer::WaitEnd(unsigned int id, unsigned int timeoutMs) {
    // Any other result counts as still running: EndPlayback then kills the timer.
    return timeWaitEventEnd(id, timeoutMs) == TIMERR_NOERROR;
}

void MmPlaybackTimer::Kill(unsigned int id) {
    // EndPlayback calls PLAYEVENT itself next, so no timer call may still be running on return.
    timeKillEvent(id);
}

} // namespace ondrix
