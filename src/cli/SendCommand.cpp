// ondrix-cli send: a setup file to a tone generator, as Refresh Synth sends
// the editor's image, with the real pacing between the bulk dumps.

#include "Cli.h"
#include "Commands.h"
#include "MidiOptions.h"
#include "app/EditorCore.h"
#include "app/EditorHooks.h"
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

// The refresh gauge as one line on the error stream, rewritten in place.
class StreamProgress final : public RefreshProgress {
  public:
    explicit StreamProgress(std::ostream& err) : err_(err) {}
    void Show(std::string_view caption, int rangeMax) override {
        caption_ = caption;
        range_ = std::max(rangeMax, 1);
        Print(0);
    }
    void SetPosition(int position) override { Print(position * 100 / range_); }
    void Hide() override {
        Print(100);
        err_ << "\n";
    }

  private:
    void Print(int percent) { err_ << "\r" << caption_ << " " << percent << "%" << std::flush; }

    std::ostream& err_;
    std::string caption_;
    int range_ = 1;
};

void PrintCandidates(std::ostream& err, const std::string& typed, const platform::DeviceList& list,
                     const std::vector<int>& entries) {
    err << "ondrix-cli: --out " << typed << " matches more than one device:\n";
    for (int k : entries) err << "  " << k << "  " << list[static_cast<std::size_t>(k)] << "\n";
}

} // namespace

void AddSendCommand(CLI::App& app, Action& action) {
    struct Options {
        std::string in;
        std::string out;
        int device = 0;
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
    cmd->add_option("--device", opts->device, "XG device number, 0-15 (default 0)")
        ->check(CLI::Range(0, 15));
    AddApiOption(*cmd, opts->api);
    cmd->callback([&action, opts] {
        action = [opts](Streams s) {
            const auto bytes = ReadWholeFile(opts->in);
            if (!bytes) {
                s.err << "Unable to open file: " << opts->in << "\n";
                return kExitFailure;
            }
            if (bytes->size() != kImageSize && bytes->size() != kOlderSetupSize) {
                s.err << "Not an Ondrix File or incorrect file extension: " << opts->in << "\n";
                return kExitFailure;
            }
            EditorCore core;
            std::copy(bytes->begin(), bytes->end(), core.WorkImage().begin());
            core.State().deviceNumber = opts->device;

            PrintingErrorReporter errors(s.err);
            platform::RtMidiPorts ports(ChosenApi(opts->api), errors);
            ports.FillDeviceLists();
            if (errors.AnyReported()) return kExitFailure;
            const auto choice = platform::ChooseDevice(ports.OutputList(), opts->out);
            if (choice.kind == platform::DeviceChoice::Kind::Ambiguous) {
                PrintCandidates(s.err, opts->out, ports.OutputList(), choice.candidates);
                return kExitUsage;
            }
            // An unknown name opens no device: the open reports it.
            const int entry = choice.kind == platform::DeviceChoice::Kind::Entry ? choice.entry : 0;
            if (!ports.OpenMidiOut(entry - 1, OutPort::A)) return kExitFailure;

            StreamProgress progress(s.err);
            core.SetOutPort(OutPort::A, &ports.Output(OutPort::A));
            core.SetErrorReporter(&errors);
            core.SetProgress(&progress);
            core.RefreshSynth();
            // Closing waits until the last message has left.
            ports.CloseMidiOut(OutPort::A);
            return errors.AnyReported() ? kExitFailure : kExitOk;
        };
    });
}

} // namespace ondrix::cli
