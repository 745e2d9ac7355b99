#include "OutputChoice.h"

#include "Cli.h"
#include "MidiOptions.h"

#include <algorithm>
#include <ostream>

namespace ondrix::cli {

namespace {

void PrintCandidates(std::ostream& err, const std::string& typed, const platform::DeviceList& list,
                     const std::vector<int>& entries) {
    err << "ondrix-cli: --out " << typed << " matches more than one device:\n";
    for (int k : entries) err << "  " << k << "  " << list[static_cast<std::size_t>(k)] << "\n";
}

} // namespace

int OpenOutputA(platform::RtMidiPorts& ports, const PrintingErrorReporter& errors,
                const std::string& typed, std::ostream& err) {
    ports.FillDeviceLists();
    if (errors.AnyReported()) return kExitFailure;
    const auto choice = platform::ChooseDevice(ports.OutputList(), typed);
    if (choice.kind == platform::DeviceChoice::Kind::Ambiguous) {
        PrintCandidates(err, typed, ports.OutputList(), choice.candidates);
        return kExitUsage;
    }
    // An unknown name opens no device: the open reports it.
    const int entry = choice.kind == platform::DeviceChoice::Kind::Entry ? choice.entry : 0;
    return ports.OpenMidiOut(entry - 1, OutPort::A) ? kExitOk : kExitFailure;
}

void PrintPortNotices(platform::RtMidiPorts& ports, std::ostream& err) {
    using Kind = platform::PortNotice::Kind;
    for (const auto& notice : ports.TakeNotices()) {
        if (notice.kind == Kind::DeviceMissing)
            err << "ondrix-cli: warning: " << platform::UpperCase(notice.device)
                << " went away; messages to it are lost until it comes back\n";
        else if (notice.kind == Kind::DeviceBack)
            err << "ondrix-cli: " << platform::UpperCase(notice.device) << " is back\n";
    }
}

int CloseOutputA(platform::RtMidiPorts& ports, std::ostream& err) {
    ports.CloseMidiOut(OutPort::A);
    PrintPortNotices(ports, err);
    const platform::OutputTraffic traffic = ports.Traffic(OutPort::A);
    if (traffic.undelivered == 0) return kExitOk;
    err << "ondrix-cli: warning: " << traffic.undelivered << " of "
        << traffic.delivered + traffic.undelivered
        << " messages reached no device: check the connection and send again\n";
    return traffic.delivered == 0 ? kExitFailure : kExitOk;
}

void StreamProgress::Show(std::string_view caption, int rangeMax) {
    caption_ = caption;
    range_ = std::max(rangeMax, 1);
    Print(0);
}

void StreamProgress::SetPosition(int position) {
    Print(position * 100 / range_);
}

void StreamProgress::Hide() {
    Print(100);
    err_ << "\n";
}

void StreamProgress::Print(int percent) {
    err_ << "\r" << caption_ << " " << percent << "%" << std::flush;
}

} // namespace ondrix::cli
