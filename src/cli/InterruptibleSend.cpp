// SPDX-License-Identifier: GPL-3.0-or-later
#include "InterruptibleSend.h"

#include <algorithm>

namespace ondrix::cli {

// Cuts a paced send short: Wait sleeps in slices of at most kSlice and asks interrupted_ before
// each, so 25 ms become 10, 10 and 5; a dropped message still answers kMidiOk.
void InterruptibleClock::Wait(std::chrono::milliseconds span) {
    while (span.count() > 0 && !interrupted_()) {
        const auto slice = std::min(span, kSlice);
        inner_.Wait(slice);
        span -= slice;
    }
}

int InterruptiblePort::SendShort(uint8_t status, uint8_t data1, uint8_t data2) {
    return interrupted_() ? kMidiOk : inner_.SendShort(status, data1, data2);
}

int InterruptiblePort::SendLong(std::span<const uint8_t> message) {
    return interrupted_() ? kMidiOk : inner_.SendLong(message);
}

} // namespace ondrix::cli
