// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An XG tone generator as far as its System Exclusive goes: it holds an image,
// takes parameter changes and bulk dumps into it, answers parameter requests,
// dump requests, the identity request and the System Information request, and
// can be told to misbehave. Pure: it returns what it would send; the JACK
// emulator (XgEmulator.h) and the unit tests' fake device carry the bytes.

#include "midi/DumpRequests.h"
#include "midi/XgReceive.h"
#include "model/ParamImage.h"
#include "model/SynthModels.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace ondrix::test {

using Bytes = std::vector<uint8_t>;
using XgAddress = std::array<uint8_t, 3>;

struct DeviceAnswer {
    Bytes bytes;
    std::chrono::milliseconds delay{0}; // how late the device sends it
};

class XgDevice {
  public:
    XgDevice(const SynthModelInfo& synth, int deviceNumber);

    ParamImage& Image() { return image_; }
    const ParamImage& Image() const { return image_; }
    const SynthModelInfo& Synth() const { return synth_; }
    int DeviceNumber() const { return device_; }
    const std::vector<PullBlock>& Blocks() const { return blocks_; }

    // Takes one message; returns what the device sends back, in order.
    std::vector<DeviceAnswer> Receive(std::span<const uint8_t> message);

    // A parameter change of the field at image byte `offset`, with the image
    // set to `value` there first: what the device sends when a knob on its
    // front panel turns.
    Bytes TurnKnob(std::size_t offset, uint8_t value);

    // Misbehaviour, per request address: the next `times` dump requests for
    // it go unanswered / are answered with a wrong checksum / are answered
    // `delay` late.
    void Drop(const XgAddress& block, int times) { drop_[block] = times; }
    void BreakChecksum(const XgAddress& block, int times) { badChecksum_[block] = times; }
    void AnswerLate(const XgAddress& block, std::chrono::milliseconds delay) {
        late_[block] = delay;
    }
    // Ignores every System Exclusive (Rcv System Exclusive off).
    bool silent = false;
    // Answers the universal identity request (some XG modules do not).
    bool answersIdentity = true;

    const XgReceiveCounts& Counts() const { return counts_; }
    int RequestsSeen() const { return requests_; }

  private:
    std::vector<DeviceAnswer> AnswerDump(const XgAddress& address);
    std::vector<DeviceAnswer> AnswerParameter(const XgAddress& address);
    static bool TakeOne(std::map<XgAddress, int>& faults, const XgAddress& address);

    SynthModelInfo synth_;
    int device_;
    ParamImage image_{};
    std::vector<PullBlock> blocks_;
    std::map<XgAddress, int> drop_;
    std::map<XgAddress, int> badChecksum_;
    std::map<XgAddress, std::chrono::milliseconds> late_;
    XgReceiveCounts counts_;
    int requests_ = 0;
};

// The image a model starts with, as the editor initialises it.
ParamImage ResetImage(const SynthModelInfo& synth);

// A few bytes changed in every pulled dump of `image` (never the effect and
// EQ type bytes, whose writes load defaults): a device set up differently
// from its reset state. `seed` varies the values.
void EditEveryBlock(ParamImage& image, std::span<const PullBlock> blocks, int seed);

} // namespace ondrix::test
