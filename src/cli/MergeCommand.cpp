// SPDX-License-Identifier: GPL-3.0-or-later
// ondrix-cli merge: the setup at the start of a MIDI file merged into a setup,
// as Merge Midi does it, and optionally the export the program would write
// after that merge, with the kept song appended. No tone generator is
// attached: nothing is sent.

#include "Cli.h"
#include "Commands.h"
#include "ExportOptions.h"
#include "Messages.h"
#include "app/EditorCore.h"
#include "files/FileIo.h"
#include "files/MidiExport.h"
#include "files/MidiFileCommands.h"
#include "files/SyxImport.h"
#include "model/SynthModels.h"

#include <ostream>

namespace ondrix::cli {
namespace {

int WriteSetupOutput(EditorCore& core, const std::string& path, Streams s) {
    if (WriteFileAtomic(path, core.WorkImage())) return kExitOk;
    CliFileMessages(s.err, path)
        .ShowFileMessage(kUnableToOpenForSaving, kFileErrorCaption, MessageIcon::Warning);
    return kExitFailure;
}

} // namespace

void AddMergeCommand(CLI::App& app, Action& action) {
    struct Options {
        std::string in;
        std::string out;
        std::string into;
        std::string synth;
        CLI::Option* synthOption = nullptr;
        std::string mid;
        ExportOptions midi;
    };
    auto opts = std::make_shared<Options>();
    CLI::App* cmd =
        app.add_subcommand("merge", "Merge the setup at the start of a MIDI file into a setup");
    cmd->add_option("IN", opts->in,
                    "MIDI file to merge (- for standard input), or a SYX file (.SYX) of XG bulk "
                    "dumps and parameter changes")
        ->required();
    cmd->add_option("-o,--output", opts->out, "Whole setup file to write (.XGS)")->required();
    cmd->add_option("--into", opts->into,
                    "Whole setup file to merge into (default: the synth's initial setup)");
    opts->synthOption = AddSynthOption(*cmd, opts->synth);
    cmd->add_option("--mid", opts->mid,
                    "Also write the MIDI file export after the merge, the kept song appended; "
                    "format, timebase and tempo are the merged file's unless given");
    AddExportOptions(*cmd, opts->midi);
    cmd->callback([&action, opts] {
        action = [opts](Streams s, const Defaults& d) {
            const SynthModelInfo synth =
                *FindSynthByConfig(GivenOr(opts->synthOption, opts->synth, d.synth));
            EditorCore core(synth.family, synth.model);
            if (!opts->into.empty() && !ReadSetupInput(core, opts->into, s.err))
                return kExitFailure;

            if (IsSyxPath(opts->in)) {
                if (!opts->mid.empty()) {
                    s.err << "--mid needs a MIDI file to merge, not a SYX file\n";
                    return kExitFailure;
                }
                CliFileMessages messages(s.err, opts->in);
                SyxImportResult imported;
                const bool taken = ReadSyxFile(core, opts->in, false, messages, &imported);
                s.out << SyxImportSummary(imported) << '\n';
                if (!taken) return kExitFailure;
                return WriteSetupOutput(core, opts->out, s);
            }

            CountingMidiFileErrors errors(s.err);
            SongList list(errors);
            // The merge starts from the settings as the program would have them.
            MidiFileSettings settings = d.midi;
            KeptSongHeaders kept;
            const MidiFileContext files{list, settings, kept};
            CliFileMessages messages(s.err, opts->in);
            const auto merged = MergeMidiFileRead(
                core, files, ReadInputFile(opts->in, kLargestInputFile), opts->in, messages);
            // A file read only in part merges nothing, but what was read is the
            // song: both files are written, and the exit code tells. A file of
            // which nothing could be read is refused.
            if (!merged || (!merged->read && !merged->partial)) return kExitFailure;
            const bool partial = merged->partial;

            MemoryOutput midi;
            if (!opts->mid.empty()) {
                ApplyExportOptionsAfterMerge(opts->midi, d, settings, core, merged->songKept);
                if (!ExportMidiFile(core, files, midi)) return kExitFailure;
            }
            if (WriteSetupOutput(core, opts->out, s) != kExitOk) return kExitFailure;
            if (!opts->mid.empty() && !WriteFileAtomic(opts->mid, midi.Bytes())) {
                CliFileMessages(s.err, opts->mid)
                    .ShowFileMessage(kUnableToOpenMidiForSaving, kFileErrorCaption,
                                     MessageIcon::Warning);
                return kExitFailure;
            }
            return partial ? kExitFileError : kExitOk;
        };
    });
}

} // namespace ondrix::cli
