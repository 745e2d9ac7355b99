#pragma once
// The editor's MIDI ports on a real MIDI system (ALSA sequencer or JACK,
// through RtMidi): one input, used for thru, and the outputs A and B.
//
// Every failing call is reported once through the error sink with the code of
// the MIDI error box and leaves its port closed; sends to a closed port are
// skipped silently. All calls belong to one thread, the owner; incoming
// messages are queued on the MIDI system's thread and taken by the owner.

#include "platform/DeviceNames.h"
#include "platform/InputQueue.h"
#include "platform/MidiApi.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace ondrix::platform {

enum class OutPort { A = 0, B = 1 };
enum class PortList { In, OutA, OutB };

// The client every port belongs to, and the names of the three ports.
inline constexpr std::string_view kClientName = "Ondrix";
inline constexpr std::string_view kInPortName = "In";
inline constexpr std::string_view kOutPortNames[2] = {"Out A", "Out B"};

// The longest message the JACK output buffer carries whole; RtMidi drops a
// longer one without a word, so it is refused with an error instead.
inline constexpr std::size_t kMaxLongMessage = 16379;

using MidiErrorSink = std::function<void(int code)>;

class MidiPorts {
  public:
    MidiPorts(MidiApi api, MidiErrorSink report);
    ~MidiPorts(); // closes the input, then output A, then output B
    MidiPorts(const MidiPorts&) = delete;
    MidiPorts& operator=(const MidiPorts&) = delete;

    MidiApi Api() const;

    // Asks the system for its devices and builds the input list and the
    // output list (the same for A and B). On a failure it reports the code
    // and stops adding devices of that kind.
    void FillDeviceLists();
    const DeviceList& InputList() const;
    const DeviceList& OutputList() const;

    // `device` is a device number (list entry - 1) of the last filled lists;
    // the device is found again by name, so ports that appeared or vanished
    // since do not shift the choice. An open port is closed first.
    bool OpenMidiIn(int device);
    void CloseMidiIn();
    bool OpenMidiOut(int device, OutPort port);
    void CloseMidiOut(OutPort port); // ends the notes still sounding, then closes

    // A new selection in a list: entry k >= 1 opens device k - 1; entry 0 or
    // a failed open closes the port. Returns the entry now selected.
    int SelectPort(PortList list, int entry);

    bool IsInputOpen() const;
    bool IsOutputOpen(OutPort port) const;

    // One short message; its length follows from the status byte. Nothing
    // is sent for a byte that cannot start a short message.
    void SendShort(OutPort port, uint8_t status, uint8_t data1, uint8_t data2);
    // One complete message (System Exclusive). False when it was refused or
    // failed (and reported); true when sent or when the port is closed.
    bool SendLong(OutPort port, std::span<const uint8_t> message);

    // Incoming short messages (System Exclusive is not taken in).
    void SetInputWakeUp(std::function<void()> wake); // see InputQueue
    std::vector<ShortInput> TakeInput();
    bool WaitForInput(std::chrono::milliseconds timeout);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace ondrix::platform
