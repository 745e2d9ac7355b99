// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's output: the message buffer and staging area, ports A and B,
// the error reporter, the pacing clock and the export redirection. Every
// message the editor makes leaves through one sink — the ports, a song being
// exported or a SYX file being written — so the rules of each destination
// live in one class each.

#include "midi/Clock.h"
#include "midi/ControllerPath.h"
#include "midi/ExportSink.h"
#include "midi/MidiPorts.h"
#include "midi/XgMessages.h"
#include "model/ParamImage.h"

#include <array>
#include <cstdint>
#include <span>

namespace ondrix {

// Where the messages of an edit go.
class MessageSink {
  public:
    virtual ~MessageSink() = default;
    // True for the file exports: no pacing waits, no test positions.
    virtual bool Exporting() const = 0;
    // One framed XG message, F0 .. F7.
    virtual void Xg(std::span<const uint8_t> message) = 0;
    // Whether a controller group for `port` is taken at all (a closed port
    // and a SYX file take none).
    virtual bool TakesGroup(OutPort port) const = 0;
    virtual void Group(OutPort port, const ControllerGroup& group) = 0;
    // After each message of a bulk-dump block.
    virtual void AfterBlockMessage() {}
};

// The live destination: port A for System Exclusive, the receive channel's
// port for channel messages; failures reported, closed ports skipped.
class PortSink final : public MessageSink {
  public:
    bool Exporting() const override { return false; }
    void Xg(std::span<const uint8_t> message) override;
    bool TakesGroup(OutPort port) const override;
    void Group(OutPort port, const ControllerGroup& group) override;
    // One channel message straight to a port.
    void Channel(OutPort port, const ChannelMessage& m);

    void SetPort(OutPort which, MidiOutPort* port) { ports_[Index(which)] = port; }
    MidiOutPort* Port(OutPort which) const { return ports_[Index(which)]; }
    void SetErrorReporter(MidiErrorReporter* r) { errors_ = r ? r : &nullErrors_; }

  private:
    static std::size_t Index(OutPort p) { return static_cast<std::size_t>(p); }
    std::array<MidiOutPort*, 2> ports_{};
    NullMidiErrorReporter nullErrors_;
    MidiErrorReporter* errors_ = &nullErrors_;
};

// A MIDI file export: System Exclusive and channel messages into the song,
// stamped with the export time; block messages advance it by a fixed step.
class SongExportSink final : public MessageSink {
  public:
    bool Exporting() const override { return true; }
    void Xg(std::span<const uint8_t> message) override;
    bool TakesGroup(OutPort) const override { return true; }
    // Message i of a group is stamped t + i; a parameter-number group leaves
    // the time at t + 2.
    void Group(OutPort port, const ControllerGroup& group) override;
    void AfterBlockMessage() override { time += blockStep; }

    SongSink* song = nullptr;
    uint32_t time = 0;
    uint32_t blockStep = 0;
};

// A SYX file: XG messages whole; channel messages have no place in it.
class SyxExportSink final : public MessageSink {
  public:
    bool Exporting() const override { return true; }
    void Xg(std::span<const uint8_t> message) override { syx->Write(message); }
    bool TakesGroup(OutPort) const override { return false; }
    void Group(OutPort, const ControllerGroup&) override {}

    SyxSink* syx = nullptr;
};

class MidiOutput {
  public:
    MidiOutput() = default;
    MidiOutput(const MidiOutput&) = delete;
    MidiOutput& operator=(const MidiOutput&) = delete;

    // Frames the staged bytes (what follows the model identifier) for the
    // device number and sends them.
    void SendXg(std::span<const uint8_t> staged, bool bulk, uint8_t model, int deviceNumber);
    // One area of `image` as bulk dumps (kinds BLOCK_*), paced on the clock:
    // 120 ms before the first message, 50 ms after each message but the last,
    // 10 ms after every key dump of a drum setup. During an export no wait is
    // made and the export time advances by the block step per message; to a
    // port A that needs no pace (the built-in synth) none either.
    void SendBlock(const ParamImage& image, int kind, int index, int deviceNumber);
    // A controller group for `port`; counts parameter-number groups.
    bool TakesGroup(OutPort port) const { return sink_->TakesGroup(port); }
    void SendGroup(OutPort port, const ControllerGroup& group);
    // One channel message straight to a port, never into an export.
    void SendChannel(OutPort port, const ChannelMessage& m) { ports_.Channel(port, m); }

    // ---- Export redirection ------------------------------------------------
    void BeginSongExport(SongSink& sink, uint32_t blockStepTicks);
    void BeginSyxExport(SyxSink& sink);
    void EndExport() { sink_ = &ports_; }
    bool ExportRunning() const { return sink_->Exporting(); }
    uint32_t ExportTime() const { return song_.time; }
    void SetExportTime(uint32_t time) { song_.time = time; }
    void AdvanceExportTime(uint32_t ticks) { song_.time += ticks; }
    // RPN/NRPN groups sent or exported so far (the file export adds an RPN
    // null after them).
    uint32_t ParameterNumberGroups() const { return parameterNumberGroups_; }
    void ResetParameterNumberGroups() { parameterNumberGroups_ = 0; }

    // ---- Collaborators -----------------------------------------------------
    void SetPort(OutPort which, MidiOutPort* port) { ports_.SetPort(which, port); }
    MidiOutPort* Port(OutPort which) const { return ports_.Port(which); }
    void SetErrorReporter(MidiErrorReporter* r) { ports_.SetErrorReporter(r); }
    // nullptr restores the steady clock.
    void SetClock(Clock* clock) { clock_ = clock ? clock : &steadyClock_; }
    Clock& GetClock() const { return *clock_; }

  private:
    XgMessage message_{};                        // the message buffer
    std::array<uint8_t, kMaxStaging> staging_{}; // the staging area
    PortSink ports_;
    SongExportSink song_;
    SyxExportSink syx_;
    MessageSink* sink_ = &ports_;
    uint32_t parameterNumberGroups_ = 0;
    SteadyClock steadyClock_;
    Clock* clock_ = &steadyClock_;
};

} // namespace ondrix
