// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An XG tone generator as far as its System Exclusive goes, written from the
// XG tables: its memory is the units the tables close with a "Total Size"
// (system, each effect block and its extension, multi EQ, each half of a
// multi part and of an A/D part, each drum key), each with its top address
// and size. A dump request at a unit's top address is answered with the bulk
// dump of that unit; parameter changes and bulk dumps are written where their
// address points; parameter requests, the identity request and the System
// Information request are answered. It can be told to misbehave. Pure: it
// returns what it would send; the JACK emulator (XgEmulator.h) and the unit
// tests' fake device carry the bytes.
//
// Nothing here reads the editor's pull plan, block plans or decoder: a fault
// in those must show against this device.

#include "model/ParamImage.h"
#include "model/SynthModels.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace ondrix::test {

using Bytes = std::vector<uint8_t>;
using XgAddress = std::array<uint8_t, 3>;

// One dump unit of the XG tables: its top address and total size, and where
// the editor's image keeps its bytes (the image layout, byte for byte).
struct XgUnit {
    XgAddress top;
    std::size_t size;
    std::size_t imageOffset;
    std::string name; // "Part 3 (08 02 30)"
};

// The units a model holds, in address order within each area.
std::vector<XgUnit> XgUnitsOf(const SynthModelInfo& synth);

struct DeviceAnswer {
    Bytes bytes;
    std::chrono::milliseconds delay{0}; // how late the device sends it
    int pieces = 1;                     // sent split over this many MIDI events
};

class XgDevice {
  public:
    XgDevice(const SynthModelInfo& synth, int deviceNumber);

    ParamImage& Image() { return image_; }
    const ParamImage& Image() const { return image_; }
    const SynthModelInfo& Synth() const { return synth_; }
    int DeviceNumber() const { return device_; }
    const std::vector<XgUnit>& Units() const { return units_; }

    // Takes one message; returns what the device sends back, in order.
    std::vector<DeviceAnswer> Receive(std::span<const uint8_t> message);

    // A parameter change of the byte at image `offset`, with the memory set
    // to `value` there first: what the device sends when a knob on its front
    // panel turns. Empty when no unit holds the byte.
    Bytes TurnKnob(std::size_t offset, uint8_t value);

    // Sets a value that is in range by the XG tables in every unit, varied
    // by `seed`: a device set up differently from its reset state.
    void EditEveryUnit(int seed);

    // The bulk dump of the unit at `top` as the device sends it.
    Bytes UnitDump(const XgUnit& unit) const;

    // Misbehaviour, per requested address: the next `times` dump requests
    // for it go unanswered / are answered with a wrong checksum; its answers
    // come `delay` late.
    void Drop(const XgAddress& top, int times) { drop_[top] = times; }
    void BreakChecksum(const XgAddress& top, int times) { badChecksum_[top] = times; }
    void AnswerLate(const XgAddress& top, std::chrono::milliseconds delay) { late_[top] = delay; }
    // Ignores every System Exclusive (Rcv System Exclusive off).
    bool silent = false;
    // Answers the universal identity request (some XG modules do not).
    bool answersIdentity = true;
    // Answers a dump request at a part's (or A/D part's) first unit with all
    // of the part's units, as some devices do.
    bool wholePartAtFirstUnit = false;
    // Sends every bulk dump split over this many MIDI events.
    int pieces = 1;

    int RequestsSeen() const { return requests_; }
    // Dump requests seen, by address, in order.
    const std::vector<XgAddress>& DumpRequestsSeen() const { return dumpRequests_; }
    // Messages it took into its memory / could not place.
    int Taken() const { return taken_; }
    int Refused() const { return refused_; }

  private:
    std::vector<DeviceAnswer> AnswerDump(const XgAddress& address);
    Bytes AnswerParameter(const XgAddress& address) const;
    void Take(std::span<const uint8_t> message);
    const XgUnit* UnitAt(const XgAddress& top) const;
    // The unit holding `address` and the byte's place in it.
    const XgUnit* UnitHolding(const XgAddress& address, std::size_t& at) const;
    static bool TakeOne(std::map<XgAddress, int>& faults, const XgAddress& address);

    SynthModelInfo synth_;
    int device_;
    ParamImage image_{};
    std::vector<XgUnit> units_;
    std::map<XgAddress, int> drop_;
    std::map<XgAddress, int> badChecksum_;
    std::map<XgAddress, std::chrono::milliseconds> late_;
    std::vector<XgAddress> dumpRequests_;
    int requests_ = 0;
    int taken_ = 0;
    int refused_ = 0;
};

// The image a model starts with, as the editor initialises it.
ParamImage ResetImage(const SynthModelInfo& synth);

// Parameter change and bulk dump as the XG formats frame them, for tests
// that build messages by hand.
Bytes XgParameterChange(int device, const XgAddress& address, std::span<const uint8_t> data);
Bytes XgBulkDump(int device, const XgAddress& address, std::span<const uint8_t> data);

} // namespace ondrix::test
