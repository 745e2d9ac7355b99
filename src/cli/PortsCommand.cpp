// SPDX-License-Identifier: GPL-3.0-or-later
// ondrix-cli ports: the devices the editor can use, with their list numbers.

#include "Cli.h"
#include "Commands.h"
#include "MidiOptions.h"
#include "platform/RtMidiPorts.h"

#include <memory>
#include <ostream>

namespace ondrix::cli {

namespace {

// Lists the MIDI devices with the zero-based index each one has in its list. Parsing the
// subcommand only stores an action; that action later builds the port object, fills both device
// lists, and prints the system's name and then the inputs and outputs.
void PrintList(std::ostream& out, const char* title, const platform::DeviceList& list) {
    out << title << ":\n";
    for (std::size_t k = 0; k < list.size(); ++k) out << "  " << k << "  " << list[k] << "\n";
}

} // namespace

void AddPortsCommand(CLI::App& app, Action& action) {
    // Shared because the parser writes the typed value into it and the stored action reads it
    // after this function has returned.
    auto api = std::make_shared<std::string>();
    CLI::App* cmd = app.add_subcommand("ports", "List the MIDI input and output devices");
    AddApiOption(*cmd, *api);
    cmd->callback([&action, api] {
        action = [api](Streams s, const Defaults&) {
            PrintingErrorReporter errors(s.err);
            platform::RtMidiPorts ports(ChosenApi(*api), errors);
            ports.FillDeviceLists();
            s.out << "MIDI system: " << platform::MidiApiName(ports.Api()) << "\n";
            PrintList(s.out, "Inputs", ports.InputList());
            PrintList(s.out, "Outputs", ports.OutputList());
            // An error reported on the way changes only the exit code; the lists are printed
            // either way.
            return errors.AnyReported() ? kExitFailure : kExitOk;
        };
    });
}

} // namespace ondrix::cli
