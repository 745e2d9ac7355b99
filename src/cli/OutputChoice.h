// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the commands that send to a tone generator share: opening output port
// A on the device the user named, and the refresh gauge as a line of text.

#include "app/EditorHooks.h"
#include "platform/RtMidiPorts.h"

#include <iosfwd>
#include <string>

namespace ondrix::cli {

class PrintingErrorReporter;

// Fills the device lists and opens output port A on the device `typed`
// names: its list number, its name, or a part of the name only one device
// has, in any case. kExitOk once the port is open; kExitUsage, with the
// candidates listed, when the part names several devices; kExitFailure when
// the lists or the device cannot be opened (the MIDI error is printed: an
// unknown name or entry 0 opens no device and says so).
int OpenOutputA(platform::RtMidiPorts& ports, const PrintingErrorReporter& errors,
                const std::string& typed, std::ostream& err);

// Opens the input (IN, or SYNTH IN for --synth-in) on the device `typed`
// names, given as for OpenOutputA, in lists already filled: kExitOk,
// kExitUsage when the name fits several devices (listed), kExitFailure when
// it cannot be opened.
int OpenInput(platform::RtMidiPorts& ports, const std::string& typed, std::ostream& err,
              InPort port = InPort::In);

// Takes what the MIDI system said since the last look, on the owner's
// thread: a lost server is reported then (the MIDI error is printed), and a
// device that went away or came back gets a line on `err`.
void PrintPortNotices(platform::RtMidiPorts& ports, std::ostream& err);

// Closes output port A (its last messages leave first) and warns about the
// messages that found no device connected. kExitFailure when none of them
// reached a device, else kExitOk.
int CloseOutputA(platform::RtMidiPorts& ports, std::ostream& err);

// The refresh gauge as one line on the error stream, rewritten in place on a
// terminal; elsewhere only its last line is written, when it ends.
class StreamProgress final : public RefreshProgress {
  public:
    explicit StreamProgress(std::ostream& err) : err_(err) {}
    void Show(std::string_view caption, int rangeMax) override;
    void SetPosition(int position) override;
    void Hide() override;

  private:
    void Print(int percent);

    std::ostream& err_;
    std::string caption_;
    int range_ = 1;
};

} // namespace ondrix::cli
