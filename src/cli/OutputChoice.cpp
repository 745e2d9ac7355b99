// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputChoice.h"

#include "Cli.h"
#include "Messages.h"
#include "MidiOptions.h"

#include <algorithm>
#include <ostream>
#include <string_view>

namespace ondrix::cli {

namespace {

// The list entry `typed` names in `list` (0 for none: the open then reports
// it), or -1 when it names several devices, which are listed on `err`.
int ChosenEntry(const platform::DeviceList& list, const std::string& typed, std::string_view option,
                std::ostream& err) {
    const auto choice = platform::ChooseDevice(list, typed);
    if (choice.kind == platform::DeviceChoice::Kind::Ambiguous) {
        err << "ondrix-cli: " << option << " " << typed << " matches more than one device:\n";
        for (int k : choice.candidates)
            err << "  " << k << "  " << list[static_cast<std::size_t>(k)] << "\n";
        return -1;
    }
    // No match becomes 0, which the callers turn into device -1; negative results are kept for the
    // ambiguous case.
    return choice.kind == platform::DeviceChoice::Kind::Entry ? choice.entry : 0;
}

} // namespace

int OpenOutputA(platform::RtMidiPorts& ports, const PrintingErrorReporter& errors,
                const std::string& typed, std::ostream& err) {
    ports.FillDeviceLists();
    // The reporter never forgets an error, so one reported before this call also ends it here.
    if (errors.AnyReported()) return kExitFailure;
    const int entry = ChosenEntry(ports.OutputList(), typed, "--out", err);
    if (entry < 0) return kExitUsage;
    // List entries count devices from 1, the port calls from 0: entry 3 opens device 2.
    return ports.OpenMidiOut(entry - 1, OutPort::A) ? kExitOk : kExitFailure;
}

int OpenInput(platform::RtMidiPorts& ports, const std::string& typed, std::ostream& err,
              InPort port) {
    // The port also decides which option name the message about several matches shows.
    const int entry =
        ChosenEntry(ports.InputList(), typed, port == InPort::In ? "--in" : "--synth-in", err);
    if (entry < 0) return kExitUsage;
    return ports.OpenMidiIn(entry - 1, port) ? kExitOk : kExitFailure;
}

void PrintPortNotices(platform::RtMidiPorts& ports, std::ostream& err) {
    using Kind = platform::PortNotice::Kind;
    // A notice of another kind prints no line here.
    for (const auto& notice : ports.TakeNotices()) {
        if (notice.kind == Kind::DeviceMissing)
            err << "ondrix-cli: warning: " << platform::UpperCase(notice.device)
                << " went away; messages to it are lost until it comes back\n";
        else if (notice.kind == Kind::DeviceBack)
            err << "ondrix-cli: " << platform::UpperCase(notice.device) << " is back\n";
    }
}

int CloseOutputA(platform::RtMidiPorts& ports, std::ostream& err) {
    // Closed before the counts are read, as the last messages leave during the close and belong in
    // the totals.
    ports.CloseMidiOut(OutPort::A);
    PrintPortNotices(ports, err);
    const platform::OutputTraffic traffic = ports.Traffic(OutPort::A);
    if (traffic.undelivered == 0) return kExitOk;
    err << "ondrix-cli: warning: " << traffic.undelivered << " of "
        << traffic.delivered + traffic.undelivered
        << " messages reached no device: check the connection and send again\n";
    // With 3 of 10 messages undelivered the user is warned but the result is kExitOk; with 10 of
    // 10 it is kExitFailure. If nothing was sent at all, the test above has already returned
    // kExitOk.
    return traffic.delivered == 0 ? kExitFailure : kExitOk;
}

void StreamProgress::Show(std::string_view caption, int rangeMax) {
    caption_ = caption;
    // At least 1, because SetPosition divides by it.
    range_ = std::max(rangeMax, 1);
    Print(0);
}

void StreamProgress::SetPosition(int position) {
    // Multiplied before the integer division, which would otherwise give 0 until the end; position
    // 37 of 250 shows 14%.
    Print(position * 100 / range_);
}

void StreamProgress::Hide() {
    // A log or a pipe gets the one line of the end, a terminal sees it move.
    if (!IsTerminal(err_)) {
        err_ << caption_ << " 100%\n";
        return;
    }
    // Ends the line at 100 whatever position was set last.
    Print(100);
    err_ << "\n";
}

void StreamProgress::Print(int percent) {
    if (!IsTerminal(err_)) return;
    // "\r" returns to the start of the line, and MessageStream takes it as a line end, so the
    // prefix is written again each time. The flush is needed because no newline follows.
    err_ << "\r" << caption_ << " " << percent << "%" << std::flush;
}

} // namespace ondrix::cli
