// SPDX-License-Identifier: GPL-3.0-or-later
// ondrix-cli new: the working image as the editor initialises it.

#include "Cli.h"
#include "Commands.h"
#include "files/FileIo.h"
#include "model/ParamImage.h"
#include "model/SynthModels.h"

#include <ostream>

namespace ondrix::cli {

// Writes a fresh setup without building an EditorCore: InitWorkImage fills a value-initialised
// image for the synth's family, and WriteFileAtomic writes it whole. The synth comes from the
// option if given, else from the defaults, and only its family is used. The parse callback just
// stores this work in `action`.
void AddNewCommand(CLI::App& app, Action& action) {
    struct Options {
        std::string out;
        std::string synth;
        CLI::Option* synthOption = nullptr;
    };
    // Shared with the callback and the action, since the parser fills the fields after this
    // function has returned.
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand("new", "Write the initial setup of a tone generator (.XGS)");
    cmd->add_option("OUT", opts->out, "Setup file to write")->required();
    opts->synthOption = AddSynthOption(*cmd, opts->synth);
    cmd->callback([&action, opts] {
        action = [opts](Streams s, const Defaults& d) {
            const SynthModelInfo synth =
                *FindSynthByConfig(GivenOr(opts->synthOption, opts->synth, d.synth));
            ParamImage image{};
            InitWorkImage(image, synth.family);
            if (!WriteFileAtomic(opts->out, image)) {
                CliFileMessages(s.err, opts->out)
                    .ShowFileMessage(kUnableToOpenForSaving, kFileErrorCaption,
                                     MessageIcon::Warning);
                return kExitFailure;
            }
            return kExitOk;
        };
    });
}

} // namespace ondrix::cli
