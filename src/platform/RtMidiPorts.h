// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's MIDI ports on a real MIDI system: the ALSA sequencer through
// RtMidi (AlsaPorts), or JACK through a client of our own (JackPorts), both
// behind one PortBackend. Two inputs, IN (a keyboard: thru comes from it) and
// SYNTH IN (a tone generator's answers), open at once, their messages tagged
// with the input; and the outputs A and B.
//
// Every failing open, close or list query is reported once to the error
// reporter with the code of the MIDI error box and leaves its port closed.
// Sends return their code for the caller to report (the editor core does),
// and to a closed port they are skipped silently. All calls belong to one
// thread, the owner; incoming messages are queued on the MIDI system's thread
// and taken by the owner, which runs thru on what the MIDI system did not
// pass on itself (under JACK the process callback passes IN's notes and
// controllers on to our open outputs, see SetThru). The one exception: the sends
// (SendShort, SendLong and those of Output()) may also come from the playback
// timer thread while the owner sends. Each send holds its output's lock for
// the one write; a full queue is waited on without it. The owner opens and
// closes an output only while no playback is using it.
//
// When the JACK server goes away the ports are closed at once (sends from
// then on are refused); the owner's next call into the ports reports
// "Driver not found!" once, runs the close guards and queues a ServerLost
// notice. A device that vanishes is followed by name when it comes back.

#include "midi/MidiPorts.h"
#include "platform/AlsaPorts.h"
#include "platform/DeviceNames.h"
#include "platform/InputQueue.h"
#include "platform/JackPorts.h"
#include "platform/MidiApi.h"
#include "platform/PortBackend.h"
#include "platform/PortNotices.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ondrix::platform {

// The longest message each system sends whole (a longer one is refused with
// "Out of memory!" rather than dropped without a word): under JACK what one
// period's buffer takes, under ALSA what RtMidi's encoder was measured to
// carry.
inline constexpr std::size_t kMaxJackLongMessage = kMaxJackMessage;
inline constexpr std::size_t kMaxAlsaLongMessage = kMaxAlsaMessage;
constexpr std::size_t MaxLongMessage(MidiApi api) {
    return api == MidiApi::Jack ? kMaxJackLongMessage : kMaxAlsaLongMessage;
}

// The backend of a MIDI system, its input into `input`.
std::unique_ptr<PortBackend> MakePortBackend(MidiApi api, InputQueue& input);

class RtMidiPorts {
  public:
    RtMidiPorts(MidiApi api, MidiErrorReporter& errors);
    ~RtMidiPorts(); // closes the input, then output A, then output B
    RtMidiPorts(const RtMidiPorts&) = delete;
    RtMidiPorts& operator=(const RtMidiPorts&) = delete;

    MidiApi Api() const;

    // Asks the system for its devices and builds the input list (the same
    // for IN and SYNTH IN) and the output list (the same for A and B); the
    // editor's own ports are left
    // out. On a failure it reports the code and stops adding devices of that
    // kind.
    void FillDeviceLists();
    const DeviceList& InputList() const;
    const DeviceList& OutputList() const;
    // Whether the MIDI system answers a question for its devices now (a JACK
    // server runs, the ALSA sequencer is there); nothing is reported and the
    // lists stay as they are. For watching for a system that is gone.
    bool SystemAnswers();

    // `device` is a device number (list entry - 1) of the last filled lists;
    // the device is found again by name, so ports that appeared or vanished
    // since do not shift the choice. An open port is closed first.
    bool OpenMidiIn(int device, InPort port = InPort::In);
    void CloseMidiIn(InPort port = InPort::In);
    bool OpenMidiOut(int device, OutPort port);
    // The same by the device's name as the system gives it (as the lists
    // were made from): for a port opened again after its system came back.
    bool OpenMidiInNamed(const std::string& device, InPort port = InPort::In);
    bool OpenMidiOutNamed(const std::string& device, OutPort port);
    void CloseMidiOut(OutPort port); // ends the notes still sounding, then closes

    // Called before an open output is closed, whatever closes it (CloseMidiOut,
    // a new device opened on it, SelectPort, the destructor), while the port
    // still sends: the program stops playback there and waits for its
    // clean-up. Empty to clear; it must stay callable while it is set.
    void SetOutputCloseGuard(OutPort port, std::function<void()> guard);

    // A new selection in a list: entry k >= 1 opens device k - 1; entry 0 or
    // a failed open closes the port. Returns the entry now selected.
    int SelectPort(PortList list, int entry);

    bool IsInputOpen(InPort port = InPort::In) const;
    bool IsOutputOpen(OutPort port) const;

    // One short message, as many bytes as its status byte calls for; nothing
    // is sent for a byte that cannot start one (data bytes, F0, F7).
    int SendShort(OutPort port, uint8_t status, uint8_t data1, uint8_t data2);
    // SendShort of a message wanted out at `dueMicros` (CLOCK_MONOTONIC,
    // microseconds): JACK places it at its frame one period later; ALSA
    // sends it at once.
    int SendShortAt(OutPort port, uint8_t status, uint8_t data1, uint8_t data2, uint64_t dueMicros);
    bool TakesDueTimes() const;
    // Thru passed on by the MIDI system's thread as IN's messages arrive
    // (JACK: in the same period, to Out A or Out B while open and
    // connected; ALSA: none, the owner passes everything on); those it
    // passed on come out of TakeInput marked `passedOn`. The notes it
    // started are ended with the port's own when an output closes.
    void SetThru(bool on, int currentChannel);
    // One complete message (System Exclusive).
    int SendLong(OutPort port, std::span<const uint8_t> message);
    // SendLong of a message wanted out at `dueMicros`, as SendShortAt.
    int SendLongAt(OutPort port, std::span<const uint8_t> message, uint64_t dueMicros);

    // The core's view of the ports, for EditorCore::SetOutPort / SetInPort.
    MidiOutPort& Output(OutPort port);
    MidiInPort& Input(InPort port = InPort::In);

    // Incoming messages of both inputs in arrival order, each tagged with its
    // input (`ShortInput::from`). The wake-up
    // is also called when a notice is queued (see TakeNotices).
    void SetInputWakeUp(std::function<void()> wake); // see InputQueue
    std::vector<ShortInput> TakeInput();
    bool WaitForInput(std::chrono::milliseconds timeout);

    // What the MIDI system said since the last call, oldest first (JACK
    // only): the server lost, a device missing or back, the devices changed
    // (the registration and rename notices, while any port is open). Taken
    // on the owner's thread, for the panel's lists and the CLI's warnings.
    std::vector<PortNotice> TakeNotices();

    // Incoming messages dropped for want of room since the ports were made
    // (System Exclusive first: notes and controllers are kept); the first
    // loss after an input is opened is reported once, "Out of memory!".
    uint64_t DroppedInput() const;

    // Messages delivered and lost for want of a connected device since the
    // output was opened (JACK only; zeros under ALSA). Final once the output
    // has been closed.
    OutputTraffic Traffic(OutPort port) const;

  private:
    int SendShortOf(OutPort port, uint8_t status, uint8_t data1, uint8_t data2,
                    std::optional<uint64_t> due);
    int SendLongOf(OutPort port, std::span<const uint8_t> message, std::optional<uint64_t> due);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace ondrix::platform
