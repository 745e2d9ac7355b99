// SPDX-License-Identifier: GPL-3.0-or-later
// ondrix-cli send: a setup file to a tone generator, as Refresh Synth sends
// the editor's image, with the real pacing between the bulk dumps.

#include "Cli.h"
#include "Commands.h"
#include "InterruptibleSend.h"
#include "MidiOptions.h"
#include "OutputChoice.h"
#include "app/EditorCore.h"
#include "files/FileIo.h"
#include "platform/RtMidiPorts.h"

#include <algorithm>
#include <memory>
#include <ostream>

namespace ondrix::cli {

namespace {

// Whole-setup files: the current size, and the older one without the last
// 16 bytes (those keep the values of the initialised image).
constexpr std::size_t kOlderSetupSize = 8656;

} // namespace

void AddSendCommand(CLI::App& app, Action& action) {
    struct Options {
        std::string in;
        std::string out;
        int device = 0;
        CLI::Option* deviceOption = nullptr;
        std::string api;
    };
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand(
        "send", "Send a setup file (.XGS) to a tone generator, as Refresh Synth does");
    cmd->add_option("IN", opts->in, "Setup file to send")->required();
    cmd->add_option("--out", opts->out,
                    "Output device: its list number (see ports), its name, or a part of the "
                    "name that only one device has; case does not matter")
        ->required();
    opts->deviceOption = AddDeviceOption(*cmd, opts->device);
    AddApiOption(*cmd, opts->api);
    cmd->callback([&action, opts] {
        action = [opts](Streams s, const Defaults& d) {
            // At most one byte past a whole setup is read.
            const auto prefix = ReadFilePrefix(opts->in, kImageSize);
            if (!prefix) {
                CliFileMessages(s.err, opts->in)
                    .ShowFileMessage(kUnableToOpen, kFileErrorCaption, MessageIcon::Warning);
                return kExitFailure;
            }
            const std::vector<uint8_t>* bytes = &prefix->bytes;
            if (prefix->more || (bytes->size() != kImageSize && bytes->size() != kOlderSetupSize)) {
                s.err << "Not an Ondrix File or incorrect file extension: " << opts->in << "\n";
                return kExitFailure;
            }
            EditorCore core;
            std::copy(bytes->begin(), bytes->end(), core.WorkImage().begin());
            core.State().deviceNumber = GivenOr(opts->deviceOption, opts->device, d.device);

            PrintingErrorReporter errors(s.err);
            platform::RtMidiPorts ports(ChosenApi(opts->api), errors);
            if (const int opened = OpenOutputA(ports, errors, opts->out, s.err); opened != kExitOk)
                return opened;

            StreamProgress progress(s.err);
            // A port the MIDI system closed (its server went away) ends the
            // pauses at once: the rest of the send has nowhere to go.
            const InterruptedFn portClosed = [&ports] { return !ports.IsOutputOpen(OutPort::A); };
            SteadyClock steady;
            InterruptibleClock clock(steady, portClosed);
            core.SetClock(&clock);
            core.SetOutPort(OutPort::A, &ports.Output(OutPort::A));
            core.SetErrorReporter(&errors);
            core.SetProgress(&progress);
            core.RefreshSynth();
            // Closing waits until the last message has left.
            const int closed = CloseOutputA(ports, s.err);
            return errors.AnyReported() ? kExitFailure : closed;
        };
    });
}

} // namespace ondrix::cli
