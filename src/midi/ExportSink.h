// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the send path writes while a file export runs. A MIDI file export
// hands its song list in as a SongSink (the track is the exporter's business);
// the SYX export hands in a SyxSink that receives whole bulk-dump messages.

#include <cstdint>
#include <span>
#include <vector>

namespace ondrix {

class SongSink {
  public:
    virtual ~SongSink() = default;
    // A System Exclusive message without its leading F0, ending with F7.
    virtual void AddSysEx(uint32_t time, std::span<const uint8_t> bytesAfterF0) = 0;
    // A channel message; data2 is 0 for the messages with one data byte.
    virtual void AddChannel(uint32_t time, uint8_t status, uint8_t data1, uint8_t data2) = 0;
};

class SyxSink {
  public:
    virtual ~SyxSink() = default;
    // One complete message, F0 .. F7.
    virtual void Write(std::span<const uint8_t> message) = 0;
};

// Keeps what an export produced, in order (tests; the SYX export can write
// the bytes out in one piece).
struct ExportEvent {
    uint32_t time;
    bool sysEx;
    std::vector<uint8_t> bytes; // after F0 for SysEx; status, data1, data2 otherwise
};

class RecordingSongSink final : public SongSink {
  public:
    void AddSysEx(uint32_t time, std::span<const uint8_t> bytesAfterF0) override;
    void AddChannel(uint32_t time, uint8_t status, uint8_t data1, uint8_t data2) override;
    std::vector<ExportEvent> events;
};

class RecordingSyxSink final : public SyxSink {
  public:
    void Write(std::span<const uint8_t> message) override;
    std::vector<uint8_t> bytes;
    int messages = 0;
};

// Ticks of the export clock that a span of real time takes at a tempo (beats
// per minute) and a division (ticks per quarter note), in the integer steps
// the file export uses: q = trunc(60000000 / tempo), u = trunc(q / division),
// ticks = trunc(microseconds / u). A tempo, division or tick length below 1 is
// treated as 1, so the result is always defined.
uint32_t ExportTicks(uint32_t microseconds, double tempo, int division);

} // namespace ondrix
