// SPDX-License-Identifier: GPL-3.0-or-later
// ondrix-cli syx: the SYX file of a whole setup, one part or one drum part,
// as the program's save writes it.

#include "Cli.h"
#include "Commands.h"
#include "Messages.h"
#include "app/EditorCore.h"
#include "files/SyxExport.h"

#include <ostream>

namespace ondrix::cli {
namespace {

// Converts a setup file into bulk dump bytes, sent to a file or to standard output. The action
// loads the setup into a fresh core, then puts the part and device number into its state; this
// must happen before the drum check and the export, which are given nothing but the core and the
// kind. KindByName turns the typed word into that kind and takes any other word as the whole
// setup, which the parser's list of allowed words narrows down to "setup".
int KindByName(const std::string& name) {
    if (name == "part") return EXPORT_PART;
    if (name == "drum") return EXPORT_DRUM;
    return EXPORT_SETUP;
}

} // namespace

void AddSyxCommand(CLI::App& app, Action& action) {
    struct Options {
        std::string in;
        std::string out;
        std::string kind = "setup";
        int part = 1;
        int device = 0;
        CLI::Option* deviceOption = nullptr;
    };
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand("syx", "Write the SYX bulk dump file of a setup (.XGS)");
    cmd->add_option("IN", opts->in, "Whole setup file to read; - for standard input")->required();
    cmd->add_option("-o,--output", opts->out, "SYX file to write; - for standard output")
        ->required();
    cmd->add_option("--kind", opts->kind, "What to dump: setup (default), part or drum")
        ->check(CLI::IsMember({"setup", "part", "drum"}));
    cmd->add_option("--part", opts->part, "Part for --kind part or drum, 1..32 (default 1)")
        ->check(CLI::Range(1, kParts));
    opts->deviceOption = AddDeviceOption(*cmd, opts->device);
    cmd->callback([&action, opts] {
        action = [opts](Streams s, const Defaults& d) {
            EditorCore core;
            if (!ReadSetupInput(core, opts->in, s.err)) return kExitFailure;
            // Users count parts from 1, the core from 0: --part 10 selects index 9.
            core.State().currentPart = opts->part - 1;
            core.State().deviceNumber = GivenOr(opts->deviceOption, opts->device, d.device);
            const int kind = KindByName(opts->kind);
            CliFileMessages messages(s.err, opts->out);
            // A negative selection means the part has no drum setup to edit. Testing it here stops
            // the command before any output is opened.
            if (kind == EXPORT_DRUM && core.CurrentDrumSelection() < 0) {
                messages.ShowFileMessage(kNonEditableDrum, kSaveAbortedCaption, MessageIcon::Error);
                return kExitFailure;
            }
            if (opts->out != kStandardStream)
                return WriteSyxFile(core, opts->out, kind, messages) ? kExitOk : kExitFailure;
            // Standard output gets the same kind of dump, built in memory first and then written
            // to the stream in one call.
            return WriteOutputFile(opts->out, BuildSyxFile(core, kind), s.out) ? kExitOk
                                                                               : kExitFailure;
        };
    });
}

} // namespace ondrix::cli
