// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/ExportSink.h"

namespace ondrix {

// Stores what an export emits: the song sink keeps timed events, the SYX sink joins whole messages
// into one byte run and counts them, and ExportTicks converts real time to song ticks.
void RecordingSongSink::AddSysEx(uint32_t time, std::span<const uint8_t> bytesAfterF0) {
    events.push_back({time, true, std::vector<uint8_t>(bytesAfterF0.begin(), bytesAfterF0.end())});
}

void RecordingSongSink::AddChannel(uint32_t time, uint8_t status, uint8_t data1, uint8_t data2) {
    events.push_back({time, false, {status, data1, data2}});
}

void RecordingSyxSink::Write(std::span<const uint8_t> message) {
    bytes.insert(bytes.end(), message.begin(), message.end());
    ++messages;
}

uint32_t ExportTicks(uint32_t microseconds, double tempo, int division) {
    const double bpm = tempo < 1.0 ? 1.0 : tempo;
    const auto quarter = static_cast<uint32_t>(60000000.0 / bpm);
    const auto ticks = static_cast<uint32_t>(division < 1 ? 1 : division);
    // At tempo 120 and division 480, 500000 / 480 gives 1041, so one second is 960 ticks.
    uint32_t tick = quarter / ticks;
    // A division larger than the quarter gives 0, which the next line could not divide by.
    if (tick < 1) tick = 1;
    return microseconds / tick;
}

} // namespace ondrix
