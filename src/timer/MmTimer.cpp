// SPDX-License-Identifier: GPL-3.0-or-later
// The timers of the process: a registry of the running timers, each with the
// thread that calls it back.
//
// The registry is never destroyed as a static object would be: the loader runs
// static destructors before the unload hooks of the libraries, and the
// libraries that use the timers kill theirs in their unload hooks. It is shut
// down by this library's own unload hook instead, which the loader runs after
// those of the libraries that depend on it.

#include "playiface/MmTimer.h"

#include "timer/TimerSchedule.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <utility>
#include <vector>

namespace ondrix::platform {
namespace {

using Clock = std::chrono::steady_clock;

struct Timer {
    unsigned int id = 0;
    MmTimerCallback callback = nullptr;
    uintptr_t user = 0;
    Clock::duration period{};
    bool periodic = false;
    Clock::time_point start;
    bool killed = false;          // no further call may start
    bool finished = false;        // the thread has returned from its last call
    std::condition_variable wake; // signalled on kill
    std::thread thread;           // taken by whoever joins it
};

class TimerRegistry {
  public:
    unsigned int Start(unsigned int delayMs, MmTimerCallback callback, uintptr_t user,
                       bool periodic);
    unsigned int Kill(unsigned int id);
    unsigned int WaitEnd(unsigned int id, unsigned int timeoutMs);
    unsigned int BeginPeriod(unsigned int periodMs);
    unsigned int EndPeriod(unsigned int periodMs);
    unsigned int PeriodRequests();
    void Shutdown();

  private:
    using Lock = std::unique_lock<std::mutex>;

    void Run(const std::shared_ptr<Timer>& timer);
    unsigned int NextId();
    // Forgets a finished timer and hands out its thread for joining (an empty
    // thread when another caller has taken it already).
    std::thread Forget(const std::shared_ptr<Timer>& timer);
    std::vector<std::thread> ForgetFinished();

    std::mutex mutex_;
    std::condition_variable ended_; // signalled when a timer finishes
    std::map<unsigned int, std::shared_ptr<Timer>> timers_;
    unsigned int lastId_ = 0;
    std::map<unsigned int, unsigned int> periodRequests_; // period -> outstanding count
};

void JoinAll(std::vector<std::thread>& threads) {
    for (std::thread& t : threads) {
        if (t.joinable()) t.join();
    }
}

unsigned int TimerRegistry::Start(unsigned int delayMs, MmTimerCallback callback, uintptr_t user,
                                  bool periodic) {
    std::vector<std::thread> done;
    unsigned int id = 0;
    try {
        Lock lock(mutex_);
        done = ForgetFinished();
        auto timer = std::make_shared<Timer>();
        timer->id = NextId();
        timer->callback = callback;
        timer->user = user;
        timer->period = std::chrono::milliseconds(delayMs);
        timer->periodic = periodic;
        timer->start = Clock::now();
        timers_.emplace(timer->id, timer);
        try {
            // Created under the lock: the thread's first step takes the lock,
            // so it never sees the timer before `thread` is set.
            timer->thread = std::thread([this, timer] { Run(timer); });
            id = timer->id;
        } catch (...) {
            timers_.erase(timer->id);
        }
    } catch (...) {
        id = 0;
    }
    JoinAll(done);
    return id;
}

unsigned int TimerRegistry::NextId() {
    do {
        ++lastId_;
    } while (lastId_ == 0 || timers_.count(lastId_) != 0);
    return lastId_;
}

// Timer threads run ahead of the ordinary threads where the system allows
// it (real-time scheduling at its lowest priority), as the system's timers
// would: a busy machine then delays a call by microseconds, not milliseconds.
// Where it is not allowed they run as ordinary threads.
void RaisePriority() {
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO);
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

void TimerRegistry::Run(const std::shared_ptr<Timer>& timer) {
    RaisePriority();
    RunSchedule(
        timer->start, timer->period, timer->periodic,
        [&](Clock::time_point deadline) {
            Lock lock(mutex_);
            timer->wake.wait_until(lock, deadline, [&] { return timer->killed; });
            return !timer->killed;
        },
        [&] {
            timer->callback(timer->id, 0, timer->user, 0, 0);
            Lock lock(mutex_);
            return !timer->killed;
        });
    Lock lock(mutex_);
    timer->killed = true;
    timer->finished = true;
    ended_.notify_all();
}

std::thread TimerRegistry::Forget(const std::shared_ptr<Timer>& timer) {
    auto it = timers_.find(timer->id);
    if (it != timers_.end() && it->second == timer) timers_.erase(it);
    return std::move(timer->thread);
}

std::vector<std::thread> TimerRegistry::ForgetFinished() {
    std::vector<std::shared_ptr<Timer>> finished;
    for (const auto& [id, timer] : timers_) {
        if (timer->finished) finished.push_back(timer);
    }
    std::vector<std::thread> threads;
    for (const auto& timer : finished) threads.push_back(Forget(timer));
    return threads;
}

unsigned int TimerRegistry::Kill(unsigned int id) {
    std::thread thread;
    {
        Lock lock(mutex_);
        auto it = timers_.find(id);
        if (it == timers_.end() || it->second->killed) return TIMERR_NOCANDO;
        std::shared_ptr<Timer> timer = it->second;
        timer->killed = true;
        timer->wake.notify_all();
        // From inside its own callback: the thread ends once the call returns.
        if (timer->thread.get_id() == std::this_thread::get_id()) return TIMERR_NOERROR;
        ended_.wait(lock, [&] { return timer->finished; });
        thread = Forget(timer);
    }
    if (thread.joinable()) thread.join();
    return TIMERR_NOERROR;
}

unsigned int TimerRegistry::WaitEnd(unsigned int id, unsigned int timeoutMs) {
    std::thread thread;
    {
        Lock lock(mutex_);
        auto it = timers_.find(id);
        if (it == timers_.end()) return TIMERR_NOERROR;
        std::shared_ptr<Timer> timer = it->second;
        if (timer->thread.get_id() == std::this_thread::get_id()) return TIMERR_NOCANDO;
        if (!ended_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return timer->finished; })) {
            return TIMERR_NOCANDO;
        }
        thread = Forget(timer);
    }
    if (thread.joinable()) thread.join();
    return TIMERR_NOERROR;
}

unsigned int TimerRegistry::BeginPeriod(unsigned int periodMs) {
    if (periodMs == 0) return TIMERR_NOCANDO;
    Lock lock(mutex_);
    ++periodRequests_[periodMs];
    return TIMERR_NOERROR;
}

unsigned int TimerRegistry::EndPeriod(unsigned int periodMs) {
    Lock lock(mutex_);
    auto it = periodRequests_.find(periodMs);
    if (it == periodRequests_.end()) return TIMERR_NOCANDO;
    if (--it->second == 0) periodRequests_.erase(it);
    return TIMERR_NOERROR;
}

unsigned int TimerRegistry::PeriodRequests() {
    Lock lock(mutex_);
    unsigned int total = 0;
    for (const auto& [period, count] : periodRequests_) total += count;
    return total;
}

void TimerRegistry::Shutdown() {
    std::vector<std::thread> threads;
    {
        Lock lock(mutex_);
        for (auto& [id, timer] : timers_) {
            timer->killed = true;
            timer->wake.notify_all();
            threads.push_back(std::move(timer->thread));
        }
        timers_.clear();
    }
    for (std::thread& t : threads) {
        if (!t.joinable()) continue;
        if (t.get_id() == std::this_thread::get_id()) {
            t.detach(); // unloading from a callback: that thread ends by itself
        } else {
            t.join();
        }
    }
}

TimerRegistry& Registry() {
    alignas(TimerRegistry) static unsigned char storage[sizeof(TimerRegistry)];
    static TimerRegistry* const registry = ::new (static_cast<void*>(storage)) TimerRegistry();
    return *registry;
}

// No timer thread may outlive the library that runs it.
__attribute__((destructor)) void UnloadTimers() {
    Registry().Shutdown();
}

} // namespace
} // namespace ondrix::platform

using ondrix::platform::Registry;

extern "C" {

MMTIMER_API unsigned int timeSetEvent(unsigned int delayMs, unsigned int resolutionMs,
                                      MmTimerCallback callback, uintptr_t user,
                                      unsigned int flags) {
    (void)resolutionMs;
    if (delayMs == 0 || callback == nullptr) return 0;
    if (flags != TIME_ONESHOT && flags != TIME_PERIODIC) return 0;
    return Registry().Start(delayMs, callback, user, flags == TIME_PERIODIC);
}

MMTIMER_API unsigned int timeKillEvent(unsigned int timerId) {
    return Registry().Kill(timerId);
}

MMTIMER_API unsigned int timeWaitEventEnd(unsigned int timerId, unsigned int timeoutMs) {
    return Registry().WaitEnd(timerId, timeoutMs);
}

MMTIMER_API unsigned int timeBeginPeriod(unsigned int periodMs) {
    return Registry().BeginPeriod(periodMs);
}

MMTIMER_API unsigned int timeEndPeriod(unsigned int periodMs) {
    return Registry().EndPeriod(periodMs);
}

MMTIMER_API unsigned int timePeriodRequests(void) {
    return Registry().PeriodRequests();
}

} // extern "C"
