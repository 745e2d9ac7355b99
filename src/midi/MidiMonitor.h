// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MIDI monitor's log: the messages sent and received, newest last, each
// with its time, port, bytes and what it means ("Part 3 Volume = 100",
// "Bulk dump: Drum Setup 1, key 36", "Checksum wrong — ignored"). Bounded:
// past its capacity the oldest entries go. Messages may be added from the
// playback thread as well as the owner's, so the log locks.

#include "midi/Clock.h"
#include "midi/MidiPorts.h"
#include "model/ParamImage.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace ondrix {

enum class MonitorPort : uint8_t { OutA, OutB, In, SynthIn };

struct MonitorEntry {
    std::chrono::microseconds at{0}; // on the log's clock
    MonitorPort port = MonitorPort::In;
    std::vector<uint8_t> bytes;
    std::string meaning;
};

// What a message means, its parameter named by the image's model family.
std::string DescribeMidi(std::span<const uint8_t> message, const ParamImage& image,
                         int synthFamily);

// "12.345 OUT A  F0 43 10 4C 08 02 0B 64 F7  Part 3 Volume = 100"
std::string MonitorLine(const MonitorEntry& e);

class MidiMonitorLog {
  public:
    static constexpr std::size_t kCapacity = 2000;

    explicit MidiMonitorLog(const Clock& clock) : clock_(clock) {}

    // Describes and keeps a message, unless paused. The log starts paused:
    // nothing is described while no monitor window shows it.
    void Add(MonitorPort port, std::span<const uint8_t> message, const ParamImage& image,
             int synthFamily);
    void SetPaused(bool paused);
    bool Paused() const;
    void Clear();
    std::vector<MonitorEntry> Entries() const;
    // Goes up with every change, so a window redraws only when needed.
    uint64_t Generation() const;

  private:
    const Clock& clock_;
    mutable std::mutex mutex_;
    std::deque<MonitorEntry> entries_;
    bool paused_ = true;
    uint64_t generation_ = 0;
};

// An output port that logs what goes through it to the monitor.
class MonitoredOutPort final : public MidiOutPort {
  public:
    MonitoredOutPort(MidiMonitorLog& log, MonitorPort which, const ParamImage& image,
                     const int& synthFamily)
        : log_(log), which_(which), image_(image), family_(synthFamily) {}
    void SetTarget(MidiOutPort* target) { target_ = target; }

    bool IsOpen() const override { return target_ != nullptr && target_->IsOpen(); }
    bool Paced() const override { return target_ == nullptr || target_->Paced(); }
    int SendShort(uint8_t status, uint8_t data1, uint8_t data2) override;
    int SendLong(std::span<const uint8_t> message) override;
    bool TakesDueTimes() const override { return target_ != nullptr && target_->TakesDueTimes(); }
    int SendShortAt(uint8_t status, uint8_t data1, uint8_t data2, uint64_t dueMicros) override;
    int SendLongAt(std::span<const uint8_t> message, uint64_t dueMicros) override;

  private:
    void Log(uint8_t status, uint8_t data1, uint8_t data2);

    MidiMonitorLog& log_;
    MonitorPort which_;
    const ParamImage& image_;
    const int& family_;
    MidiOutPort* target_ = nullptr;
};

} // namespace ondrix
