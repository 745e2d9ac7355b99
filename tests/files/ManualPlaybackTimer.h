// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A playback timer whose calls the test makes. Each timer it starts is backed
// by a real timer that never fires on its own, so that the library's kill and
// the wait for the end work as with the program's timer. While the control
// waits for a timer to end, the timer goes on calling, as a real one would;
// a frozen timer makes no calls at all.

#include "files/PlaybackTimer.h"

#include <vector>

namespace ondrix::test {

class ManualPlaybackTimer final : public PlaybackTimer {
  public:
    struct Started {
        unsigned int id;
        unsigned int periodMs;
        unsigned int resolutionMs;
        bool othersGone; // every timer started before had ended
    };

    ~ManualPlaybackTimer() override {
        for (const Started& s : starts) timeKillEvent(s.id);
    }

    unsigned int Start(unsigned int periodMs, unsigned int resolutionMs,
                       MmTimerCallback callback) override {
        if (refuseStart) return 0;
        bool othersGone = true;
        for (const Started& s : starts) othersGone = othersGone && Gone(s.id);
        const unsigned int id = timeSetEvent(kNeverMs, 1, &Idle, 0, TIME_PERIODIC);
        starts.push_back({id, periodMs, resolutionMs, othersGone});
        callback_ = callback;
        return id;
    }

    bool WaitEnd(unsigned int id, unsigned int timeoutMs) override {
        for (unsigned int waited = 0;; waited += kPeriodMs) {
            if (Gone(id)) return true;
            if (waited >= timeoutMs || frozen) return false;
            Call(id);
        }
    }

    void Kill(unsigned int id) override {
        ++kills;
        timeKillEvent(id);
    }

    // Makes up to `calls` calls of timer `id`, fewer if it ends.
    void Tick(unsigned int id, int calls) {
        for (int i = 0; i < calls && !Gone(id); ++i) Call(id);
    }
    unsigned int Last() const { return starts.empty() ? 0 : starts.back().id; }
    static bool Gone(unsigned int id) { return timeWaitEventEnd(id, 0) == TIMERR_NOERROR; }

    bool refuseStart = false;
    bool frozen = false;
    int kills = 0;
    std::vector<Started> starts;

  private:
    static constexpr unsigned int kNeverMs = 3'600'000;
    static constexpr unsigned int kPeriodMs = 5;
    static void Idle(unsigned int, unsigned int, uintptr_t, uintptr_t, uintptr_t) {}
    void Call(unsigned int id) {
        if (callback_ != nullptr) callback_(id, 0, 0, 0, 0);
    }

    MmTimerCallback callback_ = nullptr;
};

} // namespace ondrix::test
