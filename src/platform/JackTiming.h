// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a stamped message goes in a JACK period. A message leaves one period
// after it was sent, at the same place in its period, so messages sent a
// given time apart leave that time apart; one that is late (the sender or
// the process thread fell behind) goes at once, and none goes before the one
// ahead of it.

#include <cstdint>
#include <optional>

namespace ondrix::platform {

// `sentAt`, `now` (the period's start) and `next` (the next period's start)
// on JACK's microsecond clock; `frames` in the period; `last` the offset of
// the message ahead of it in this period (0 for the first). The frame offset
// for the message, or nothing while it is due in a later period. Without the
// period's times (next <= now) it goes at once.
constexpr std::optional<uint32_t> PeriodOffset(uint64_t sentAt, uint64_t now, uint64_t next,
                                               uint32_t frames, uint32_t last) {
    if (frames == 0) return std::nullopt;
    uint64_t offset = last;
    if (next > now) {
        const uint64_t span = next - now;
        const uint64_t due = sentAt + span;
        if (due >= next) return std::nullopt;
        if (due > now) offset = (due - now) * frames / span;
        if (offset < last) offset = last;
    }
    return static_cast<uint32_t>(offset < frames ? offset : frames - 1);
}

} // namespace ondrix::platform
