// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * The multimedia timer: periodic or one-shot callbacks, each timer on a thread
 * of its own.
 *
 * A periodic timer of period p started at time s calls back at s + p, s + 2p,
 * s + 3p, ... on the monotonic clock. The deadlines are absolute, so a late
 * call never shifts the ones after it; a call that comes too late for several
 * deadlines is followed at once by the calls it missed, one per deadline, so
 * the number of calls always matches the time passed.
 *
 * A callback may kill its own timer (timeKillEvent from inside the callback):
 * that call returns at once, and no further call follows the one running.
 * Killed from another thread, timeKillEvent returns only when no callback of
 * that timer is running any more. The callback must not wait for a thread that
 * is killing its timer.
 *
 * The resolution calls only keep count: the thread sleeps until each deadline
 * whatever resolution is asked for. Timer threads use real-time scheduling
 * where the system allows it.
 *
 * Plain C. The timers are a service of the process: one set, shared by every
 * library that uses them, as the system's timers would be.
 */
#ifndef ONDRIX_PLATFORM_TIMER_MM_TIMER_H
#define ONDRIX_PLATFORM_TIMER_MM_TIMER_H

#include <stdint.h>

#ifdef MMTIMER_BUILD
#define MMTIMER_API __attribute__((visibility("default")))
#else
#define MMTIMER_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* timeSetEvent flags */
enum { TIME_ONESHOT = 0, TIME_PERIODIC = 1 };

/* Results */
enum { TIMERR_NOERROR = 0, TIMERR_NOCANDO = 97 };

/* Called on the timer's thread with the timer's id, 0, the user data given to
 * timeSetEvent, 0 and 0. */
typedef void (*MmTimerCallback)(unsigned int timerId, unsigned int message, uintptr_t user,
                                uintptr_t param1, uintptr_t param2);

/* Starts a timer calling back after `delayMs` (TIME_ONESHOT) or every `delayMs`
 * (TIME_PERIODIC). Returns its id, never 0, or 0 when it cannot be started (a
 * delay of 0, no callback, unknown flags, no thread). A one-shot timer is gone
 * once its call has returned. */
MMTIMER_API unsigned int timeSetEvent(unsigned int delayMs, unsigned int resolutionMs,
                                      MmTimerCallback callback, uintptr_t user, unsigned int flags);

/* Stops a timer. TIMERR_NOCANDO for an id that is not running (never started,
 * already killed, or a one-shot that has fired). */
MMTIMER_API unsigned int timeKillEvent(unsigned int timerId);

/* Waits up to `timeoutMs` until the timer is gone: killed (by itself or
 * anyone), or ended, and no callback of it running. TIMERR_NOERROR when it
 * is gone, also for an id that never ran; TIMERR_NOCANDO on timeout, and at
 * once when called from the timer's own callback. A timeout of 0 asks only. */
MMTIMER_API unsigned int timeWaitEventEnd(unsigned int timerId, unsigned int timeoutMs);

/* Resolution requests, counted. Each timeBeginPeriod is matched by a
 * timeEndPeriod of the same period; an unmatched end, or a period of 0, is
 * TIMERR_NOCANDO. */
MMTIMER_API unsigned int timeBeginPeriod(unsigned int periodMs);
MMTIMER_API unsigned int timeEndPeriod(unsigned int periodMs);

/* How many resolution requests are outstanding, over all periods. */
MMTIMER_API unsigned int timePeriodRequests(void);

#ifdef __cplusplus
}
#endif

#endif /* ONDRIX_PLATFORM_TIMER_MM_TIMER_H */
