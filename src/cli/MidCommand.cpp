// SPDX-License-Identifier: GPL-3.0-or-later
// ondrix-cli mid: the MIDI file export of a setup, as the program's save
// writes it with "&Save Midi Files" on.

#include "Cli.h"
#include "Commands.h"
#include "ExportOptions.h"
#include "Messages.h"
#include "app/EditorCore.h"
#include "files/FileIo.h"
#include "files/MidiExport.h"
#include "files/MidiFileCommands.h"
#include "model/SynthModels.h"

#include <ostream>

namespace ondrix::cli {
namespace {

// Turns a setup file into a MIDI file. The parse callback does no work itself: it stores a
// function in `action`, which takes the streams and the defaults. That function builds a core for
// the chosen synth, reads the setup into it, applies the export options and ends in WriteExport.
// The export is made whole in memory before the output is touched, so a failed export writes
// nothing.
int WriteExport(EditorCore& core, MidiFileContext files, const std::string& path, Streams s) {
    MemoryOutput out;
    if (!ExportMidiFile(core, files, out)) return kExitFailure;
    if (!WriteOutputFile(path, out.Bytes(), s.out)) {
        CliFileMessages(s.err, path)
            .ShowFileMessage(kUnableToOpenMidiForSaving, kFileErrorCaption, MessageIcon::Warning);
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace

void AddMidCommand(CLI::App& app, Action& action) {
    struct Options {
        std::string in;
        std::string out;
        std::string synth;
        CLI::Option* synthOption = nullptr;
        ExportOptions midi;
    };
    // CLI11 writes the parsed values into these fields by reference, so they must outlive this
    // function; the callback and the stored action share their ownership.
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand("mid", "Write the MIDI file export of a setup (.XGS)");
    cmd->add_option("IN", opts->in, "Whole setup file to read; - for standard input")->required();
    cmd->add_option("-o,--output", opts->out, "MIDI file to write; - for standard output")
        ->required();
    opts->synthOption = AddSynthOption(*cmd, opts->synth);
    AddExportOptions(*cmd, opts->midi);
    cmd->callback([&action, opts] {
        action = [opts](Streams s, const Defaults& d) {
            const SynthModelInfo synth =
                *FindSynthByConfig(GivenOr(opts->synthOption, opts->synth, d.synth));
            EditorCore core(synth.family, synth.model);
            if (!ReadSetupInput(core, opts->in, s.err)) return kExitFailure;
            StreamMidiFileErrorSink errors(s.err);
            // Nothing is merged here, so the list and the kept headers go to the export just as
            // constructed.
            SongList list(errors);
            MidiFileSettings settings;
            KeptSongHeaders kept;
            ApplyExportOptions(opts->midi, d, settings, core);
            return WriteExport(core, {list, settings, kept}, opts->out, s);
        };
    });
}

} // namespace ondrix::cli
