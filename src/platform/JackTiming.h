// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a stamped message goes in a JACK period. A message leaves one period
// after its stamp, at the same place in its period, so messages stamped a
// given time apart leave that time apart; one that is late (the sender or
// the process thread fell behind) goes at once, and none goes before the one
// ahead of it. The stamp is the moment of the send, or, for the song
// player's messages, the moment the player wants them out, so that a
// message sent ahead of time waits for its frame.

#include <cstdint>
#include <optional>

namespace ondrix::platform {

// `due`, `now` (the period's start) and `next` (the next period's start) on
// JACK's microsecond clock; `frames` in the period; `last` the offset of the
// message ahead of it in this period (0 for the first). The frame offset of
// `due` in this period, `last` when it is already past or would go before
// the one ahead, or nothing while it is due in a later period (a time in the
// last half frame goes at the last frame). Without the
// period's times (next <= now) it goes at once.
constexpr std::optional<uint32_t> DueOffset(uint64_t due, uint64_t now, uint64_t next,
                                            uint32_t frames, uint32_t last) {
    if (frames == 0) return std::nullopt;
    uint64_t offset = last;
    if (next > now) {
        if (due >= next) return std::nullopt;
        // The nearest frame: a due time read from a frame's (whole
        // microsecond) time goes at that frame.
        const uint64_t span = next - now;
        if (due > now) offset = ((due - now) * frames + span / 2) / span;
        if (offset < last) offset = last;
    }
    return static_cast<uint32_t>(offset < frames ? offset : frames - 1);
}

// A message stamped `sentAt` (its send, or the time a player wants it out)
// is due one period later: a message stamped before its period began always
// finds its place, whatever the moment of the send within a period.
constexpr std::optional<uint32_t> PeriodOffset(uint64_t sentAt, uint64_t now, uint64_t next,
                                               uint32_t frames, uint32_t last) {
    const uint64_t span = next > now ? next - now : 0;
    return DueOffset(sentAt + span, now, next, frames, last);
}

} // namespace ondrix::platform
