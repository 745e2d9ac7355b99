// SPDX-License-Identifier: GPL-3.0-or-later
// ondrix-cli diff: the parameters two setups differ in, named and valued as
// the panel shows them, grouped by area. Exit status as diff(1): 0 equal,
// 1 different, 2 trouble.

#include "Cli.h"
#include "Commands.h"
#include "app/EditorCore.h"
#include "model/ParamNames.h"
#include "model/SynthModels.h"

#include <ostream>
#include <string>

namespace ondrix::cli {
namespace {

// Compares two setup files by loading each into its own editor core and listing the named
// parameters whose values differ. Parsing only stores the action; the comparison runs later, when
// the defaults are known. Both cores are built for the same synth model, so one set of parameter
// names fits both images. The listing of all named parameters, which the info command uses too, is
// also defined here.
constexpr int kExitDifferent = 1;

} // namespace

void PrintNamedParams(const ParamImage& image, int synthFamily, int synthModel, std::ostream& out) {
    std::string area;
    // A heading is printed whenever the area changes from the previous parameter, so an area gets
    // a single heading only if its parameters come one after another.
    for (const NamedParam& p : NamedParams(image, synthFamily, synthModel)) {
        if (p.area != area) {
            area = p.area;
            out << area << ":\n";
        }
        out << "  " << p.name << ": " << p.text << '\n';
    }
}

void AddDiffCommand(CLI::App& app, Action& action) {
    struct Options {
        std::string a;
        std::string b;
        std::string synth;
        CLI::Option* synthOption = nullptr;
    };
    // Shared, because the parser writes into these fields and the stored action reads them after
    // this function has returned.
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand(
        "diff",
        "List the parameters two setups (.XGS) differ in; exit 0 equal, 1 different, 2 trouble");
    cmd->add_option("A", opts->a, "First whole setup file; - for standard input")->required();
    cmd->add_option("B", opts->b, "Second whole setup file; - for standard input")->required();
    opts->synthOption = AddSynthOption(*cmd, opts->synth);
    cmd->callback([&action, opts] {
        action = [opts](Streams s, const Defaults& d) {
            const SynthModelInfo synth =
                *FindSynthByConfig(GivenOr(opts->synthOption, opts->synth, d.synth));
            EditorCore a(synth.family, synth.model);
            EditorCore b(synth.family, synth.model);
            // B is not read when A fails, so one bad input ends the command before the other is
            // touched.
            if (!ReadSetupInput(a, opts->a, s.err) || !ReadSetupInput(b, opts->b, s.err))
                return kExitFailure;
            const auto differences =
                DiffImages(a.WorkImage(), b.WorkImage(), synth.family, synth.model);
            s.out << DifferencesText(differences);
            return differences.empty() ? kExitOk : kExitDifferent;
        };
    });
}

} // namespace ondrix::cli
