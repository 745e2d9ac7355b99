// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI monitor's log: what each message means, and the log's bounds.

#include "midi/MidiMonitor.h"

#include "midi/DeviceIdentity.h"
#include "midi/DumpRequests.h"
#include "midi/XgMessages.h"

#include <gtest/gtest.h>

namespace ondrix {
namespace {

// Checks the text made from raw MIDI bytes and the log that stores such messages. Framed turns
// staged bytes into a complete message, so the first test can describe valid traffic and then
// damage a copy. The second test drives the log on a fake clock, which makes both the times and
// the number of dropped entries exact.
std::vector<uint8_t> Framed(std::vector<uint8_t> staged, bool bulk) {
    XgMessage m;
    FrameXgMessage(staged, bulk, kModelXg, 0, m);
    return {m.View().begin(), m.View().end()};
}

TEST(MidiMonitor, DescribesWhatComesAndGoes) {
    ParamImage image{};
    InitWorkImage(image, FAMILY_MU80);
    // A bulk dump is staged with its size first: 0x00 0x10 is 16, then the address 30 24 00. The
    // loop below must add exactly 16 data bytes to match.
    std::vector<uint8_t> key36{0x00, 0x10, 0x30, 36, 0x00};
    for (int i = 0; i < 16; ++i) key36.push_back(0);
    auto broken = Framed(key36, true);
    const XgRequest request = DumpRequest({0x08, 0x02, 0x00}, 0);
    const XgRequest paramRequest = ParameterRequest({0x02, 0x01, 0x00}, 3);
    // The checksum sits just before the closing F7; flipping its lowest bit makes it wrong but
    // keeps it a 7-bit byte.
    broken[broken.size() - 2] ^= 1;
    const struct {
        std::vector<uint8_t> bytes;
        std::string meaning;
    } cases[] = {
        {Framed({0x08, 0x02, 0x0B, 100}, false), "Part 3 Volume = 100"},
        {Framed(key36, true), "Bulk dump: Drum Setup 1, key 36"},
        {broken, "Checksum wrong — ignored"},
        {Framed({0x08, 0x02, 0x30, 100}, false),
         "Value out of range — ignored: Part 3 Rcv Pitch Bend = 100"},
        {Framed({0x08, 0x02, 0x0B, 1, 2}, false), "Not its parameter's size — ignored"},
        {Framed({0x00, 0x00, 0x7E, 0x00}, false), "XG System On"},
        {{request.begin(), request.end()}, "Dump request 08 02 00"},
        {{paramRequest.begin(), paramRequest.end()}, "Parameter request 02 01 00"},
        {{kIdentityRequest.begin(), kIdentityRequest.end()}, "Identity request"},
        {IdentityReply(SynthModels()[0]), "Identity reply"},
        {{0x92, 60, 100}, "Note On ch 3 60 100"},
        {{0xC0, 5}, "Program Change ch 1 5"},
        {{0xF0, 0x41, 0x10, 0xF7}, "System Exclusive"},
    };
    for (const auto& c : cases) EXPECT_EQ(DescribeMidi(c.bytes, image, FAMILY_MU80), c.meaning);
}

TEST(MidiMonitor, LogIsBoundedPausedAndCleared) {
    FakeClock clock;
    MidiMonitorLog log(clock);
    ParamImage image{};
    const std::vector<uint8_t> note{0x90, 60, 1};
    log.Add(MonitorPort::In, note, image, 0);
    EXPECT_TRUE(log.Entries().empty()) << "paused until a monitor opens";
    log.SetPaused(false);
    for (std::size_t i = 0; i < MidiMonitorLog::kCapacity + 5; ++i) {
        // The clock moves before each entry, so entry n carries the time n ms.
        clock.Advance(std::chrono::milliseconds(1));
        log.Add(MonitorPort::OutA, note, image, 0);
    }
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), MidiMonitorLog::kCapacity);
    EXPECT_EQ(entries.front().at, std::chrono::milliseconds(6)); // the oldest went
    // 2005 ms is kCapacity + 5 steps, so this text also fixes the capacity at 2000. The raw bytes
    // are in hex, the meaning in decimal: 3C is 60.
    EXPECT_EQ(MonitorLine(entries.back()), "2.005 OUT A  90 3C 01  Note On ch 1 60 1");
    const auto generation = log.Generation();
    log.Clear();
    EXPECT_TRUE(log.Entries().empty());
    // Clearing counts as a change too, though it adds no entry.
    EXPECT_GT(log.Generation(), generation);
}

} // namespace
} // namespace ondrix
